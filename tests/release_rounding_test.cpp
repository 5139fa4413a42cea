// The release program against the tested one: an optimiser that drops the
// float rounding of a point (two neighbouring (double)(float)x joined into a
// vector and left unrounded) moves a record by a unit here and there. Arcs
// and circles far from the origin in block instances (scaled, mirrored,
// rotated, nested, in an array, under an extrusion) have float steps large
// enough that an unrounded point lands in another unit; the release program
// must write the bytes the tested build writes, with -M and without, on one
// thread and on three.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

#ifdef TARNOVEX_RELEASE_BINARY
const char* const kReleaseBinary = TARNOVEX_RELEASE_BINARY;
#else
const char* const kReleaseBinary = "";
#endif

// A block whose base point and geometry lie a million units out: the float
// steps there are 1/16 of a unit.
Groups farBlock(const std::string& name, const Groups& entities) {
  Groups g = {"0",   "BLOCK",          "5",  "F000", "330",       "1F",      "100", "AcDbEntity",
              "8",   "0",              "100", "AcDbBlockBegin", "2", name,  "70",  "0",
              "10",  "1000000.0",      "20", "1000000.0",       "30", "0.0", "3",   name,
              "1",   ""};
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {"0", "ENDBLK", "5", "F001", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
                     "AcDbBlockEnd"});
  return g;
}

Groups wheel() {
  return farBlock(
      "WHEEL",
      joined({modernEntity("ARC", "0", "AcDbCircle",
                           {"10", "1000000.0", "20", "1000000.0", "30", "0.0", "40", "40.0", "100",
                            "AcDbArc", "50", "10.0", "51", "300.0"}),
              modernEntity("CIRCLE", "0", "AcDbCircle",
                           {"10", "1000012.5", "20", "999990.0", "30", "0.0", "40", "25.0"})}));
}

// The block WHEEL inserted once more inside a block of its own.
Groups axle() {
  return modernBlock("AXLE", modernInsert("WHEEL", "100.0", "100.0",
                                          {"41", "2.0", "42", "2.0", "43", "1.0"}));
}

struct Case {
  const char* what;
  Groups entities;
};

std::vector<Case> cases() {
  return {
      {"scaled", modernInsert("WHEEL", "500.0", "500.0", {"41", "3.0", "42", "3.0", "43", "1.0"})},
      {"mirrored", modernInsert("WHEEL", "500.0", "500.0", {"41", "-2.0", "42", "2.0", "43", "1.0"})},
      {"rotated", modernInsert("WHEEL", "500.0", "500.0",
                               {"41", "2.5", "42", "2.5", "43", "1.0", "50", "30.0"})},
      {"nested", modernInsert("AXLE", "500.0", "500.0", {"41", "1.5", "42", "1.5", "43", "1.0"})},
      {"in an array", modernInsert("WHEEL", "500.0", "500.0",
                                   {"41", "3.0", "42", "3.0", "43", "1.0", "70", "2", "71", "2",
                                    "44", "400.0", "45", "400.0"})},
      {"under an extrusion", modernInsert("WHEEL", "500.0", "500.0",
                                          {"41", "3.0", "42", "3.0", "43", "1.0", "210", "0.0",
                                           "220", "0.0", "230", "-1.0"})},
  };
}

struct Conversion {
  ProcessResult run;
  std::string orv;
};

Conversion convertWith(const std::string& binary, const std::string& dxf, bool modern) {
  ScratchDir dir;
  dir.write("in.dxf", dxf);
  std::vector<std::string> args = {"in.dxf", "out.orv"};
  if (modern) args.push_back("-M");
  Conversion c;
  c.run = binary.empty() ? runTarnovex(args, dir.path()) : runProgram(binary, args, dir.path());
  if (dir.exists("out.orv")) c.orv = dir.read("out.orv");
  return c;
}

TEST(ReleaseRounding, ArcsInInstancesComeOutOfTheReleaseProgramAsOutOfTheTestedOne) {
  if (*kReleaseBinary == '\0') {
    GTEST_SKIP() << "no release build of the program was named (make test names it)";
  }
  ASSERT_EQ(access(kReleaseBinary, X_OK), 0)
      << kReleaseBinary << " is missing: make release builds it";
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const Groups blocks = joined({wheel(), axle()});
    // The drawing as -M reads it (LF, the sections of current writers) and
    // its blocks and entities in a drawing the plain reader reads (CR LF).
    const std::string modernText = lfText(modernDrawing(c.entities, {{"0", 7}}, blocks));
    const std::string plainText = dxfText(drawingLines(c.entities, layerTable({{"0", 7}}), blocks));
    for (const bool modern : {true, false}) {
      SCOPED_TRACE(modern ? "with -M" : "without -M");
      const std::string& dxf = modern ? modernText : plainText;
      for (const char* threads : {"1", "3"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        const ScopedEnvironment threadCount("TARNOVEX_THREADS", threads);
        const Conversion tested = convertWith("", dxf, modern);
        const Conversion release = convertWith(kReleaseBinary, dxf, modern);
        ASSERT_EQ(tested.run.status, 0) << tested.run.err;
        ASSERT_GT(tested.orv.size(), 600u);
        EXPECT_EQ(release.run.status, tested.run.status);
        EXPECT_EQ(release.run.out, tested.run.out);
        EXPECT_EQ(release.run.err, tested.run.err);
        EXPECT_TRUE(release.orv == tested.orv)
            << "the release program's ORV bytes differ from the tested build's";
      }
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
