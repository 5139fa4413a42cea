// The ORV file sink starting again from the beginning, as a second conversion
// on measured extents asks: a file is emptied, a device written from its
// start, and a pipe only while nothing has left the buffer. A file emptied on
// another thread: nothing reaches it before, its pages are written out as it
// grows, and one that cannot be emptied fails as creating it fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "orv/output_sink.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

TEST(FileSink, StartsAgainOnAnEmptiedFile) {
  ScratchDir dir;
  FileSink sink;
  ASSERT_TRUE(sink.create(dir.file("out.orv")));
  const std::string large(200000, 'x');  // more than the buffer: most of it is on disk
  ASSERT_EQ(sink.write(large.data(), large.size()), large.size());
  ASSERT_TRUE(sink.restart());
  EXPECT_EQ(sink.size(), 0);
  ASSERT_EQ(sink.write("abc", 3), 3u);
  ASSERT_TRUE(sink.rewriteLast('d'));
  ASSERT_TRUE(sink.close());
  EXPECT_EQ(dir.read("out.orv"), "abd");
}

TEST(FileSink, StartsAgainOnADevice) {
  FileSink sink;
  ASSERT_TRUE(sink.create("/dev/null"));
  const std::string large(200000, 'x');
  ASSERT_EQ(sink.write(large.data(), large.size()), large.size());
  EXPECT_TRUE(sink.restart());
  EXPECT_EQ(sink.size(), 0);
  EXPECT_TRUE(sink.close());
}

TEST(FileSink, StartsAgainOnAPipeOnlyBeforeAnythingLeftTheBuffer) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  {
    FileSink sink;
    ASSERT_TRUE(sink.create("/proc/self/fd/" + std::to_string(ends[1])));
    close(ends[1]);
    ASSERT_EQ(sink.write("small", 5), 5u);
    EXPECT_TRUE(sink.restart());
    const std::string large(200000, 'x');
    ASSERT_EQ(sink.write(large.data(), large.size()), large.size());
    EXPECT_FALSE(sink.restart());
    EXPECT_EQ(sink.errorText(), "Illegal seek");
    EXPECT_EQ(sink.write("more", 4), 0u);
    sink.close();
  }
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received.find("small"), std::string::npos);
  EXPECT_EQ(received.substr(0, 10), std::string(10, 'x'));
}

TEST(FileSink, EmptiedAsideTakesBytesOnlyOnceEmptied) {
  ScratchDir dir;
  dir.write("out.orv", std::string(300000, 'o'));
  FileSink sink;
  ASSERT_TRUE(sink.openToEmpty(dir.file("out.orv")));
  sink.writeOutEvery(65536);  // pages written out as the file grows: the same bytes
  EXPECT_FALSE(sink.emptyingDone());
  std::thread emptying([&sink] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sink.empty();
  });
  const std::string large(200000, 'x');
  ASSERT_EQ(sink.write(large.data(), large.size()), large.size());
  EXPECT_TRUE(sink.emptyingDone());
  ASSERT_EQ(sink.write("ab", 2), 2u);
  ASSERT_TRUE(sink.close());
  emptying.join();
  EXPECT_EQ(dir.read("out.orv"), large + "ab");
}

// A file sealed against shrinking: creating it fails, and so does emptying it.
TEST(FileSink, AFileThatCannotBeEmptiedFailsAsCreatingIt) {
  const int sealed = memfd_create("orv", MFD_ALLOW_SEALING);
  ASSERT_GE(sealed, 0);
  ASSERT_EQ(write(sealed, "old", 3), 3);
  ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_SHRINK), 0);
  const std::string path = "/proc/self/fd/" + std::to_string(sealed);
  {
    FileSink created;
    EXPECT_FALSE(created.create(path));
    EXPECT_EQ(errno, EPERM);
  }
  FileSink sink;
  ASSERT_TRUE(sink.openToEmpty(path));
  sink.empty();
  EXPECT_FALSE(sink.awaitEmptied());
  EXPECT_EQ(sink.emptyingError(), EPERM);
  EXPECT_EQ(sink.write("new", 3), 0u);
  EXPECT_FALSE(sink.close());
  char kept[8] = {};
  EXPECT_EQ(pread(sealed, kept, sizeof kept, 0), 3);
  EXPECT_EQ(std::string(kept), "old");
  close(sealed);
}

}  // namespace
}  // namespace tarnovex::test
