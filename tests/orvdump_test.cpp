// orvdump: the reading of ORV headers and records, the dump text, and the
// program's exit status on files it cannot read to the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/orv_file_fixture.h"
#include "tests/process_runner.h"
#include "tools/orv_dump.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::test {
namespace {

using tools::OrvFile;
using tools::readOrv;

// The lines of a text without their "\n".
std::vector<std::string> linesOf(const std::string& text) {
  // Empty lines inside the text are kept, while the "\n" that ends the text adds no line of its
  // own: "a\n\nb\n" gives "a", "" and "b".
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A LINE (0, 0)-(100, 50) in colour 3: ChainStart, ChainEnd, colour code 9.
const char kLineRecords[] =
    "00 00 00 00 00 00 09 02"
    "64 00 00 00 32 00 09 06";

// An edge (0, 0)-(100, 0) at elevation 10, thickness 20, colour 1, edge flag
// on: the vertical face, its extrusion record and its normal.
const char kFaceRecords[] =
    "00 00 0A 00 00 00 17 03"
    "64 00 0A 00 00 00 17 05"
    "64 00 1E 00 00 00 17 05"
    "00 00 1E 00 00 00 17 05"
    "00 00 00 00 00 00 17 05"
    "00 00 00 00 00 40 17 07";

// A dashed chain of colour 7 through negative coordinates.
const char kDashedChain[] =
    "A2 FE 05 00 FF FF 3D 02"
    "00 00 05 00 00 00 3D 04"
    "0C 30 F4 CF D4 30 3D 06";

TEST(OrvDump, ConverterHeaderShowsItsScaleAndView) {
  // Extents of 2500 give area code 6 and half a unit per drawing unit: the
  // view centre (100, 200) and size 50; looking straight down, the eye is 3000
  // above the centre.
  const std::string orv = converterHeader({"9", "$VIEWCTR", "10", "200", "20", "400", "9",
                                           "$VIEWSIZE", "40", "100", "9", "$VIEWDIR", "10", "0",
                                           "20", "0", "30", "1"});
  // The header holds the view scaled by one half: centre (200, 400) becomes (100, 200) and size
  // 100 becomes 50. The eye's height of 3050 is the distance of 3000 added to 50, the same number
  // as the view size.
  const OrvFile file = readOrv(orv);
  ASSERT_FALSE(file.error) << file.error->message;
  ASSERT_EQ(file.headers.size(), 1u);
  EXPECT_EQ(file.headers[0].size, orv.size());
  // The whole text is compared, which fixes wording, order and indentation. A header whose parts
  // are as expected takes ten lines, and the tests that cut the header off rely on that number.
  EXPECT_EQ(dumpText(file),
            "header 1 at offset 0, " + std::to_string(orv.size()) + " bytes\n"
            "  signature: as expected\n"
            "  area: code 6, name 2\n"
            "  units: 0 (metric)\n"
            "  view centre: x 100, y 200\n"
            "  view size: 50\n"
            "  eye: x 100, height 3050, y 200\n"
            "  setup lines: as expected\n"
            "  fixed lines: as expected\n"
            "  word table: as expected\n"
            "summary: chains 0, faces 0, records 0, headers 1\n");
}

TEST(OrvDump, RecordsAreNamedWithTheirValues) {
  const std::string header = converterHeader();
  const size_t h = header.size();
  // The rows of a literal join without a blank, "02" and "64" becoming "0264", so hexBytes has to
  // take the digits in pairs and not split at blanks.
  const OrvFile file =
      readOrv(header + hexBytes(kLineRecords) + hexBytes(kFaceRecords) + hexBytes(kDashedChain));
  ASSERT_FALSE(file.error) << file.error->message;
  std::vector<std::string> lines = linesOf(dumpText(file));
  // Erasing ten lines from a shorter list would be undefined behaviour, so a failure must end the
  // test here.
  ASSERT_GT(lines.size(), 10u);
  lines.erase(lines.begin(), lines.begin() + 10);  // the header's lines
  auto at = [&](size_t index) { return "record " + std::to_string(index) + " at offset " +
                                       std::to_string(h + 8 * index) + ": "; };
  // A record is three signed 16-bit numbers, low byte first, in the order x, height, y, then the
  // attribute word. "A2 FE" is 0xFEA2, which is -350. "3D 02" is 0x023D: colour 13 in the lowest
  // hex digit, style 3 in the next, kind code 2 in the high byte. The dump goes by the kind code
  // alone, so record 6, the extrusion record of the face, is shown as a FaceNext like a corner.
  const std::vector<std::string> expected = {
      at(0) + "ChainStart x 0 height 0 y 0 colour 9 style 0",
      at(1) + "ChainEnd x 100 height 0 y 50 colour 9 style 0",
      at(2) + "FaceFirst x 0 height 10 y 0 colour 7 style 1",
      at(3) + "FaceNext x 100 height 10 y 0 colour 7 style 1",
      at(4) + "FaceNext x 100 height 30 y 0 colour 7 style 1",
      at(5) + "FaceNext x 0 height 30 y 0 colour 7 style 1",
      at(6) + "FaceNext x 0 height 0 y 0 colour 7 style 1",
      at(7) + "FaceNormal x 0 height 0 y 16384 colour 7 style 1",
      at(8) + "ChainStart x -350 height 5 y -1 colour 13 style 3",
      at(9) + "ChainContinue x 0 height 5 y 0 colour 13 style 3",
      at(10) + "ChainEnd x 12300 height -12300 y 12500 colour 13 style 3",
      "summary: chains 2, faces 1, records 11, headers 1",
  };
  EXPECT_EQ(lines, expected);
}

TEST(OrvDump, FileWithoutHeaderStartsWithRecords) {
  const OrvFile file = readOrv(hexBytes(kLineRecords));
  ASSERT_FALSE(file.error) << file.error->message;
  EXPECT_EQ(dumpText(file),
            "record 0 at offset 0: ChainStart x 0 height 0 y 0 colour 9 style 0\n"
            "record 1 at offset 8: ChainEnd x 100 height 0 y 50 colour 9 style 0\n"
            "summary: chains 1, faces 0, records 2, headers 0\n");
}

TEST(OrvDump, EveryHeaderIsShownWhereItStands) {
  // Two HEADER sections give two headers; a header may also follow records.
  const std::string header = converterHeader();
  const std::string records = hexBytes(kLineRecords);
  // With a header of H bytes the parts start at 0, H, 2H, 2H + 16 and 3H + 16; the 16 is two
  // records of 8 bytes.
  const OrvFile file = readOrv(header + header + records + header + records);
  ASSERT_FALSE(file.error) << file.error->message;
  ASSERT_EQ(file.headers.size(), 3u);
  EXPECT_EQ(file.headers[1].offset, header.size());
  EXPECT_EQ(file.headers[2].offset, 2 * header.size() + 16);
  ASSERT_EQ(file.records.size(), 4u);
  EXPECT_EQ(file.records[2].offset, 3 * header.size() + 16);
  std::vector<std::string> order;
  for (const std::string& line : linesOf(dumpText(file))) {
    const std::string start = line.substr(0, 8);
    // rfind from position 0 can match only at the front, so this asks how the line begins. The
    // indented header details and the summary drop out, which leaves the order of the parts.
    if (start.rfind("header", 0) == 0 || start.rfind("record", 0) == 0) order.push_back(start);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"header 1", "header 2", "record 0", "record 1",
                                             "header 3", "record 2", "record 3"}));
}

TEST(OrvDump, HeaderDifferencesAreListedAndTheFileStillRead) {
  // Each change keeps the length, so the later parts of the header stay at their offsets. In the
  // text searched for, the "5" stands 9 characters after the first "\r".
  std::string orv = converterHeader();
  // Fixed line 12 "0,0,5" becomes "0,0,6", the area name of code 6 becomes
  // "3", word 60 of the table becomes 0.
  orv[orv.find("\r\n1\r\n0,0,5\r\n") + 9] = '6';
  orv.replace(orv.find("6,2,0\r\n"), 5, "6,3,0");
  // This has to come before the records are added, while the last byte of the string still belongs
  // to the header. Word 60 is -32768, bytes 00 80 with the low one first; clearing the 80 leaves
  // 0.
  orv[orv.size() - 1] = 0;
  orv += hexBytes(kLineRecords);
  const OrvFile file = readOrv(orv);
  ASSERT_FALSE(file.error) << file.error->message;
  ASSERT_EQ(file.records.size(), 2u);
  const std::string dump = dumpText(file);
  for (const char* expected : {"  units: 0 (metric)\n"
                               "    area name \"3\" does not belong to code 6, expected \"2\"\n",
                               "  fixed lines: differs\n"
                               "    line 12 is \"0,0,6\", expected \"0,0,5\"\n",
                               "  word table: differs\n"
                               "    word 60 is 0, expected -32768\n",
                               "  setup lines: as expected\n", "  signature: as expected\n"}) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\nin\n" << dump;
  }
}

TEST(OrvDump, RecordsOutOfSequenceAreNoted) {
  struct Case {
    const char* name;
    const char* records;
    std::vector<std::string> notes;
    size_t chains, faces;
  };
  // An incomplete chain or face is kept, and its note names the record where it began, not the one
  // that broke it off: the cut chain is reported as record 0 although the FaceFirst is record 2. A
  // FaceNormal with no face open adds no face. In the last case the third record is the extrusion
  // record, which leaves two corners.
  const Case cases[] = {
      {"continue without start", "00 00 00 00 00 00 09 04  64 00 00 00 32 00 09 06",
       {"record 0: ChainContinue outside a chain starts one"}, 1, 0},
      {"chain cut by a face",
       "00 00 00 00 00 00 09 02  64 00 00 00 32 00 09 04"
       "00 00 00 00 00 00 09 03  64 00 00 00 00 00 09 05  64 00 00 00 64 00 09 05"
       "00 00 00 00 00 00 09 05  00 00 00 40 00 00 09 07",
       {"chain from record 0 has no ChainEnd"}, 1, 1},
      {"face without normal at the end",
       "00 00 00 00 00 00 09 03  64 00 00 00 00 00 09 05",
       {"face from record 0 has no FaceNormal"}, 0, 1},
      {"normal outside a face", "00 00 00 40 00 00 09 07",
       {"record 0: FaceNormal outside a face is left out"}, 0, 0},
      {"face of two corners",
       "00 00 00 00 00 00 09 03  64 00 00 00 00 00 09 05  00 00 00 00 00 00 09 05"
       "00 00 00 40 00 00 09 07",
       {"face from record 0 has fewer than 3 corners"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OrvFile file = readOrv(hexBytes(c.records));
    // A wrong order is not a reading error: readOrv accepts the records, and buildModel notes the
    // sequence.
    ASSERT_FALSE(file.error);
    const tools::OrvModel model = tools::buildModel(file.records);
    EXPECT_EQ(model.notes, c.notes);
    EXPECT_EQ(model.chains.size(), c.chains);
    EXPECT_EQ(model.faces.size(), c.faces);
    for (const std::string& note : c.notes) {
      EXPECT_NE(dumpText(file).find("note: " + note + "\n"), std::string::npos);
    }
  }
}

TEST(OrvDump, FaceExtrusionAndNormalComeFromTheirRecords) {
  // A SOLID of thickness 12 and one of thickness -3: extrusion records
  // (12, 0, 0) and (0, 3, 0); the normals point up.
  const OrvFile file = readOrv(hexBytes(
      "00 00 05 00 00 00 09 03  0A 00 05 00 00 00 09 05  0A 00 05 00 0A 00 09 05"
      "0C 00 00 00 00 00 09 05  00 00 00 40 00 00 09 07"
      "00 00 05 00 00 00 09 03  0A 00 05 00 00 00 09 05  0A 00 05 00 0A 00 09 05"
      "00 00 03 00 00 00 09 05  00 00 00 40 00 00 09 07"));
  ASSERT_FALSE(file.error);
  const tools::OrvModel model = tools::buildModel(file.records);
  ASSERT_EQ(model.faces.size(), 2u);
  EXPECT_EQ(model.faces[0].corners.size(), 3u);
  EXPECT_EQ(model.faces[0].extrusion, 12);
  // The sign is not stored as a negative number: 3 in the height place of the extrusion record
  // means 3 downwards, while 12 in the x place means 12 upwards.
  EXPECT_EQ(model.faces[1].extrusion, -3);
  EXPECT_EQ(model.faces[1].normal.height, 16384);
  EXPECT_TRUE(model.notes.empty());
}

// Files that cannot be read to the end: what is reported, how many records
// were read before it, and the program's status 2.
struct Unreadable {
  const char* name;
  std::string bytes;
  // The bare cause. The same text is looked for in the reader's error, behind "error: " in the
  // dump and behind the file name on the program's error output.
  std::string message;
  size_t records;
};

std::vector<Unreadable> unreadableFiles() {
  const std::string header = converterHeader();
  const std::string h = std::to_string(header.size());
  const std::string line = hexBytes(kLineRecords);
  std::string longLine3 = header;
  longLine3.replace(36, 5, std::string(70, '1'));
  std::string wordyLine3 = header;
  wordyLine3.replace(36, 1, "x");
  std::string badViewLine = header;
  badViewLine.replace(badViewLine.find("0,0,0,0,3000,"), 1, "-");
  return {
      {"cut record", header + line + hexBytes("00 00 00 00 00"),
       "file cut inside record 2 at offset " + std::to_string(header.size() + 16) +
           ": 5 of 8 bytes",
       2},
      {"cut first record of a header-less file", hexBytes("64 00 00"),
       "file cut inside record 0 at offset 0: 3 of 8 bytes", 0},
      {"kind code 1", header + hexBytes("00 00 00 00 00 00 09 01"),
       "record 0 at offset " + h + " has the unknown kind code 1 (attribute word 0x0109)", 0},
      {"kind code 0", line + hexBytes("00 00 00 00 00 00 09 00"),
       "record 2 at offset 16 has the unknown kind code 0 (attribute word 0x0009)", 2},
      {"kind code with bit 11 set", hexBytes("00 00 00 00 00 00 09 0A"),
       "record 0 at offset 0 has the unknown kind code 10 (attribute word 0x0A09)", 0},
      {"cut inside a header line", header.substr(0, 100),
       "file cut inside header line 7 at offset 98", 0},
      {"cut inside the signature", line + header.substr(0, 5),
       "file cut inside header line 1 at offset 16", 2},
      {"cut inside the word table", header.substr(0, header.size() - 10),
       "file cut inside the word table at offset " + std::to_string(header.size() - 120) +
           ": 110 of 120 bytes",
       0},
      {"header line without CR LF", longLine3,
       "header line 3 at offset 36 has no CR LF within 64 bytes", 0},
      {"area code not a number", wordyLine3,
       "header line 3 \"x,2,0\" is not area code, area name, unit system", 0},
      {"view line not numbers", badViewLine,
       "header line 6 \"-,0,0,0,3000,0,0,20,0,0,16384\" does not start with six numbers", 0},
  };
}

TEST(OrvDump, UnreadablePartsStopTheReadingWithTheirCause) {
  for (const Unreadable& u : unreadableFiles()) {
    SCOPED_TRACE(u.name);
    const OrvFile file = readOrv(u.bytes);
    ASSERT_TRUE(file.error);
    EXPECT_EQ(file.error->message, u.message);
    EXPECT_EQ(file.records.size(), u.records);
    const std::vector<std::string> lines = linesOf(dumpText(file));
    ASSERT_GE(lines.size(), 2u);
    // The error is second to last because the summary still closes the dump, counting what was
    // read before the failure.
    EXPECT_EQ(lines[lines.size() - 2], "error: " + u.message);
  }
}

TEST(OrvDump, EveryCutOfAFileIsReportedOrReadWhole) {
  const std::string header = converterHeader();
  const std::string full = header + hexBytes(kLineRecords) + hexBytes(kFaceRecords);
  const OrvFile whole = readOrv(full);
  for (size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    const OrvFile cut = readOrv(std::string_view(full).substr(0, n));
    // An empty file counts as complete. Otherwise the header must be whole and followed by whole
    // records: 8 bytes behind the header are accepted, 13 are a cut. A chain or face left
    // unfinished there does not matter, as that concerns the model and not the reader.
    const bool atRecordEnd = n == 0 || (n >= header.size() && (n - header.size()) % 8 == 0);
    EXPECT_EQ(!cut.error, atRecordEnd);
    if (cut.error) {
      // A shortened header line could also look malformed, but the reader has to name the cut as
      // the cause.
      EXPECT_NE(cut.error->message.find("file cut inside"), std::string::npos);
    }
    // What was read is what the whole file holds up to the cut.
    ASSERT_LE(cut.records.size(), whole.records.size());
    for (size_t i = 0; i < cut.records.size(); ++i) {
      EXPECT_EQ(cut.records[i].offset, whole.records[i].offset);
      EXPECT_EQ(cut.records[i].attribute, whole.records[i].attribute);
    }
  }
}

TEST(OrvDump, ProgramExitsWithStatus2OnUnreadableFiles) {
  ScratchDir dir;
  for (const Unreadable& u : unreadableFiles()) {
    SCOPED_TRACE(u.name);
    dir.write("bad.orv", u.bytes);
    const ProcessResult r = runProgram(ORVDUMP_BINARY, {dir.file("bad.orv")});
    // Status 2 is for a file that was opened but not read to its end; a missing file gives 1, as
    // does a call without arguments.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "orvdump: " + dir.file("bad.orv") + ": " + u.message + "\n");
    EXPECT_NE(r.out.find("error: " + u.message + "\n"), std::string::npos);
  }
}

TEST(OrvDump, ProgramDumpsWhatTheConverterWrote) {
  // A thin LINE in colour 3, a LINE at elevation 10 with thickness 20.4 in
  // colour 1, a SOLID in colour 5; area code 7 keeps drawing units, -E sets
  // the edge flag on the faces.
  const std::vector<std::string> entities = {
      "0", "LINE",  "8",  "0",   "62", "3",  "10", "0",  "20", "0",  "11", "100", "21", "50",
      "0", "LINE",  "8",  "0",   "62", "1",  "38", "10", "39", "20.4",
      "10", "0",    "20", "0",   "11", "100", "21", "0",
      "0", "SOLID", "8",  "0",   "62", "5",  "10", "0",  "20", "0",  "11", "10", "21", "0",
      "12", "0",    "22", "5",   "13", "10", "23", "5"};
  ScratchDir dir;
  dir.write("drawing.dxf", dxfText(drawingLines(entities, layerTable({{"0", 7}}))));
  const ProcessResult converted =
      runTarnovex({dir.file("drawing.dxf"), dir.file("drawing.orv"), "-A", "7", "-E"});
  ASSERT_EQ(converted.status, 0) << converted.err;

  const ProcessResult r = runProgram(ORVDUMP_BINARY, {dir.file("drawing.orv")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, dumpText(readOrv(dir.read("drawing.orv"))));
  std::vector<std::string> lines = linesOf(r.out);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"header 1 at offset 0, " +
                                          std::to_string(orvHeaderSize(dir.read("drawing.orv"))) +
                                          " bytes",
                                      "  signature: as expected", "  area: code 7, name 1",
                                      "  units: 0 (metric)"}));
  lines.erase(lines.begin(), lines.begin() + 10);
  // Record lines without their "record N at offset M: ".
  for (std::string& line : lines) {
    // The first ": " stands behind the offset, so the cut leaves the text from the kind name on.
    // The summary does not begin with "record " and stays whole.
    if (line.rfind("record ", 0) == 0) line = line.substr(line.find(": ") + 2);
  }
  // Colours 3, 1 and 5 come out as 9, 7 and 11, each 6 higher. The extruded LINE reaches 10 + 20.4
  // = 30.4, stored as 30. The SOLID runs (0, 0), (0, 5), (10, 5), (10, 0), round its outline; the
  // FaceNext of zeros before its normal is the extrusion record of a face without thickness. The
  // records add up to 2 + 6 + 6 = 14.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "ChainStart x 0 height 0 y 0 colour 9 style 0",
                       "ChainEnd x 100 height 0 y 50 colour 9 style 0",
                       "FaceFirst x 0 height 10 y 0 colour 7 style 1",
                       "FaceNext x 100 height 10 y 0 colour 7 style 1",
                       "FaceNext x 100 height 30 y 0 colour 7 style 1",
                       "FaceNext x 0 height 30 y 0 colour 7 style 1",
                       "FaceNext x 0 height 0 y 0 colour 7 style 1",
                       "FaceNormal x 0 height 0 y 16384 colour 7 style 1",
                       "FaceFirst x 0 height 0 y 0 colour 11 style 1",
                       "FaceNext x 0 height 0 y 5 colour 11 style 1",
                       "FaceNext x 10 height 0 y 5 colour 11 style 1",
                       "FaceNext x 10 height 0 y 0 colour 11 style 1",
                       "FaceNext x 0 height 0 y 0 colour 11 style 1",
                       "FaceNormal x 0 height 16384 y 0 colour 11 style 1",
                       "summary: chains 1, faces 2, records 14, headers 1",
                   }));
}

TEST(OrvDump, ProgramUsage) {
  const ProcessResult none = runProgram(ORVDUMP_BINARY, {});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "Usage: orvdump FILE.orv\n");
  ScratchDir dir;
  const ProcessResult missing = runProgram(ORVDUMP_BINARY, {dir.file("none.orv")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "orvdump: cannot read " + dir.file("none.orv") + "\n");
}

}  // namespace
}  // namespace tarnovex::test
