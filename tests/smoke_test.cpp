// First end-to-end checks of the spine.

#include <gtest/gtest.h>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

// With no entities the output is the header and nothing after it, which the size check proves.
TEST(Smoke, HeaderOnlyDrawingWritesTheOrvHeader) {
  const ConvertedText run = convertText(dxfText(drawingLines({})));
  EXPECT_TRUE(run.outcome.completed);
  EXPECT_EQ(run.orv.substr(0, 31), "ORVA_V1.0_(C)_Tallisen.Corp. 3D");
  EXPECT_EQ(orvHeaderSize(run.orv), run.orv.size());
}

// The whole text is compared, line end included, so a new switch in the usage line must be added
// here too.
TEST(Smoke, ProgramWithoutArgumentsPrintsUsage) {
  const ProcessResult r = runTarnovex({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Usage: TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n");
}

}  // namespace
}  // namespace tarnovex::test
