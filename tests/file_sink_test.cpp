// The ORV file sink starting again from the beginning, as a second conversion
// on measured extents asks: a file is emptied, a device written from its
// start, and a pipe only while nothing has left the buffer. A file emptied on
// another thread: nothing reaches it before, its pages are written out as it
// grows, and one that cannot be emptied fails as creating it fails. A large
// file of the user's own is replaced by an empty one instead, keeping its
// mode; one with another name, or reached through a link, is written in place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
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

// How a large file written over is opened: replaced under its name, or,
// with a second name or through a symbolic link, emptied where it is. Either
// way the name holds the new bytes only, the mode is the old one's, and no
// other file is left in the folder.
TEST(FileSink, ALargeFileWrittenOverIsReplacedOnlyWhenNothingElseReachesIt) {
  enum class Reached { ByItsNameOnly, ByASecondName, ThroughALink };
  for (const Reached reached : {Reached::ByItsNameOnly, Reached::ByASecondName, Reached::ThroughALink}) {
    SCOPED_TRACE(static_cast<int>(reached));
    ScratchDir dir;
    dir.write("old.orv", std::string(3 << 20, 'o'));  // above the size replaced
    ASSERT_EQ(chmod(dir.file("old.orv").c_str(), 0640), 0);
    std::string name = "old.orv";
    if (reached == Reached::ByASecondName) {
      ASSERT_EQ(link(dir.file("old.orv").c_str(), dir.file("second.orv").c_str()), 0);
    } else if (reached == Reached::ThroughALink) {
      ASSERT_EQ(symlink("old.orv", dir.file("link.orv").c_str()), 0);
      name = "link.orv";
    }
    struct stat before {};
    ASSERT_EQ(stat(dir.file("old.orv").c_str(), &before), 0);
    {
      FileSink sink;
      ASSERT_TRUE(sink.openToEmpty(dir.file(name)));
      EXPECT_TRUE(sink.workAside());
      // Replaced, the new file takes bytes at once; emptied, only once emptied.
      EXPECT_EQ(sink.emptyingDone(), reached == Reached::ByItsNameOnly);
      std::thread emptying([&sink] { sink.empty(); });
      ASSERT_EQ(sink.write("new", 3), 3u);
      ASSERT_TRUE(sink.close());
      emptying.join();
      EXPECT_FALSE(sink.workAside());
    }
    EXPECT_EQ(dir.read(name), "new");
    struct stat after {};
    ASSERT_EQ(stat(dir.file("old.orv").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_ino == before.st_ino, reached != Reached::ByItsNameOnly);
    if (reached == Reached::ByASecondName) {
      EXPECT_EQ(dir.read("second.orv"), "new");
    }
    if (reached == Reached::ThroughALink) {
      struct stat link {};
      ASSERT_EQ(lstat(dir.file("link.orv").c_str(), &link), 0);
      EXPECT_TRUE(S_ISLNK(link.st_mode));
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, reached == Reached::ByItsNameOnly ? 1 : 2);
  }
}

}  // namespace
}  // namespace tarnovex::test
