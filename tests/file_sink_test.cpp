// The ORV file sink starting again from the beginning, as a second conversion
// on measured extents asks: a file is emptied, a device written from its
// start, and a pipe only while nothing has left the buffer.

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace tarnovex::test
