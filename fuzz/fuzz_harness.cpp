#include "fuzz/fuzz_harness.h"

#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/converter.h"
#include "dxf/byte_source.h"
#include "orv/output_sink.h"

namespace tarnovex::fuzz {

namespace {

std::vector<std::string> optionWords(std::string_view line) {
  std::vector<std::string> words = {"in.dxf", "out.orv"};
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

std::string convertAndCheck(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ConversionOptions options;
  if (input.substr(0, 2) == "#!") {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(2, end == std::string_view::npos ? input.size() - 2 : end - 2);
    const CommandLine commandLine = parseCommandLine(optionWords(line));
    if (commandLine.ok) options = commandLine.options;
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }

  MemorySource source{std::string(input)};
  MemorySink sink;
  SilentConsole console;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.unitsFlag = options.unitsFlag;
  ctx->run.modern = options.modern;
  ctx->run.groupBudget = kGroupBudget;
  ConversionSettings settings;
  settings.circleSegments = options.circleSegments;
  settings.areaCode = options.areaCode;
  settings.edgeFlag = options.edgeFlag;
  settings.zoom = static_cast<double>(options.zoom);
  const ConversionOutcome outcome = convert(*ctx, settings);

  std::ostringstream problems;
  const int64_t body = sink.size() - ctx->run.headerBytes;
  if (body < 0 || body % 8 != 0) {
    problems << "the output is not whole records after the header: " << sink.size()
             << " bytes, of them " << ctx->run.headerBytes << " header bytes\n";
  }
  if (outcome.completed && outcome.failure.code != ErrorCode::None) {
    problems << "a completed conversion carries a failure\n";
  }
  if (!outcome.completed && outcome.failure.cause.empty()) {
    problems << "a failed conversion has no cause\n";
  }
  return problems.str();
}

}  // namespace tarnovex::fuzz
