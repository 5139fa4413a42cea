/*
 * Builds whole DXF drawings for the tests as flat lists of strings, in which a group is two
 * neighbouring elements, its code and then its value. The entity builders go through modernEntity,
 * modernBlock wraps such entities, and modernDrawing sets both between the header, the tables and
 * the closing sections. lfText turns the list into file text, and modernRecords converts that text
 * and hands back the records after the ORV header. The builders share one running handle counter,
 * so two calls with the same arguments give lists that differ in their group 5 values.
 */
#include "tests/modern_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tarnovex::test {

namespace {

// Starts above the handles written out by hand for the tables (1 to A) and the dictionaries (C and
// D). It is not reset between tests, so a handle's value depends on what ran before and no
// expectation may rest on it.
int nextHandle = 0x40;

// Each call uses up one number, written as upper-case hexadecimal without a prefix: the first call
// gives "40", the eleventh "4A".
std::string handle() {
  char text[16];
  std::snprintf(text, sizeof text, "%X", nextHandle++);
  return text;
}

// A symbol table with a header in the order current writers use.
Groups table(const std::string& name, const std::string& tableHandle, const Groups& entries) {
  // The count in group 70 stays 1 whatever `entries` holds, so a table of four layers and an empty
  // one both announce one entry. A reader has to go on to ENDTAB instead of trusting it.
  Groups g = {"0", "TABLE", "2", name, "5", tableHandle, "330", "0", "100", "AcDbSymbolTable",
              "70", "1"};
  g.insert(g.end(), entries.begin(), entries.end());
  g.insert(g.end(), {"0", "ENDTAB"});
  return g;
}

// `owner` repeats the handle of the table the entry stands in. The entry's name comes with
// `groups`, so it follows the handle, the owner and both markers.
Groups record(const std::string& kind, const std::string& owner, const std::string& marker,
              const Groups& groups) {
  Groups g = {"0", kind, "5", handle(), "330", owner, "100", "AcDbSymbolTableRecord", "100", marker};
  g.insert(g.end(), groups.begin(), groups.end());
  return g;
}

}  // namespace

std::string lfText(const Groups& lines) {
  std::string text;
  // The last line gets its LF too, and an empty string becomes an empty line, which keeps code and
  // value lines in step.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Groups joined(std::initializer_list<Groups> parts) {
  Groups g;
  for (const Groups& p : parts) g.insert(g.end(), p.begin(), p.end());
  return g;
}

RunSetup modernScale() {
  RunSetup setup = unitScale();
  setup.modern = true;
  return setup;
}

Groups modernEntity(const std::string& kind, const std::string& layer, const std::string& subclass,
                    const Groups& groups, const Groups& before) {
  Groups g = {"0", kind, "5", handle(), "330", "1F", "100", "AcDbEntity"};
  // `before` lands ahead of the layer, so a reader meets a colour or the paper-space mark before
  // it knows the entity's layer.
  g.insert(g.end(), before.begin(), before.end());
  g.insert(g.end(), {"8", layer, "100", subclass});
  g.insert(g.end(), groups.begin(), groups.end());
  return g;
}

Groups modernLineTo(const std::string& x1) {
  return modernEntity("LINE", "0", "AcDbLine",
                      {"10", "0.0", "20", "0.0", "30", "0.0", "11", x1, "21", "0.0", "31", "0.0"});
}

Groups modernInsert(const std::string& block, const std::string& x, const std::string& y,
                    const Groups& groups) {
  Groups g = {"2", block, "10", x, "20", y, "30", "0.0"};
  g.insert(g.end(), groups.begin(), groups.end());
  return modernEntity("INSERT", "0", "AcDbBlockReference", g);
}

Groups paperEntity(const std::string& kind, const std::string& layer, const std::string& subclass,
                   const Groups& groups) {
  return modernEntity(kind, layer, subclass, groups, {"67", "1"});
}

// The entities are built before this call, so their handles are lower than that of the BLOCK
// around them: handles do not rise in file order.
Groups modernBlock(const std::string& name, const Groups& entities) {
  Groups g = {"0",   "BLOCK", "5",  handle(), "330", "1F", "100", "AcDbEntity", "8", "0",
              "100", "AcDbBlockBegin", "2", name, "70", "0", "10", "0.0", "20", "0.0",
              "30",  "0.0", "3", name, "1", ""};
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {"0", "ENDBLK", "5", handle(), "330", "1F", "100", "AcDbEntity", "8", "0",
                     "100", "AcDbBlockEnd"});
  return g;
}

Groups modernDrawing(const Groups& entities, const std::vector<LayerDef>& layers,
                     const Groups& blocks, double extent) {
  Groups g = {"999", "written in the style of current CAD programs", "0", "SECTION", "2",
              "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$HANDSEED", "5", "FFFF"};
  // An extent of 0 or less leaves both variables out; $LIMMAX below is written either way.
  if (extent > 0.0) {
    char number[64];
    std::snprintf(number, sizeof number, "%.6f", extent);
    g.insert(g.end(), {"9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0", "9", "$EXTMAX",
                       "10", number, "20", number, "30", "0.0"});
  }
  g.insert(g.end(), {"9", "$LIMMAX", "10", "420.0", "20", "297.0", "0", "ENDSEC"});
  g.insert(g.end(), {"0", "SECTION", "2", "CLASSES", "0", "CLASS", "1", "DICTIONARYVAR", "2",
                     "AcDbDictionaryVar", "3", "Object classes", "90", "0", "280", "0", "281",
                     "0", "0", "ENDSEC"});

  // A layer that is off is given by a negative colour, written as it is in group 62. The groups
  // from 290 on are the same for each layer, so the layers differ only in handle, name, flags,
  // colour and line type.
  Groups layerEntries;
  for (const LayerDef& l : layers) {
    const Groups entry = record("LAYER", "2", "AcDbLayerTableRecord",
                                {"2", l.name, "70", std::to_string(l.flags), "62",
                                 std::to_string(l.colour), "6", l.lineType, "290", "1", "370",
                                 "-3", "390", "F", "347", "46", "348", "0", "420", "16777215"});
    layerEntries.insert(layerEntries.end(), entry.begin(), entry.end());
  }
  g.insert(g.end(), {"0", "SECTION", "2", "TABLES"});
  const Groups tables = joined({
      table("VPORT", "8",
            record("VPORT", "8", "AcDbViewportTableRecord",
                   {"2", "*Active", "70", "0", "10", "0.0", "20", "0.0", "11", "1.0", "21", "1.0",
                    "12", "200.0", "22", "100.0", "40", "300.0", "41", "1.5", "42", "50.0"})),
      table("LTYPE", "5",
            record("LTYPE", "5", "AcDbLinetypeTableRecord",
                   {"2", "CONTINUOUS", "70", "0", "3", "Solid line", "72", "65", "73", "0", "40",
                    "0.0"})),
      table("LAYER", "2", layerEntries),
      table("STYLE", "3",
            record("STYLE", "3", "AcDbTextStyleTableRecord",
                   {"2", "Standard", "70", "0", "40", "0.0", "41", "1.0", "3", "txt"})),
      table("VIEW", "6", {}),
      table("UCS", "7", {}),
      table("APPID", "9", record("APPID", "9", "AcDbRegAppTableRecord", {"2", "DRAWING", "70", "0"})),
      table("DIMSTYLE", "A",
            record("DIMSTYLE", "A", "AcDbDimStyleTableRecord", {"2", "Standard", "70", "0"})),
      table("BLOCK_RECORD", "1",
            joined({record("BLOCK_RECORD", "1", "AcDbBlockTableRecord", {"2", "*Model_Space"}),
                    record("BLOCK_RECORD", "1", "AcDbBlockTableRecord", {"2", "*Paper_Space"})})),
  });
  g.insert(g.end(), tables.begin(), tables.end());
  g.insert(g.end(), {"0", "ENDSEC"});

  g.insert(g.end(), {"0", "SECTION", "2", "BLOCKS"});
  // Both layout blocks are empty and come first, ahead of the blocks a test supplies.
  const Groups standard = joined({modernBlock("*Model_Space", {}), modernBlock("*Paper_Space", {})});
  g.insert(g.end(), standard.begin(), standard.end());
  g.insert(g.end(), blocks.begin(), blocks.end());
  g.insert(g.end(), {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {"0", "ENDSEC", "0", "SECTION", "2", "OBJECTS", "0", "DICTIONARY", "5", "C",
                     "330", "0", "100", "AcDbDictionary", "281", "1", "3", "GROUPS", "350", "D",
                     "0", "DICTIONARY", "5", "D", "102", "{REACTORS", "330", "C", "102", "}",
                     "330", "C", "100", "AcDbDictionary", "281", "1", "0", "ENDSEC", "0", "EOF"});
  return g;
}

std::vector<Record> modernRecords(const Groups& entities, const std::vector<LayerDef>& layers,
                                  const Groups& blocks, RunSetup setup) {
  const ConvertedText run = convertText(lfText(modernDrawing(entities, layers, blocks)), setup);
  // A failed expectation does not stop the function: the diagnostic is reported and the records
  // written so far are still returned to the caller's comparison.
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return records(run.orv, orvHeaderSize(run.orv));
}

}  // namespace tarnovex::test
