#include "app/converter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/carried_state.h"
#include "app/modern_extents.h"
#include "app/part_thread.h"
#include "app/section_loop.h"
#include "app/side_pass.h"
#include "dxf/binary_dxf.h"
#include "dxf/byte_source.h"
#include "orv/drawing_origin.h"
#include "orv/drawing_scale.h"
#include "orv/output_primitives.h"
#include "orv/output_sink.h"

namespace tarnovex {

namespace {

// Fixes -M's scale, from the header's extents when they can be used and
// `measure` does not ask for the drawing's own, else from how far its entities
// reach; the origin moves to the centre of a drawing far from it. True when
// the header's extents were taken.
bool chooseModernDrawingScale(ConversionContext& ctx, double zoom, bool measure) {
  ExtentBox box;
  bool fromHeader = false;
  if (measure) {
    box = measureDrawing(ctx);
  } else {
    fromHeader = findOrMeasureExtents(ctx, box);
  }
  applyDrawingExtent(ctx.scale, placeDrawing(ctx.scale, box), zoom);
  return fromHeader;
}

// One conversion from the start of the input: the settings, the scale (on
// the measured extents when `measure`), then the sections.
LoopEnd convertOnce(ConversionContext& ctx, const ConversionSettings& settings, bool measure,
                    int16_t& result) {
  // Read as lines, binary DXF fails somewhere inside with a word that
  // explains nothing: say what it is.
  if (isBinaryDxf(*ctx.source)) {
    fatal(ctx, ErrorCode::BadStructure,
          "the DXF file is binary DXF, which is not read; save the drawing as text (ASCII) DXF");
  }
  ctx.run.circleSegments = settings.circleSegments;
  ctx.scale.areaCode = settings.areaCode;
  ctx.scale.zoom = static_cast<float>(settings.zoom);
  if (ctx.run.modern) {
    const bool fromHeader = chooseModernDrawingScale(ctx, settings.zoom, measure);
    ctx.run.remeasureOnDrop = fromHeader && settings.areaCode == 8 && settings.zoom == 0.0;
  } else {
    chooseDrawingScale(ctx, settings.zoom);
  }
  ctx.run.edgeFlag = settings.edgeFlag;
  return readSections(ctx, result);
}

// Whether the conversion on the header's extents drops an edge or face that
// measured extents would keep: converts the drawing once more without
// writing. Asked when the output failed before anything was dropped, so that
// the ORV file keeps what the conversion it would hold wrote. A failure or a
// stop (ESC, Ctrl-C, the work budget) before a drop leaves the output's
// failure standing: the conversion ends with it.
bool dropsOnHeaderExtents(ConversionContext& ctx, const ConversionSettings& settings) {
  SidePass pass(ctx);
  try {
    int16_t result = 1;
    convertOnce(pass.context(), settings, false, result);
  } catch (const ConversionError& error) {
    return error.report().measureAgain;
  }
  return false;
}

// Puts the run back to where a conversion starts: the ORV file emptied, the
// records as a fresh context has them (the run's settings kept, its failure
// not), the name store empty and the input at its start. The trace and the
// work budget go on counting.
void startAgain(ConversionContext& ctx) {
  if (!ctx.output->restart()) {
    fatal(ctx, ErrorCode::OutputWriteFailed,
          "cannot empty the ORV file to convert the drawing again on its measured extents: " +
              ctx.output->errorText());
  }
  RunState run = ctx.run;
  run.errorCode = ErrorCode::None;
  run.failure = FailureReport{};
  run.headerBytes = 0;
  run.remeasureOnDrop = false;
  {
    NullSink nothing;
    auto fresh = std::make_unique<ConversionContext>(*ctx.source, nothing, *ctx.console,
                                                     ConversionContext::Compact{});
    copyCarriedState(ctx, *fresh);
  }
  ctx.run = run;
  releaseNameStore(ctx);
  initNameStore(ctx);
  ctx.input.seek(0);
}

std::string systemError() { return std::strerror(errno); }

std::string createFailure(const std::string& orvName, int error) {
  return "cannot create the ORV file " + orvName + ": " + std::strerror(error);
}

// The console of a conversion whose ORV file is emptied while the conversion
// begins. A file that could not be emptied is one that could not be created,
// and the conversion then never ran: until the file is emptied no key is
// read (a key waiting is read once it is) and nothing is printed, and when it
// could not be, nothing ever is.
class ConsoleOnEmptiedFile final : public Console {
 public:
  ConsoleOnEmptiedFile(Console& console, FileSink& sink) : console_(console), sink_(sink) {}
  void print(std::string_view text) override {
    if (sink_.awaitEmptied()) console_.print(text);
  }
  int pollKey() override {
    if (!sink_.emptyingDone() || !sink_.awaitEmptied()) return -1;
    return console_.pollKey();
  }
  bool interrupted() override { return console_.interrupted(); }

 private:
  Console& console_;
  FileSink& sink_;
};

void emptyFile(void* sink) { static_cast<FileSink*>(sink)->empty(); }

// Memory that cannot be had where the conversion needs it (the writing
// thread's; a thread converting a part ahead goes without) ends the
// conversion like a fatal error.
FailureReport memoryFailure() {
  return {ErrorCode::MemoryFailed, kMemoryFailureCause, -1};
}

}  // namespace

void applyRunOptions(ConversionContext& ctx, const ConversionOptions& options) {
  ctx.run.unitsFlag = options.unitsFlag;
  ctx.run.traceFlag = options.traceFlag;
  ctx.run.modern = options.modern;
  ctx.run.groupBudget = options.groupBudget;
  ctx.run.threads = options.threads;
  ctx.run.chunkBytes = options.chunkBytes;
}

ConversionSettings settingsOf(const ConversionOptions& options) {
  ConversionSettings settings;
  settings.circleSegments = options.circleSegments;
  settings.areaCode = options.areaCode;
  settings.edgeFlag = options.edgeFlag;
  settings.zoom = static_cast<double>(options.zoom);
  return settings;
}

ConversionOutcome convert(ConversionContext& ctx, const ConversionSettings& settings) {
  ConversionOutcome outcome;
  initNameStore(ctx);
  ctx.input.seek(0);
  // -M: a conversion on the header's extents that drops an edge or face
  // outside the ORV range gives way to one on the measured extents. An output
  // that fails first stands only when that conversion would drop nothing.
  bool measure = false;
  std::optional<FailureReport> outputFailure;
  const int64_t groupsBefore = ctx.groupsRead;
  for (;;) {
    try {
      if (outputFailure) {
        // The look repeats the first conversion from its start: it takes the
        // work budget that conversion took, so the budget ends a run where
        // it ends the run of an output that does not fail.
        ctx.groupsRead = groupsBefore;
        if (!dropsOnHeaderExtents(ctx, settings)) fatal(ctx, *outputFailure);
        measure = true;
      }
      if (measure) startAgain(ctx);
      int16_t result = 1;
      const LoopEnd end = convertOnce(ctx, settings, measure, result);
      outcome.result = result;
      if (end == LoopEnd::EndOfFile) {
        flushOutput(ctx);
        outcome.completed = true;
      } else {
        outcome.failure = ctx.run.failure;
      }
    } catch (const ConversionError& error) {
      const FailureReport& report = error.report();
      if (!measure && report.measureAgain) {
        measure = true;
        continue;
      }
      if (!measure && !outputFailure && report.code == ErrorCode::OutputWriteFailed &&
          ctx.run.remeasureOnDrop) {
        outputFailure = report;
        continue;
      }
      ctx.run.errorCode = report.code;
      outcome.result = -1;
      outcome.failure = report;
      ctx.output->flush();  // keep what was written before the failure
    } catch (const std::bad_alloc&) {
      ctx.run.errorCode = ErrorCode::MemoryFailed;
      ctx.run.failure = memoryFailure();
      outcome.result = -1;
      outcome.failure = ctx.run.failure;
      ctx.output->flush();
    }
    break;
  }
  if (!outcome.completed && outcome.failure.position >= 0) {
    // Counting the lines reads the input again, perhaps into pages not yet
    // taken.
    try {
      outcome.failureLine = ctx.input.lineNumberAt(outcome.failure.position, ctx.run.modern);
    } catch (const std::bad_alloc&) {
      ctx.run.errorCode = ErrorCode::MemoryFailed;
      outcome.failure = memoryFailure();
    }
  }
  releaseNameStore(ctx);
  return outcome;
}

ConversionOutcome convertFiles(const ConversionOptions& options, Console& console) {
  ConversionOutcome outcome;
  FileSource source;
  if (!source.open(options.dxfName)) {
    outcome.failure = {ErrorCode::InputOpenFailed, "cannot open the DXF file: " + systemError(), -1};
    return outcome;
  }
  // Creating the ORV file empties it: refuse when it is the DXF file itself,
  // under whatever name or link.
  struct stat input {};
  struct stat output {};
  if (fstat(source.descriptor(), &input) == 0 && stat(options.orvName.c_str(), &output) == 0 &&
      input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
    outcome.failure = {ErrorCode::OutputCreateFailed,
                       "the ORV file " + options.orvName + " is the DXF file itself", -1};
    return outcome;
  }
  // With threads, the file written over is emptied on a thread of its own
  // while the conversion begins (the kernel dropping the pages of a large
  // file takes milliseconds); the run's first bytes wait for it, and so does
  // the console. A large file of the user's own is replaced by an empty one
  // instead, and the old one let go of on that thread: nothing waits then.
  // Tracing prints from the start: the file is emptied first.
  const bool emptyAside = options.threads > 1 && !options.traceFlag;
  // The memory the conversion needs first; without it the ORV file is not
  // created.
  std::unique_ptr<FileSink> sink;
  std::unique_ptr<ConsoleOnEmptiedFile> shown;
  std::unique_ptr<ConversionContext> ctx;
  try {
    sink = std::make_unique<FileSink>();
    if (emptyAside) shown = std::make_unique<ConsoleOnEmptiedFile>(console, *sink);
    ctx = std::make_unique<ConversionContext>(source, *sink,
                                              emptyAside ? static_cast<Console&>(*shown) : console);
  } catch (const std::bad_alloc&) {
    outcome.failure = memoryFailure();
    return outcome;
  }
  if (!(emptyAside ? sink->openToEmpty(options.orvName) : sink->create(options.orvName))) {
    outcome.failure = {ErrorCode::OutputCreateFailed, createFailure(options.orvName, errno), -1};
    return outcome;
  }
  // Closing a file emptied before starts writing all its pages out, on the
  // conversion's path: started as the file grows, that goes on meanwhile.
  if (emptyAside) sink->writeOutEvery(int64_t{4} << 20);
  // Joined before the sink goes.
  PartThread emptying;
  if (sink->workAside() && !emptying.start(&emptyFile, sink.get(), smallThreadStackBytes())) {
    sink->empty();
  }

  applyRunOptions(*ctx, options);
  outcome = convert(*ctx, settingsOf(options));
  if (!sink->awaitEmptied()) {
    // As when the ORV file could not be created: nothing of the conversion
    // counts.
    outcome = ConversionOutcome{};
    outcome.failure = {ErrorCode::OutputCreateFailed,
                       createFailure(options.orvName, sink->emptyingError()), -1};
    return outcome;
  }

  source.close();
  if (!sink->close() && outcome.completed) {
    outcome.completed = false;
    outcome.result = -1;
    outcome.failure = {ErrorCode::OutputWriteFailed,
                       "cannot write the ORV file: " + sink->errorText(), -1};
  }
  return outcome;
}

std::string diagnostic(const ConversionOutcome& outcome, const std::string& dxfName) {
  std::string line = "tarnovex: " + dxfName + ": ";
  if (outcome.failureLine > 0) line += "line " + std::to_string(outcome.failureLine) + ": ";
  line += outcome.failure.cause.empty() ? std::string("the conversion failed") : outcome.failure.cause;
  if (outcome.failure.laterDxfHint) {
    line += " (drawings of later DXF versions convert with -M)";
  }
  return line;
}

}  // namespace tarnovex
