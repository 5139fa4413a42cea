/*
 * Runs the section loop over the drawing on a second context whose output is dropped, to learn the
 * drawing's extents. Settings and counters are copied in at the start, and only the counters go
 * back at the end.
 */
#include "app/side_pass.h"

#include <optional>

#include "app/conversion_context.h"
#include "app/section_loop.h"

namespace tarnovex {

SidePass::SidePass(ConversionContext& run)
    : run_(run), pass_(std::make_unique<ConversionContext>(*run.source, nothing_, *run.console)) {
  ConversionContext& c = *pass_;
  c.run = run.run;
  c.run.errorCode = ErrorCode::None;
  c.run.failure = FailureReport{};
  c.run.headerBytes = 0;
  c.groupCounter = run.groupCounter;
  c.groupsRead = run.groupsRead;
  c.abortPolls = run.abortPolls;
  initNameStore(c);
}

SidePass::~SidePass() {
  releaseNameStore(*pass_);
  run_.groupCounter = pass_->groupCounter;
  run_.groupsRead = pass_->groupsRead;
  run_.abortPolls = pass_->abortPolls;
}

ExtentBox measureDrawing(ConversionContext& ctx, bool* readToEnd) {
  std::optional<FailureReport> stop;
  ExtentBox measured;
  bool wholeDrawing = false;
  {
    // The inner block ends the pass, and so returns its counters, before `fatal` throws below.
    SidePass pass(ctx);
    ConversionContext& c = pass.context();
    c.scale.areaCode = 7;
    c.scale.unitFactor = 1.0f;
    c.measuring = true;
    try {
      int16_t result = 1;
      wholeDrawing = readSections(c, result) == LoopEnd::EndOfFile;
    } catch (const ConversionError& error) {
      // Other conversion errors are dropped: the extents gathered so far are returned and
      // `wholeDrawing` stays false.
      if (error.report().code == ErrorCode::UserAbort) stop = error.report();
    }
    measured = c.measured;
  }
  if (stop) fatal(ctx, *stop);
  if (readToEnd != nullptr) *readToEnd = wholeDrawing;
  return measured;
}

}  // namespace tarnovex
