#include "app/converter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "dxf/binary_dxf.h"
#include "dxf/block_index.h"
#include "dxf/byte_source.h"
#include "dxf/group_reader.h"
#include "dxf/header_section.h"
#include "dxf/layer_table.h"
#include "entities/entity_reader.h"
#include "orv/drawing_extents.h"
#include "orv/drawing_scale.h"
#include "orv/file_header.h"
#include "orv/output_primitives.h"
#include "orv/output_sink.h"

namespace tarnovex {

namespace {

enum class LoopEnd { EndOfFile, Stopped };

// The section loop: reads section after section until the group 0 "EOF".
LoopEnd readSections(ConversionContext& ctx, int16_t& result) {
  GroupText value;
  for (;;) {
    if (const int16_t code = readGroup(ctx, value); code != 0) {
      result = structureError(ctx, "a group with code " + std::to_string(code) + " (" +
                                       quoted(value.view()) + ") stands where a section should begin");
      return LoopEnd::Stopped;
    }
    if (value == "EOF") return LoopEnd::EndOfFile;
    if (!(value == "SECTION")) {
      result = structureError(ctx, "the group 0 " + quoted(value.view()) +
                                       " stands where a SECTION or EOF should be");
      return LoopEnd::Stopped;
    }
    if (const int16_t code = readGroup(ctx, value); code != 2) {
      result = structureError(ctx, "a SECTION is followed by a group with code " +
                                       std::to_string(code) + " instead of its name (group 2)");
      return LoopEnd::Stopped;
    }
    if (value == "HEADER") {
      if (readHeaderSection(ctx) == -1) return LoopEnd::Stopped;
      writeFileHeader(ctx);
    } else if (value == "TABLES") {
      if (readTablesSection(ctx) == -1) {
        result = -1;
        return LoopEnd::Stopped;
      }
    } else if (value == "BLOCKS") {
      if (readBlocksSection(ctx) == -1) return LoopEnd::Stopped;
    } else if (value == "ENTITIES") {
      beginEntities(ctx);
    } else if (ctx.run.modern) {
      // CLASSES, OBJECTS, THUMBNAILIMAGE, ACDSDATA, ...: nothing to draw.
      skipToGroup(ctx, 0, "ENDSEC");
    } else {
      result = laterVersionError(ctx, "the section " + quoted(value.view()) + " is not read");
      return LoopEnd::Stopped;
    }
  }
}

// -M, for a drawing without usable extents: converts it once without writing
// anything, on a context of its own with the unit factor 1, and returns the
// largest absolute x or y its entities reach (block references expanded), in
// drawing units. The pass counts its groups in the trace and the work budget
// like any other reading. A failure ends the measuring only, and the
// conversion proper meets it again, except a stop asked for (ESC, Ctrl-C, the
// work budget), which ends the conversion.
float measureDrawingExtent(ConversionContext& ctx) {
  NullSink nothing;
  auto pass = std::make_unique<ConversionContext>(*ctx.source, nothing, *ctx.console);
  pass->run.circleSegments = ctx.run.circleSegments;
  pass->run.traceFlag = ctx.run.traceFlag;
  pass->run.modern = true;
  pass->run.groupBudget = ctx.run.groupBudget;
  pass->groupCounter = ctx.groupCounter;
  pass->groupsRead = ctx.groupsRead;
  pass->abortPolls = ctx.abortPolls;
  pass->scale.areaCode = 7;
  pass->scale.unitFactor = 1.0f;
  pass->measuring = true;
  initNameStore(*pass);
  std::optional<FailureReport> stop;
  try {
    int16_t result = 1;
    readSections(*pass, result);
  } catch (const ConversionError& error) {
    if (error.report().code == ErrorCode::UserAbort) stop = error.report();
  }
  releaseNameStore(*pass);
  ctx.groupCounter = pass->groupCounter;
  ctx.groupsRead = pass->groupsRead;
  ctx.abortPolls = pass->abortPolls;
  if (stop) fatal(ctx, *stop);
  return static_cast<float>(pass->measuredExtent);
}

// -M's scale: from the extents when they can be used, else from the
// drawing's own reach; the choice of code and factor is the same.
void chooseModernDrawingScale(ConversionContext& ctx, double zoom) {
  float m = 0.0f;
  if (!findUsableExtents(ctx, m)) m = measureDrawingExtent(ctx);
  applyDrawingExtent(ctx.scale, m, zoom);
}

std::string systemError() { return std::strerror(errno); }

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
  try {
    // Read as lines, binary DXF fails somewhere inside with a word that
    // explains nothing: say what it is.
    if (isBinaryDxf(*ctx.source)) {
      fatal(ctx, ErrorCode::BadStructure,
            "the DXF file is binary DXF, which is not read; save the drawing as text (ASCII) DXF");
    }
    ctx.run.circleSegments = settings.circleSegments;
    ctx.scale.areaCode = settings.areaCode;
    ctx.scale.zoom = static_cast<float>(settings.zoom);
    if (ctx.run.modern) chooseModernDrawingScale(ctx, settings.zoom);
    else chooseDrawingScale(ctx, settings.zoom);
    ctx.run.edgeFlag = settings.edgeFlag;

    int16_t result = 1;
    const LoopEnd end = readSections(ctx, result);
    outcome.result = result;
    if (end == LoopEnd::EndOfFile) {
      flushOutput(ctx);
      outcome.completed = true;
    } else {
      outcome.failure = ctx.run.failure;
    }
  } catch (const ConversionError& error) {
    ctx.run.errorCode = error.report().code;
    outcome.result = -1;
    outcome.failure = error.report();
    ctx.output->flush();  // keep what was written before the failure
  }
  if (!outcome.completed && outcome.failure.position >= 0) {
    outcome.failureLine = ctx.input.lineNumberAt(outcome.failure.position, ctx.run.modern);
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
  auto sink = std::make_unique<FileSink>();
  if (!sink->create(options.orvName)) {
    outcome.failure = {ErrorCode::OutputCreateFailed,
                       "cannot create the ORV file " + options.orvName + ": " + systemError(), -1};
    return outcome;
  }

  auto ctx = std::make_unique<ConversionContext>(source, *sink, console);
  applyRunOptions(*ctx, options);
  outcome = convert(*ctx, settingsOf(options));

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
