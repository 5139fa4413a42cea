// tarnovex: converts a DXF drawing into an ORV wire-frame model.

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/converter.h"
#include "app/conversion_parts.h"
#include "app/program_info.h"

namespace {

// A standard stream that was closed when the program started would hand its
// number to the DXF or ORV file, and the console text would go into that file.
void keepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return;
    }
  }
}

// The C library gives each thread that allocates a heap of its own, and each
// such heap reserves 64 MB of address space, which a limit on the address
// space counts. The threads converting parts allocate only when a part is
// first made (a few hundred times in a whole conversion), so they share the
// one heap of the program at no measurable cost.
void shareOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

// This thread's stack grows as the conversion goes deeper (blocks nested 64
// levels down); threads and buffers may use up a limit of the address space
// first, and a stack that cannot grow is a crash where an allocation that
// fails is a diagnostic. So the stack is grown at the start to more than the
// deepest conversion needs (some 50 KB), and stays so.
[[gnu::noinline]] char takeStackRoom() {
  constexpr size_t kRoom = size_t{256} << 10;
  volatile char room[kRoom];
  for (size_t i = 0; i < kRoom; i += 1024) room[i] = 0;
  return room[0];
}

int run(int argc, char** argv) {
  using namespace tarnovex;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  if (const InfoRequest info = infoRequest(words); info != InfoRequest::None) {
    const std::string text =
        info == InfoRequest::Help ? converterHelpText() : versionText("tarnovex", "\r\n");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  const CommandLine commandLine = parseCommandLine(words);
  if (!commandLine.ok) {
    std::fwrite(commandLine.messages.data(), 1, commandLine.messages.size(), stdout);
    return 1;
  }
  ConversionOptions options = commandLine.options;
  options.threads = defaultConversionThreads();
  ConversionOutcome outcome;
  {
    TerminalConsole console;
    if (options.showSummary) console.print(runSummary(options));
    outcome = convertFiles(options, console);
  }
  std::fflush(stdout);
  if (outcome.completed) return 0;
  try {
    const std::string line = diagnostic(outcome, options.dxfName) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  } catch (const std::bad_alloc&) {
    // The line itself wants memory: said without asking for more.
    std::fprintf(stderr, "tarnovex: %s: %s\n", options.dxfName.c_str(), kMemoryFailureCause);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardStreamsOpen();
  shareOneHeap();
  static_cast<void>(takeStackRoom());
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the conversion (reading the command line,
    // printing its end): said without asking for more.
    std::fprintf(stderr, "tarnovex: %s\n", tarnovex::kMemoryFailureCause);
    return 2;
  }
}
