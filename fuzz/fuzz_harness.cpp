#include "fuzz/fuzz_harness.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/converter.h"
#include "dxf/byte_source.h"
#include "orv/output_sink.h"
#include "orv/record_format.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::fuzz {

namespace {

// What the first line of the input asks for.
struct RunRequest {
  ConversionOptions options;
  size_t outputLimit = SIZE_MAX;
  int escAtPoll = 0;  // 0: no ESC
  std::string dxf;
};

// Leading decimal digits of `text`, at most 9 of them (0 when none).
int64_t digitsValue(std::string_view text) {
  int64_t value = 0;
  for (size_t i = 0; i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

RunRequest readRequest(std::string_view input) {
  RunRequest request;
  if (input.substr(0, 2) == "#!") {
    const size_t end = input.find('\n');
    const std::string_view line =
        input.substr(2, end == std::string_view::npos ? input.size() - 2 : end - 2);
    std::vector<std::string> words = {"in.dxf", "out.orv"};
    std::string word;
    auto take = [&]() {
      if (word.size() >= 2 && word[0] == '%' && word[1] == 'w') {
        request.outputLimit = static_cast<size_t>(digitsValue(std::string_view(word).substr(2)));
      } else if (word.size() >= 2 && word[0] == '%' && word[1] == 'e') {
        request.escAtPoll = static_cast<int>(digitsValue(std::string_view(word).substr(2)));
      } else if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    };
    for (char c : line) {
      if (c == ' ' || c == '\t' || c == '\r') take();
      else word += c;
    }
    take();
    const CommandLine commandLine = parseCommandLine(words);
    if (commandLine.ok) request.options = commandLine.options;
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  request.dxf = std::string(input);
  return request;
}

// A keyboard on which ESC is waiting from one look on.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(int escAtPoll) : escAtPoll_(escAtPoll) {}
  void print(std::string_view) override {}
  int pollKey() override {
    if (escAtPoll_ <= 0) return -1;
    ++polls_;
    if (polls_ < escAtPoll_) return -1;
    if (polls_ == escAtPoll_) return 'x';  // another key first: dropped
    return 27;
  }

 private:
  int escAtPoll_;
  int polls_ = 0;
};

struct Run {
  ConversionOutcome outcome;
  ErrorCode errorCode = ErrorCode::None;
  std::string orv;
  int64_t headerBytes = 0;
  int64_t groupsRead = 0;
};

// With `inParts`, the ENTITIES section is converted in parts of a twelfth of
// the input on three threads, without a work budget (each part counts its
// own groups): only for inputs that converted within the budget.
Run runConversion(const RunRequest& request, size_t outputLimit, bool inParts = false) {
  MemorySource source{request.dxf};
  MemorySink sink(outputLimit);
  ScriptedConsole console(request.escAtPoll);
  // A context with few input pages and a small ring of block groups, as a
  // part's: an input of a few kilobytes fits one page either way, and the
  // ring then also gives up groups (which the full one never does for input
  // this small) instead of taking and clearing megabytes for every input.
  auto ctx =
      std::make_unique<ConversionContext>(source, sink, console, ConversionContext::Compact{});
  ConversionOptions options = request.options;
  options.groupBudget = inParts ? 0 : kGroupBudget;
  if (inParts) {
    options.threads = 3;
    options.chunkBytes = std::max<int64_t>(16, static_cast<int64_t>(request.dxf.size() / 12));
  }
  applyRunOptions(*ctx, options);
  Run run;
  run.outcome = convert(*ctx, settingsOf(options));
  run.errorCode = ctx->run.errorCode;
  run.orv = sink.bytes();
  run.headerBytes = ctx->run.headerBytes;
  run.groupsRead = ctx->groupsRead;
  return run;
}

// The conversion in parts must be the same conversion.
void checkParted(const Run& one, const Run& parted, std::ostringstream& problems) {
  if (parted.orv != one.orv) {
    problems << "converted in parts, the output differs: " << parted.orv.size() << " bytes against "
             << one.orv.size() << "\n";
  }
  if (parted.outcome.completed != one.outcome.completed ||
      parted.outcome.failure.code != one.outcome.failure.code ||
      parted.outcome.failure.cause != one.outcome.failure.cause ||
      parted.outcome.failureLine != one.outcome.failureLine || parted.errorCode != one.errorCode) {
    problems << "converted in parts, the conversion ends otherwise: \""
             << diagnostic(parted.outcome, "in.dxf") << "\" against \""
             << diagnostic(one.outcome, "in.dxf") << "\"\n";
  }
}

bool wordWithin(int16_t word, int limit) { return word >= -limit && word <= limit; }

// The checks on what a conversion to a sound output wrote.
void checkOutput(const Run& run, std::ostringstream& problems) {
  const int64_t size = static_cast<int64_t>(run.orv.size());
  const int64_t body = size - run.headerBytes;
  if (body < 0 || body % orv::kRecordSize != 0) {
    problems << "the output is not whole records after the header: " << size << " bytes, of them "
             << run.headerBytes << " header bytes\n";
    return;
  }
  const tools::OrvFile file = tools::readOrv(run.orv);
  if (file.error) {
    problems << "the output does not read back: " << file.error->message << "\n";
    return;
  }
  int64_t headerBytes = 0;
  for (const tools::OrvHeader& header : file.headers) {
    headerBytes += static_cast<int64_t>(header.size);
    for (const auto* notes : {&header.signatureNotes, &header.scaleLineNotes,
                              &header.setupLineNotes, &header.fixedLineNotes,
                              &header.wordTableNotes}) {
      for (const std::string& note : *notes) {
        problems << "header at offset " << header.offset << ": " << note << "\n";
      }
    }
  }
  if (headerBytes != run.headerBytes) {
    problems << "the headers found hold " << headerBytes << " bytes, the run counted "
             << run.headerBytes << "\n";
  }
  for (size_t i = 0; i < file.records.size(); ++i) {
    const tools::OrvRecord& r = file.records[i];
    // A face's normal has length 16384; every other value is an ORV
    // coordinate, the top of a thick edge at most half a unit above the range.
    const bool normal = r.kind == orv::RecordKind::FaceNormal;
    const int plane = normal ? orv::kNormalLength : 12500;
    const int height = normal ? orv::kNormalLength : 12501;
    if (!wordWithin(r.x, plane) || !wordWithin(r.y, plane) || !wordWithin(r.height, height)) {
      problems << "record " << i << " at offset " << r.offset << " lies outside the ORV range: ("
               << r.x << ", " << r.height << ", " << r.y << ")\n";
    }
  }
  std::vector<std::string> notes = tools::buildModel(file.records).notes;
  // A failure may cut the last chain or face short; nothing else may be.
  if (!run.outcome.completed && !notes.empty() && !file.records.empty()) {
    const orv::RecordKind last = file.records.back().kind;
    const std::string& note = notes.back();
    const bool cut = note.find(" has no ChainEnd") != std::string::npos ||
                     note.find(" has no FaceNormal") != std::string::npos;
    if (cut && last != orv::RecordKind::ChainEnd && last != orv::RecordKind::FaceNormal) {
      notes.pop_back();
    }
  }
  for (const std::string& note : notes) problems << "out of sequence: " << note << "\n";
}

void checkOutcome(const Run& run, std::ostringstream& problems) {
  if (run.outcome.completed && run.outcome.failure.code != ErrorCode::None) {
    problems << "a completed conversion carries a failure\n";
  }
  if (!run.outcome.completed && run.outcome.failure.cause.empty()) {
    problems << "a failed conversion has no cause\n";
  }
  // The diagnostic quotes input text on the terminal: it must stay one line
  // without control characters.
  for (const char c : diagnostic(run.outcome, "in.dxf")) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      problems << "the diagnostic holds the control character " << static_cast<int>(c) << "\n";
      break;
    }
  }
}

// The checks on a conversion whose output failed after `limit` bytes, against
// the same conversion to an output that does not fail.
void checkFailingOutput(size_t limit, const Run& sound, const Run& failing,
                        std::ostringstream& problems) {
  checkOutcome(failing, problems);
  if (sound.orv.size() <= limit) {
    if (failing.orv != sound.orv || failing.outcome.completed != sound.outcome.completed) {
      problems << "an output with room for every byte changed the conversion\n";
    }
  } else {
    if (failing.orv != sound.orv.substr(0, limit)) {
      problems << "the output failing after " << limit
               << " bytes is not a prefix of the whole output\n";
    }
    if (failing.outcome.completed || failing.errorCode != ErrorCode::OutputWriteFailed) {
      problems << "the output failing after " << limit
               << " bytes did not end the conversion with a write failure\n";
    }
  }
}

}  // namespace

std::string convertAndCheck(const uint8_t* data, size_t size, Checks checks) {
  const RunRequest request =
      readRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  // The keyboard is asked at other moments when the section is converted in
  // parts, so an input with ESC is not compared.
  const bool parts = checks != Checks::Whole && request.escAtPoll == 0;
  const bool whole = checks != Checks::Parts;
  if (!whole && !parts) return {};
  std::ostringstream problems;
  if (whole && runSummary(request.options).empty()) problems << "the run summary is empty\n";
  const Run sound = runConversion(request, SIZE_MAX);
  if (whole) {
    checkOutcome(sound, problems);
    checkOutput(sound, problems);
  }
  const bool compareParts = parts && sound.groupsRead <= kGroupBudget;
  if (compareParts && request.outputLimit == SIZE_MAX) {
    checkParted(sound, runConversion(request, SIZE_MAX, true), problems);
  }

  if (request.outputLimit != SIZE_MAX) {
    const Run failing = runConversion(request, request.outputLimit);
    if (compareParts) checkParted(failing, runConversion(request, request.outputLimit, true), problems);
    if (whole) checkFailingOutput(request.outputLimit, sound, failing, problems);
  }
  return problems.str();
}

}  // namespace tarnovex::fuzz
