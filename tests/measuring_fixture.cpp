/*
 * Runs the measuring pass on its own over a drawing held in memory, and checks that its shortcuts
 * change nothing in the result. Each measurement builds its own source, sink, console and context,
 * so two of them share no state through these. The on-and-off check compares the measured boxes
 * first and then the full conversions of the same text, repeating both for each thread count.
 */
#include "tests/measuring_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "app/conversion_context.h"
#include "app/side_pass.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {

ExtentBox measureText(const std::string& dxf, const MeasureSetup& setup) {
  MemorySource source(dxf);
  NullSink sink;
  RecordingConsole console;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.modern = true;
  ctx->run.threads = setup.threads;
  ctx->run.chunkBytes = setup.chunkBytes;
  ctx->run.passOverInstances = setup.passOverInstances;
  ctx->run.passOverArcs = setup.passOverArcs;
  ctx->run.passOverPolylines = setup.passOverPolylines;
  ctx->run.passOverLines = setup.passOverLines;
  ctx->run.passOverInstanceArcs = setup.passOverInstanceArcs;
  ctx->run.passOverMarkers = setup.passOverMarkers;
  // The name store is set up before the pass and released after it; the box is held by value, so
  // it can be returned once the store is gone.
  initNameStore(*ctx);
  const ExtentBox box = measureDrawing(*ctx);
  releaseNameStore(*ctx);
  return box;
}

void expectSameBoxBits(const ExtentBox& a, const ExtentBox& b, const std::string& what) {
  // Comparing the floats themselves would take -0 and 0 as equal and a NaN as different from
  // itself, so the bits are compared.
  const float p[5] = {a.minX, a.minY, a.maxX, a.maxY, a.maxHeight};
  const float o[5] = {b.minX, b.minY, b.maxX, b.maxY, b.maxHeight};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(p[i]), std::bit_cast<uint32_t>(o[i])) << what << " value " << i;
  }
}

void expectSameConversions(const std::string& dxf, const RunSetup& on, const RunSetup& off,
                           const std::string& what) {
  const ConvertedText a = convertText(dxf, on);
  const ConvertedText b = convertText(dxf, off);
  EXPECT_EQ(a.orv, b.orv) << what;
  EXPECT_EQ(a.console, b.console) << what;
  EXPECT_EQ(a.errorCode, b.errorCode) << what;
}

void expectSameWithSwitchOnAndOff(const std::string& dxf, MeasuringSwitch passOver,
                                  const std::string& what) {
  for (const int16_t threads : {int16_t{1}, int16_t{3}}) {
    MeasureSetup measureOn;
    measureOn.threads = threads;
    measureOn.chunkBytes = threads > 1 ? 512 : 0;
    MeasureSetup measureOff = measureOn;
    // The two member pointers in `passOver` must name the same shortcut, since one turns it off
    // here and the other in the conversion below.
    measureOff.*passOver.measure = false;
    expectSameBoxBits(measureText(dxf, measureOn), measureText(dxf, measureOff),
                      what + ", threads " + std::to_string(threads));
    RunSetup on;
    on.modern = true;
    on.threads = threads;
    on.chunkBytes = measureOn.chunkBytes;
    RunSetup off = on;
    off.*passOver.run = false;
    expectSameConversions(dxf, on, off, what);
  }
}

}  // namespace tarnovex::test
