// tarnovex: converts a DXF drawing into an ORV wire-frame model.

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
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

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnovex;
  keepStandardStreamsOpen();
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
  const std::string line = diagnostic(outcome, options.dxfName) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return 2;
}
