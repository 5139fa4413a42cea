#pragma once
// -M's passes over a drawing that write nothing: the measure of how far its
// entities reach, and the look whether a conversion on the header's extents
// drops anything. Each runs on a context of its own, from the start of the
// input, and leaves the run's records as they were.

#include <memory>

#include "orv/drawing_origin.h"
#include "orv/output_sink.h"

namespace tarnovex {

struct ConversionContext;

class SidePass {
 public:
  // A fresh context on what `run` reads, with its console, its run settings
  // (not its failure) and its counters, its name store set up; what it writes
  // is not kept.
  explicit SidePass(ConversionContext& run);
  // Releases the name store and hands the counters (the trace, the work
  // budget, the keyboard polls) back to the run: the pass's groups count like
  // any other reading.
  ~SidePass();
  SidePass(const SidePass&) = delete;
  SidePass& operator=(const SidePass&) = delete;

  ConversionContext& context() { return *pass_; }

 private:
  ConversionContext& run_;
  NullSink nothing_;
  std::unique_ptr<ConversionContext> pass_;
};

// Converts the drawing without writing anything, with the unit factor 1, and
// returns the extents of every x and y the writers were handed (block
// references expanded), in drawing units. A failure ends the measuring only,
// and the conversion proper meets it again, except a stop asked for (ESC,
// Ctrl-C, the work budget), which ends the conversion. `readToEnd`, when
// given, tells whether the measuring read the drawing up to its group 0 "EOF"
// without a failure: then every group from the input's start up to there
// was read, in order, and each read the way the reader reads it anywhere.
ExtentBox measureDrawing(ConversionContext& ctx, bool* readToEnd = nullptr);

}  // namespace tarnovex
