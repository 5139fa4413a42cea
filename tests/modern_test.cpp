// -M: drawings as current CAD programs write them. LF line ends, comments,
// the sections and tables an R12 reader does not know, layer entries with
// handles and markers, layers that are off, paper space; the switch itself,
// the hint without it, and the broken HEADER it still refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/conversion_context.h"
#include "dxf/layer_table.h"
#include "dxf/line_reader.h"
#include "tests/modern_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

// Begins with a blank because it follows the message text directly.
const std::string kLaterDxfHint = " (drawings of later DXF versions convert with -M)";

// Both drawings take their LAYER table from this one list, so a difference in their output can
// only come from the style of writing.
const std::vector<LayerDef> kLayers = {
    {"0", 7}, {"WALLS", 1, "DASHED"}, {"DOORS", 3}, {"NOTES", 5, "HIDDEN"}};

// The model of both drawings below: a line, a circle, an arc, a solid, a text
// and a block reference, on several layers.
Groups plainEntities() {
  // The groups here must keep the values of modernEntities(), or the comparison of the two outputs
  // fails. The block reference doubles and turns DOOR by 90 degrees: its line from (0, 0) to (90,
  // 0) becomes 180 long and runs from (1000, 100) to (1000, 280).
  return {"0",  "LINE",  "8",  "WALLS", "10", "0.0",   "20", "0.0",  "11", "800.0", "21", "0.0",
          "0",  "CIRCLE", "8", "DOORS", "62", "4",     "10", "300.0", "20", "200.0", "40", "50.0",
          "0",  "ARC",   "8",  "NOTES", "10", "600.0", "20", "300.0", "40", "80.0",  "50", "10.0",
          "51", "200.0", "0",  "SOLID", "8",  "0",     "39", "25.0",  "10", "0.0",   "20", "500.0",
          "11", "100.0", "21", "500.0", "12", "0.0",   "22", "600.0", "13", "100.0", "23", "600.0",
          "0",  "TEXT",  "8",  "NOTES", "10", "5.0",   "20", "5.0",   "40", "10.0",  "1",  "NOTE",
          "0",  "INSERT", "8", "DOORS", "2",  "DOOR",  "10", "1000.0", "20", "100.0", "41", "2.0",
          "42", "2.0",   "50", "90.0"};
}

// Has neither z coordinates nor handles nor the second name in group 3, which modernBlocks() does
// write; what is drawn is the same.
Groups plainBlocks() {
  return {"0",  "BLOCK", "8",  "0",     "2",  "DOOR", "70", "0",    "10", "0.0",  "20", "0.0",
          "0",  "LINE",  "8",  "0",     "10", "0.0",  "20", "0.0",  "11", "90.0", "21", "0.0",
          "0",  "ARC",   "8",  "0",     "10", "0.0",  "20", "0.0",  "40", "90.0", "50", "0.0",
          "51", "90.0",  "0",  "ENDBLK"};
}

// The same model in the style of a current writer, with paper-space entities
// and comments between the entities.
Groups modernEntities() {
  // The ARC has a second marker between its radius and its angles, and the TEXT has one after its
  // string, so markers must be passed over in the middle of an entity's data as well. The two
  // paper-space entities have no counterpart in plainEntities(): if either were drawn, the output
  // would gain records.
  return joined({
      modernEntity("LINE", "WALLS", "AcDbLine",
                   {"10", "0.0", "20", "0.0", "30", "0.0", "11", "800.0", "21", "0.0", "31", "0.0"}),
      {"999", "a comment between two entities"},
      modernEntity("CIRCLE", "DOORS", "AcDbCircle",
                   {"10", "300.0", "20", "200.0", "30", "0.0", "40", "50.0"}, {"62", "4"}),
      modernEntity("ARC", "NOTES", "AcDbCircle",
                   {"10", "600.0", "20", "300.0", "30", "0.0", "40", "80.0", "100", "AcDbArc",
                    "50", "10.0", "51", "200.0"}),
      paperEntity("LINE", "WALLS", "AcDbLine",
                  {"10", "0.0", "20", "0.0", "30", "0.0", "11", "420.0", "21", "297.0", "31", "0.0"}),
      modernEntity("SOLID", "0", "AcDbTrace",
                   {"39", "25.0", "10", "0.0", "20", "500.0", "30", "0.0", "11", "100.0", "21",
                    "500.0", "31", "0.0", "12", "0.0", "22", "600.0", "32", "0.0", "13", "100.0",
                    "23", "600.0", "33", "0.0"}),
      modernEntity("TEXT", "NOTES", "AcDbText",
                   {"10", "5.0", "20", "5.0", "30", "0.0", "40", "10.0", "1", "NOTE", "100",
                    "AcDbText"}),
      paperEntity("CIRCLE", "DOORS", "AcDbCircle", {"10", "200.0", "20", "100.0", "30", "0.0", "40", "90.0"}),
      modernEntity("INSERT", "DOORS", "AcDbBlockReference",
                   {"2", "DOOR", "10", "1000.0", "20", "100.0", "30", "0.0", "41", "2.0", "42", "2.0",
                    "43", "1.0", "50", "90.0"}),
  });
}

// The comment stands between two entities of the block, so it has to be skipped while a definition
// is being read, not only in the ENTITIES section.
Groups modernBlocks() {
  return modernBlock("DOOR", joined({
      modernEntity("LINE", "0", "AcDbLine",
                   {"10", "0.0", "20", "0.0", "30", "0.0", "11", "90.0", "21", "0.0", "31", "0.0"}),
      {"999", "a comment inside a block"},
      modernEntity("ARC", "0", "AcDbCircle",
                   {"10", "0.0", "20", "0.0", "30", "0.0", "40", "90.0", "100", "AcDbArc", "50",
                    "0.0", "51", "90.0"}),
  }));
}

// Gives the CR LF form a name that matches lfText and mixedText in the tables of cases.
std::string crLfText(const Groups& lines) { return dxfText(lines); }

// LF and CR LF line ends taking turns.
std::string mixedText(const Groups& lines) {
  // Lines come in pairs, so the even indexes are group codes and end with LF alone, while the odd
  // ones are values and end with CR LF. Both kinds of line end thus occur within each group.
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i % 2 == 0 ? "\n" : "\r\n");
  return text;
}

// The switch stands between the two file names, so it must be recognised there without being taken
// for the output name.
TEST(Modern, CommandLineSwitch) {
  for (const char* word : {"-M", "-m", "-Modern"}) {
    SCOPED_TRACE(word);
    const CommandLine line = parseCommandLine({"in.dxf", word, "out.orv"});
    ASSERT_TRUE(line.ok);
    EXPECT_TRUE(line.options.modern);
    // The run summary has no line for it.
    ConversionOptions without = line.options;
    // Only this one option differs between the two summaries, so their equality shows that the
    // switch leaves no trace in the text.
    without.modern = false;
    EXPECT_EQ(runSummary(line.options), runSummary(without));
  }
  EXPECT_FALSE(parseCommandLine({"in.dxf", "out.orv"}).options.modern);
  EXPECT_EQ(parseCommandLine({}).messages, kUsageText);
  // With the switch alone the answer is the message for a missing name, not the usage text that an
  // empty command line gets: -M does not count as a file name.
  EXPECT_EQ(parseCommandLine({"-M"}).messages, kMissingNameText);
}

TEST(Modern, DrawingOfACurrentWriterConvertsAsTheSameR12Drawing) {
  // Comments before the first section and between entities, the CLASSES and
  // OBJECTS sections, the VPORT, APPID, UCS, DIMSTYLE and BLOCK_RECORD
  // tables, handles, owners and subclass markers everywhere, paper space.
  const ConvertedText plain =
      convertText(dxfText(drawingLines(plainEntities(), layerTable(kLayers), plainBlocks())));
  // The reference has to complete and hold more than 20 records. Otherwise two empty or broken
  // outputs could compare equal and the cases below would prove nothing.
  ASSERT_TRUE(plain.outcome.completed) << diagnostic(plain.outcome, "in.dxf");
  ASSERT_GT(records(plain.orv, orvHeaderSize(plain.orv)).size(), 20u);

  RunSetup modern;
  modern.modern = true;
  const Groups lines = modernDrawing(modernEntities(), kLayers, modernBlocks());
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"LF", lfText(lines)}, {"CR LF", crLfText(lines)}, {"LF and CR LF", mixedText(lines)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedText run = convertText(c.text, modern);
    EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
    // Compares the complete output, header included, so the extents in the two HEADER sections
    // must lead to the same scale as well as the same records.
    EXPECT_EQ(run.orv, plain.orv);
  }

  // Without -M it fails at the first thing an R12 reader does not know.
  const ConvertedText refused = convertText(crLfText(lines));
  EXPECT_FALSE(refused.outcome.completed);
  EXPECT_EQ(diagnostic(refused.outcome, "in.dxf"),
            "tarnovex: in.dxf: line 2: a group with code 999 (\"writteninthestyleofcurrentCADprograms\")"
            " stands where a section should begin");
}

// Checks the text and the byte position after each line. The position counts what the text leaves
// out: of 60 letters only 46 are kept, yet the position is 61 with the LF, so the next line starts
// at the right byte. A CR inside a line stays in the text, as in "A\rB".
TEST(Modern, LineEndsAtEveryLf) {
  struct Case {
    std::string input;
    std::vector<std::pair<std::string, int64_t>> lines;  // text, position after it
  };
  const Case cases[] = {
      {"0\nSECTION\n", {{"0", 2}, {"SECTION", 10}}},
      {"0\r\nSECTION\n", {{"0", 3}, {"SECTION", 11}}},
      {"\n\n", {{"", 1}, {"", 2}}},
      {"A\r \n", {{"A", 4}}},              // the CR before the LF is not text
      {"A\rB\nC\r\n", {{"A\rB", 4}, {"C", 7}}},
      {"  10 \n", {{"10", 6}}},
      {std::string(60, 'x') + "\nE\n", {{std::string(46, 'x'), 61}, {"E", 63}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    MemorySource source(c.input);
    LineReader reader;
    // The reader is given a pointer, so the source is declared first and outlives it. Both are new
    // for each case, which starts the position at 0 again.
    reader.attach(&source);
    GroupText text;
    for (const auto& [expected, end] : c.lines) {
      // One GroupText takes all lines of a case, so a shorter line after a longer one must not
      // keep any of the old text: "E" follows 46 letters.
      reader.readLine(text, true);
      EXPECT_EQ(text.view(), expected);
      EXPECT_EQ(reader.position(), end);
    }
  }
}

// The two comment lines at the top count as lines of the file, although they are passed over as
// groups. The HEADER lacks its ENDSEC, so the next group 0 is met while the section is still open.
TEST(Modern, FaultsNameTheirLineCountedByLfEnds) {
  // The HEADER holds a group 0 "TABLES" on its 20th line.
  const Groups lines = {"999", "comment", "0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0",
                        "20", "0", "9", "$EXTMAX", "10", "100", "20", "100", "0", "TABLES", "0",
                        "EOF"};
  RunSetup modern;
  modern.modern = true;
  // The number must be 20 in all three texts: a CR before the LF adds a byte but no line.
  for (const std::string& text : {lfText(lines), crLfText(lines), mixedText(lines)}) {
    const ConvertedText run = convertText(text, modern);
    EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
    EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
              "tarnovex: in.dxf: line 20: the HEADER section holds the group 0 \"TABLES\"");
  }
}

// The ENDSEC put in ends the section early. What follows is then no header variable any more but a
// group where only a section may start.
TEST(Modern, StrayEndsecInsideTheHeaderIsRefusedAtItsLine) {
  // A HEADER section cut in two by an ENDSEC, with header variables after it.
  Groups lines = modernDrawing(modernEntities(), kLayers, modernBlocks());
  const auto limits = std::find(lines.begin(), lines.end(), "$LIMMAX");
  ASSERT_NE(limits, lines.end());
  // Kept as an index because the insertion below may move the list's storage and leaves `limits`
  // invalid.
  const size_t at = static_cast<size_t>(limits - lines.begin()) - 1;  // its group code 9
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), {"0", "ENDSEC"});
  const std::string line = std::to_string(at + 4);  // the value line $LIMMAX, counted from 1

  const ConvertedText run = convertText(lfText(lines), modernScale());
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
  EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
            "tarnovex: in.dxf: line " + line +
                ": a group with code 9 (\"$LIMMAX\") stands where a section should begin");
}

TEST(Modern, OtherSectionsArePassedOver) {
  // The last section is named in lower case and holds a LINE to (9, 9). Section names are compared
  // with their case, so it is passed over like the others; if it were taken for ENTITIES, its line
  // would appear in the output.
  const Groups sections[] = {
      {"0", "SECTION", "2", "CLASSES", "0", "CLASS", "1", "DICTIONARYVAR", "90", "0", "0", "ENDSEC"},
      {"0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "5", "C", "330", "0", "100",
       "AcDbDictionary", "3", "GROUPS", "350", "D", "0", "ENDSEC"},
      // Preview bytes: long lines, cut by the reader but counted whole.
      {"0", "SECTION", "2", "THUMBNAILIMAGE", "90", "128", "310", std::string(128, 'F'), "310",
       std::string(128, '0'), "0", "ENDSEC"},
      {"0", "SECTION", "2", "ACDSDATA", "70", "2", "0", "ACDSSCHEMA", "90", "0", "0", "ENDSEC"},
      {"0", "SECTION", "2", "entities", "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "9",
       "21", "9", "0", "ENDSEC"},
  };
  const Groups line = {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "100", "21", "0"};
  const ConvertedText expected = convertText(dxfText(drawingLines(line, layerTable({{"0", 7}}))));
  for (const Groups& section : sections) {
    // The fourth element is the section's name, after "0", "SECTION" and "2".
    SCOPED_TRACE(section[3]);
    Groups lines = drawingLines(line, layerTable({{"0", 7}}));
    // The index 18 relies on the HEADER that drawingLines writes being 18 lines long. The second
    // place is counted from the end, just ahead of the group 0 EOF, so the first insertion does
    // not shift it.
    lines.insert(lines.begin() + 18, section.begin(), section.end());  // after the HEADER
    lines.insert(lines.end() - 2, section.begin(), section.end());     // and before EOF
    RunSetup modern;
    modern.modern = true;
    const ConvertedText run = convertText(lfText(lines), modern);
    EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
    EXPECT_EQ(run.orv, expected.orv);
  }
}

// Holds the three values of a LayerRecord that these tests compare. The line type is the number
// the reader assigns: 3 for DASHED and 0 for CONTINUOUS in the expectations below.
struct Layer {
  std::string name;
  int16_t color;
  int16_t lineType;
  bool operator==(const Layer&) const = default;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Layer. A
// failure then shows "A/1/3" instead of raw bytes.
void PrintTo(const Layer& l, std::ostream* os) { *os << l.name << "/" << l.color << "/" << l.lineType; }

// Reads a TABLES section (its body given) with -M; the layers entered.
std::vector<Layer> modernLayers(const Groups& body, int16_t& result) {
  // `body` begins with the first TABLE, since the reader is called directly and not through the
  // sections; only the closing ENDSEC is added here. `result` receives the reader's return value,
  // 1 when the section was read and -1 at a fault, and the layers entered are returned in either
  // case.
  Groups lines = body;
  lines.insert(lines.end(), {"0", "ENDSEC"});
  LinesContext c(lines);
  // The switch and the name store must both be set up before the section is read, as the reader
  // enters its layers into that store.
  c.ctx->run.modern = true;
  initNameStore(*c.ctx);
  result = readTablesSection(*c.ctx);
  std::vector<Layer> out;
  for (size_t i = 0; i < c.ctx->names.layers.size(); ++i) {
    const LayerRecord& r = c.ctx->names.layers.at(i);
    out.push_back({r.name, r.color, r.lineType});
  }
  return out;
}

TEST(Modern, TablesAndLayerEntriesOfCurrentWriters) {
  // The name comes only after the handle, the owner and two markers. The groups after the line
  // type, among them a second colour in group 420 and application data from 1001 on, must leave
  // the colour 1 of group 62 as it is.
  const Groups entryA = {"0", "LAYER", "5", "10", "330", "2", "100", "AcDbSymbolTableRecord", "100",
                         "AcDbLayerTableRecord", "2", "A", "70", "0", "62", "1", "6", "DASHED",
                         "290", "1", "370", "-3", "390", "F", "347", "46", "348", "0", "420",
                         "255", "1001", "APP", "1000", "data"};
  // The flag value 64 must not make the layer count as frozen; the case "off and frozen" below has
  // a layer with the value 1, which does.
  const Groups entryB = {"0", "LAYER", "5", "11", "330", "2", "100", "AcDbSymbolTableRecord", "2",
                         "B", "70", "64", "62", "3", "6", "CONTINUOUS"};
  const std::vector<Layer> both = {{"A", 1, 3}, {"B", 3, 0}};
  struct Case {
    const char* what;
    Groups body;
    std::vector<Layer> layers;
  };
  // The entries run to ENDTAB, whatever group 70 says: a count of 2, no count and a count of 1
  // give the same two layers. The header's groups may come in any of these orders, and tables of
  // other names before and after LAYER add nothing.
  const Case cases[] = {
      {"handle, owner, marker, count", joined({{"0", "TABLE", "2", "LAYER", "5", "2", "330", "0",
                                                "100", "AcDbSymbolTable", "70", "2"},
                                               entryA, entryB, {"0", "ENDTAB"}}),
       both},
      {"count first", joined({{"0", "TABLE", "2", "LAYER", "70", "2", "5", "2", "102",
                               "{XDICTIONARY", "360", "3F", "102", "}"},
                              entryA, entryB, {"0", "ENDTAB"}}),
       both},
      {"no count", joined({{"0", "TABLE", "2", "LAYER", "5", "2"}, entryA, entryB, {"0", "ENDTAB"}}),
       both},
      {"count below the entries",
       joined({{"0", "TABLE", "2", "LAYER", "70", "1"}, entryA, entryB, {"0", "ENDTAB"}}), both},
      {"no entries", {"0", "TABLE", "2", "LAYER", "5", "2", "70", "0", "0", "ENDTAB"}, {}},
      {"tables of other names around it",
       joined({{"0", "TABLE", "2", "VPORT", "5", "8", "70", "1", "0", "VPORT", "2", "*Active", "0",
                "ENDTAB", "0", "TABLE", "2", "APPID", "0", "APPID", "2", "X", "0", "ENDTAB"},
               {"0", "TABLE", "2", "LAYER"}, entryA, entryB, {"0", "ENDTAB"},
               {"0", "TABLE", "2", "BLOCK_RECORD", "0", "BLOCK_RECORD", "2", "*Model_Space",
                "0", "ENDTAB", "0", "TABLE", "2", "DIMSTYLE", "0", "DIMSTYLE", "2", "S", "0",
                "ENDTAB", "0", "TABLE", "2", "UCS", "0", "ENDTAB"}}),
       both},
      // Off (negative colour) and frozen layers are both left out.
      {"off and frozen", joined({{"0", "TABLE", "2", "LAYER"}, entryA,
                                 {"0", "LAYER", "2", "OFF", "70", "0", "62", "-7"},
                                 {"0", "LAYER", "2", "FROZEN", "70", "1", "62", "2"}, entryB,
                                 {"0", "ENDTAB"}}),
       both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t result = 0;
    EXPECT_EQ(modernLayers(c.body, result), c.layers);
    EXPECT_EQ(result, 1);
  }

  int16_t result = 0;
  // An entry of another kind inside the LAYER table is a fault, unlike a whole table of another
  // name, which is passed over.
  modernLayers({"0", "TABLE", "2", "LAYER", "0", "STYLE", "0", "ENDTAB"}, result);
  EXPECT_EQ(result, -1);
}

TEST(Modern, EntitiesOfLayersThatAreOffAreNotDrawn) {
  const Groups line = {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0"};
  const std::vector<LayerDef> layers = {{"0", 7}, {"SHOWN", 2}, {"OFF", -2}};
  // The line has a colour of its own, 1, and is still left out: the layer being off decides, not
  // the colour the line would be drawn in.
  EXPECT_TRUE(modernRecords(modernEntity("LINE", "OFF", "AcDbLine", line, {"62", "1"}), layers)
                  .empty());
  // A record gives x, height, y, then 2 for the start of a line or 6 for a stroke to the point,
  // the line type and the colour code. The code is the colour number plus 6, so colour 2 of the
  // layer SHOWN gives 8.
  EXPECT_EQ(modernRecords(modernEntity("LINE", "SHOWN", "AcDbLine", line), layers),
            (std::vector<Record>{rec(0, 0, 0, 2, 0, 8), rec(100, 0, 0, 6, 0, 8)}));
  // Without -M the layer is there and its colour, -2, is no drawing colour.
  EXPECT_EQ(entityRecords({"0", "LINE", "8", "OFF", "10", "0", "20", "0", "11", "100", "21", "0"},
                          layers),
            (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(100, 0, 0, 6, 0, 13)}));
}

// Exporters of 3D models write drawings that define no layers: a HEADER of
// extents, no TABLES section or an empty one, entities on layers of any name.
// With -M every entity of such a drawing is drawn, on a layer of colour 7,
// continuous; a drawing with a LAYER table still drops an entity on a layer
// the table lacks, and without -M the drawing draws nothing.
TEST(Modern, DrawingWithoutALayerTablePutsItsEntitiesOnLayersOfColour7) {
  // Extents of 2500 with modernScale() give a unit factor of 1, so the coordinates below appear
  // unchanged in the records.
  const Groups header = {"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0.0", "20", "0.0",
                         "30", "0.0", "9", "$EXTMAX", "10", "2500.0", "20", "2500.0", "30", "0.0",
                         "0", "ENDSEC"};
  // The block's line is vertical, from z 0 to z 50, and stands on the layer "Meshes", which no
  // table in this test defines.
  const Groups blocks = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "Meshes", "2", "Mesh",
                         "70", "0", "10", "0.0", "20", "0.0", "30", "0.0", "3", "Mesh",
                         "0", "LINE", "8", "Meshes", "10", "0.0", "20", "0.0", "30", "0.0",
                         "11", "0.0", "21", "0.0", "31", "50.0", "0", "ENDBLK", "8", "Meshes",
                         "0", "ENDSEC"};
  // Three entities on the layers "0", "Parts" and "1". Only the second has a colour and a line
  // type of its own, so it shows whether these still win over the layer that is made up for it.
  const Groups entities = {"0", "SECTION", "2", "ENTITIES",
                           "0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0",
                           "11", "100.0", "21", "0.0", "31", "0.0",
                           "0", "LINE", "8", "Parts", "62", "1", "6", "DASHED", "10", "0.0",
                           "20", "100.0", "30", "0.0", "11", "100.0", "21", "100.0", "31", "0.0",
                           "0", "INSERT", "8", "1", "2", "Mesh", "10", "200.0", "20", "0.0",
                           "30", "0.0", "0", "ENDSEC", "0", "EOF"};
  // The first line gets the code 13 of colour 7 and line type 0. The one on "Parts" keeps its own
  // colour 1, code 7, and DASHED, line type 3. The block reference moves the vertical line to x
  // 200 and gives it the heights 0 and 50.
  const std::vector<Record> drawn = {rec(0, 0, 0, 2, 0, 13),   rec(100, 0, 0, 6, 0, 13),
                                     rec(0, 0, 100, 2, 3, 7),  rec(100, 0, 100, 6, 3, 7),
                                     rec(200, 0, 0, 2, 0, 13), rec(200, 50, 0, 6, 0, 13)};
  const Groups noTables = joined({header, blocks, entities});
  const Groups emptyTables = joined({header, {"0", "SECTION", "2", "TABLES", "0", "ENDSEC"}, blocks,
                                     entities});
  // A table that lists only "Parts" leaves out the layers "0" and "1", so the line on "0" and the
  // block reference vanish as well; not even layer "0" is taken for granted. The remaining line
  // has code 7 from its own colour, not 8 from the layer's colour 2.
  const Groups otherLayers = joined({header, {"0", "SECTION", "2", "TABLES"},
                                     layerTable({{"Parts", 2}}), {"0", "ENDSEC"}, blocks, entities});
  for (const Groups* drawing : {&noTables, &emptyTables}) {
    const ConvertedText run = convertText(lfText(*drawing), modernScale());
    ASSERT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
    EXPECT_EQ(records(run.orv, orvHeaderSize(run.orv)), drawn);
  }
  const ConvertedText listed = convertText(lfText(otherLayers), modernScale());
  ASSERT_TRUE(listed.outcome.completed);
  EXPECT_EQ(records(listed.orv, orvHeaderSize(listed.orv)),
            (std::vector<Record>{rec(0, 0, 100, 2, 3, 7), rec(100, 0, 100, 6, 3, 7)}));
  // Written with CR LF, so that without -M the conversion completes and the empty result comes
  // from the layers, not from refused line ends.
  const ConvertedText strict = convertText(dxfText(noTables), unitScale());
  ASSERT_TRUE(strict.outcome.completed);
  EXPECT_TRUE(records(strict.orv, orvHeaderSize(strict.orv)).empty());
}

TEST(Modern, PaperSpaceEntitiesAreSkipped) {
  const Groups line = {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0"};
  const std::vector<Record> drawn = {rec(0, 0, 0, 2, 0, 13), rec(100, 0, 0, 6, 0, 13)};
  // Group 67 with the value 0 means model space: the value decides, not the presence of the group.
  EXPECT_EQ(modernRecords(modernEntity("LINE", "0", "AcDbLine", line, {"67", "0"})), drawn);
  EXPECT_TRUE(modernRecords(paperEntity("LINE", "0", "AcDbLine", line)).empty());
  // A paper-space block reference draws none of its block; the entity after
  // a skipped one converts.
  const Groups block = modernBlock("B", modernEntity("LINE", "0", "AcDbLine", line));
  EXPECT_TRUE(modernRecords(paperEntity("INSERT", "0", "AcDbBlockReference",
                                        {"2", "B", "10", "0.0", "20", "0.0", "30", "0.0"}),
                            {{"0", 7}}, block)
                  .empty());
  // The skipped circle comes first, so its remaining groups must be consumed completely; otherwise
  // the LINE after it would be misread or lost.
  EXPECT_EQ(modernRecords(joined({paperEntity("CIRCLE", "0", "AcDbCircle",
                                              {"10", "5.0", "20", "5.0", "30", "0.0", "40", "3.0"}),
                                  modernEntity("LINE", "0", "AcDbLine", line)})),
            drawn);
  // Without -M group 67 is an ordinary group: the line is drawn.
  EXPECT_EQ(entityRecords({"0", "LINE", "67", "1", "8", "0", "10", "0", "20", "0", "11", "100", "21",
                           "0"}),
            drawn);
}

TEST(Modern, CommentsArePassedOverWhereverTheyStand) {
  // The places below are indexes into this list, so a change in what drawingLines or layerTable
  // writes moves them away from what their names say.
  const Groups plain = drawingLines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "100", "21", "0"},
                                    layerTable({{"0", 7}}));
  const ConvertedText expected = convertText(dxfText(plain));
  ASSERT_TRUE(expected.outcome.completed);
  // After the line at each of these indexes of `plain`.
  const struct {
    const char* what;
    // An even index, because a group takes two lines: the comment then stands between two whole
    // groups and never between a code and its value.
    size_t after;
  } places[] = {{"before the first section", 0}, {"after the section's name", 4},
                {"between a header variable and its value", 6}, {"at the end of the HEADER", 16},
                {"in the LAYER table header", 26}, {"inside a layer entry", 32},
                {"inside an entity", 50}, {"before EOF", plain.size() - 2}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.what);
    Groups lines = plain;
    // Two comments in a row, so that skipping just one of them is not enough.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.after),
                 {"999", "comment", "999", "a second comment"});
    RunSetup modern;
    modern.modern = true;
    const ConvertedText run = convertText(lfText(lines), modern);
    EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
    EXPECT_EQ(run.orv, expected.orv);
  }
}

TEST(Modern, HintAtFaultsOfLaterVersionsOnlyWithoutTheSwitch) {
  const Groups lines = modernDrawing(modernEntities(), kLayers, modernBlocks());
  // Leaves out the leading comment. Without -M its code 999 would be the first fault and hide
  // those this test is about.
  Groups noComment(lines.begin() + 2, lines.end());
  // Without -M: the LF line ends, then the first unknown section, table and
  // layer group, each with the hint.
  ConvertedText run = convertText(lfText(noComment));
  EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
            "tarnovex: in.dxf: no line ends with CR LF; DXF lines must end with CR LF" + kLaterDxfHint);
  // With CR LF ends the file gets past the line-end check and through the HEADER, and it stops at
  // the first section that is not read without -M.
  run = convertText(crLfText(noComment));
  EXPECT_EQ(run.outcome.failure.cause, "the section \"CLASSES\" is not read");
  EXPECT_TRUE(run.outcome.failure.laterDxfHint);
  // CR alone is no line end of any DXF version: no hint.
  std::string crOnly = crLfText(noComment);
  // Taking out each LF leaves a text whose lines end with CR alone, which neither mode can split
  // into lines.
  crOnly.erase(std::remove(crOnly.begin(), crOnly.end(), '\n'), crOnly.end());
  run = convertText(crOnly);
  EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
            "tarnovex: in.dxf: no line ends with CR LF; DXF lines must end with CR LF");

  // With -M no diagnostic has it.
  RunSetup modern;
  modern.modern = true;
  // The same text fails with -M too, but with another wording, since there an LF alone would have
  // been enough.
  run = convertText(crOnly, modern);
  EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
            "tarnovex: in.dxf: no line ends: the DXF file holds no line feed");
  Groups broken = noComment;
  // Goes in ahead of the final group 0 EOF, so all that precedes it is read without a fault and
  // the cause found is the SECTION whose next group has code 3.
  broken.insert(broken.end() - 2, {"0", "SECTION", "3", "X"});
  run = convertText(lfText(broken), modern);
  EXPECT_FALSE(run.outcome.failure.laterDxfHint);
  EXPECT_EQ(run.outcome.failure.cause,
            "a SECTION is followed by a group with code 3 instead of its name (group 2)");
}

}  // namespace
}  // namespace tarnovex::test
