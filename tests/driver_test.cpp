// The conversion driver: the section loop, every way a conversion fails (the
// error code it stores, the one-line diagnostic and the program's exit status),
// and what the ORV file keeps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

// Runs whole conversions on small DXF texts and compares how they end, the stored error code, the
// diagnostic and the exact ORV bytes. The texts are lists of lines, a group code and then its
// value, which concat joins and dxfText turns into a file with CR LF line ends. Most tests convert
// in memory through convertText. Those about file names and file creation call convertFiles on a
// scratch directory, and the failure table is also run through the program itself. Many cases
// build on kHeader, whose 18 lines fix the scale and shift the line numbers in the diagnostics.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A HEADER section of 18 lines with the extents (0, 0)-(100, 100): area code 7,
// unit factor 25.
const std::vector<std::string> kHeader = {
    "0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0",
    "9", "$EXTMAX", "10", "100", "20", "100", "0", "ENDSEC"};
const std::vector<std::string> kEof = {"0", "EOF"};

// The ORV header written for kHeader.
std::string plainHeader() { return orvHeader("7,1,0", "0,0,0,0,3000,0,0,20,0,0,16384"); }

// Ends each line, the last one too, with LF alone. It serves the case that must be refused for
// lacking CR LF, with lines that would otherwise convert.
std::string joinLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// One faulty DXF text, with what the conversion in memory and the program must both report for it.
struct FailureCase {
  const char* what;
  std::string dxf;
  // Can be None although the conversion fails, as for code -1 inside HEADER or a LAYER table
  // without its count. Whether a conversion failed is therefore told by outcome.completed and not
  // by this code.
  ErrorCode code;          // as stored in the run state
  std::string diagnostic;  // after "tarnovex: in.dxf: "
  // The header goes out when the ENDSEC of the HEADER section is reached. Faults before that point
  // leave the file empty; those after it leave exactly plainHeader().
  bool headerWritten;      // the ORV file holds the header, else nothing
};

std::vector<FailureCase> failureCases() {
  const std::string ends = "the DXF file ends before the group 0 \"EOF\"";
  // The faults that drawings of later DXF versions cause say that -M reads them.
  const std::string laterDxf = " (drawings of later DXF versions convert with -M)";
  return {
      {"empty file", "", ErrorCode::InputReadFailed, "the DXF file is empty", false},
      {"LF line ends", joinLf(concat(kHeader, kEof)), ErrorCode::InputReadFailed,
       "no line ends with CR LF; DXF lines must end with CR LF" + laterDxf, false},
      {"no extents", dxfText({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}),
       ErrorCode::InputReadFailed,
       "the drawing has no extents: $EXTMIN and $EXTMAX are missing from its HEADER section", false},
      {"extent with code 30",
       dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "30", "0"}),
       ErrorCode::BadStructure, "line 9: $EXTMIN is followed by a group with code 30 instead of 10 or 20",
       false},
      {"first group not a group 0", dxfText(concat({"999", "made by hand"}, concat(kHeader, kEof))),
       ErrorCode::BadStructure,
       "line 2: a group with code 999 (\"madebyhand\") stands where a section should begin", false},
      {"first group 0 not SECTION", dxfText(concat({"0", "SECTON"}, concat(kHeader, kEof))),
       ErrorCode::BadStructure, "line 2: the group 0 \"SECTON\" stands where a SECTION or EOF should be",
       false},
      {"section without name", dxfText(concat({"0", "SECTION", "3", "HEADER"}, concat(kHeader, kEof))),
       ErrorCode::BadStructure,
       "line 4: a SECTION is followed by a group with code 3 instead of its name (group 2)", false},
      {"section of another name",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "CLASSES", "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure, "line 22: the section \"CLASSES\" is not read" + laterDxf, true},
      {"section name in small letters",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "entities", "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure, "line 22: the section \"entities\" is not read" + laterDxf, true},
      {"no EOF", dxfText(kHeader), ErrorCode::InputReadFailed, "line 19: " + ends, true},
      {"last line without CR LF", dxfText(concat(kHeader, {"0"})) + "EOF", ErrorCode::InputReadFailed,
       "line 20: " + ends, true},
      {"group 0 inside HEADER",
       dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX",
                "10", "100", "20", "100", "0", "TABLES", "0", "EOF"}),
       ErrorCode::BadStructure, "line 18: the HEADER section holds the group 0 \"TABLES\"", false},
      {"code -1 inside HEADER",
       dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX",
                "10", "100", "20", "100", "-1", "x", "0", "ENDSEC", "0", "EOF"}),
       ErrorCode::None, "line 18: the HEADER section holds a group with code -1", false},
      {"HEADER without ENDSEC",
       dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX",
                "10", "100", "20", "100"}),
       ErrorCode::InputReadFailed, "line 17: " + ends, false},
      {"view size with code 41",
       dxfText(concat({"0", "SECTION", "2", "HEADER", "9", "$VIEWSIZE", "41", "5"},
                      {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10", "100", "20", "100",
                       "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure, "line 7: the header variable $VIEWSIZE has a group with code 41",
       false},
      {"TABLES: group 0 other than TABLE",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "TABLES", "0", "LAYER", "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure, "line 24: the TABLES section holds the group 0 \"LAYER\"", true},
      {"TABLES: table of another name",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "UCS", "0", "ENDTAB",
                                "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure, "line 26: the table \"UCS\" is not read" + laterDxf, true},
      {"LAYER: no entry count",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER",
                                "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::None,
       "line 28: the LAYER table begins with a group with code 0 instead of its entry count (group 70)",
       true},
      {"LAYER: stray group in an entry",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1",
                                "0", "LAYER", "2", "WALLS", "5", "2A", "0", "ENDTAB", "0", "ENDSEC",
                                "0", "EOF"})),
       ErrorCode::BadStructure,
       "line 33: a layer entry holds a group with code 5 (only 2, 6, 62 and 70 are read)" +
           laterDxf,
       true},
      {"LAYER: more entries than counted",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1",
                                "0", "LAYER", "2", "A", "0", "LAYER", "2", "B", "0", "ENDTAB",
                                "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure,
       "line 36: the TABLES section holds a group with code 2 (\"B\") where a table should begin",
       true},
      {"BLOCKS: entity outside a definition",
       dxfText(concat(kHeader, {"0", "SECTION", "2", "BLOCKS", "0", "LINE", "0", "ENDSEC", "0", "EOF"})),
       ErrorCode::BadStructure,
       "line 24: the BLOCKS section holds the group 0 \"LINE\" outside a block definition", true},
  };
}

// Each case runs twice, in memory and as a separate process, and the two must agree. The first run
// shows the stored error code, which the process does not: its exit status is 2 for all of these
// faults.
TEST(Driver, FailedConversions) {
  for (const FailureCase& c : failureCases()) {
    SCOPED_TRACE(c.what);
    const ConvertedText run = convertText(c.dxf);
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.errorCode, c.code);
    EXPECT_EQ(diagnostic(run.outcome, "in.dxf"), "tarnovex: in.dxf: " + c.diagnostic);
    EXPECT_EQ(run.orv, c.headerWritten ? plainHeader() : "");

    ScratchDir dir;
    dir.write("in.dxf", c.dxf);
    // The program runs inside the scratch directory with relative names, because the name given on
    // the command line appears in the diagnostic. An absolute path would change the expected text
    // from run to run.
    const ProcessResult program = runTarnovex({"in.dxf", "out.orv"}, dir.path());
    EXPECT_EQ(program.status, 2);
    EXPECT_EQ(program.out, "");
    EXPECT_EQ(program.err, "tarnovex: in.dxf: " + c.diagnostic + "\n");
    // The bytes written before the fault stay in the file; a failed conversion does not remove or
    // empty it.
    EXPECT_EQ(dir.read("out.orv"), run.orv);
  }
}

TEST(Driver, FilesThatCannotBeUsed) {
  ScratchDir dir;
  dir.write("in.dxf", dxfText(concat(kHeader, kEof)));
  // The link's relative target is resolved from the directory that holds the link, so link.orv
  // leads to the DXF file itself. Creating the ORV file through it would empty the drawing before
  // it is read.
  ASSERT_EQ(symlink("in.dxf", dir.file("link.orv").c_str()), 0);
  struct Case {
    std::string dxf, orv;
    ErrorCode code;  // None: converted
  };
  // The cases share one directory, and the first one shows that its in.dxf converts, so the later
  // failures come from the names. "." is a directory: the expected error is a failed read, not a
  // failed open.
  const Case cases[] = {
      {"in.dxf", "out.orv", ErrorCode::None},
      {"missing.dxf", "out.orv", ErrorCode::InputOpenFailed},
      {"in.dxf", "missing/out.orv", ErrorCode::OutputCreateFailed},
      {"in.dxf", "link.orv", ErrorCode::OutputCreateFailed},
      {".", "out.orv", ErrorCode::InputReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dxf + " " + c.orv);
    ConversionOptions options;
    options.dxfName = dir.file(c.dxf);
    options.orvName = dir.file(c.orv);
    SilentConsole console;
    const ConversionOutcome outcome = convertFiles(options, console);
    EXPECT_EQ(outcome.completed, c.code == ErrorCode::None);
    EXPECT_EQ(outcome.failure.code, c.code);
  }
  // The drawing must have survived all cases, the one through the link above all.
  EXPECT_EQ(dir.read("in.dxf"), dxfText(concat(kHeader, kEof)));
}

// Creating the ORV file empties it; with threads it is emptied while the
// conversion begins: the same bytes, and a file that cannot be emptied fails
// the conversion as one that cannot be created, before any fault of the DXF
// file, with nothing printed and no key read.
TEST(Driver, TheOrvFileIsEmptiedAsCreatedOnAnyNumberOfThreads) {
  ScratchDir dir;
  dir.write("in.dxf", dxfText(concat(kHeader, kEof)));
  dir.write("empty.dxf", "");
  // A file in memory that may be given seals. Without MFD_ALLOW_SEALING the kernel refuses to add
  // any, and the fcntl below would fail.
  const int sealed = memfd_create("orv", MFD_ALLOW_SEALING);
  ASSERT_GE(sealed, 0);
  // The file needs some content: emptying a file of size 0 does not shrink it, so the seal would
  // have nothing to forbid.
  ASSERT_EQ(write(sealed, "old", 3), 3);
  // From here on the size can't be reduced, and an attempt to empty the file fails with EPERM, the
  // "Operation not permitted" expected below.
  ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_SHRINK), 0);
  // Gives the open descriptor a path that convertFiles can open. It holds only within this process
  // and while the descriptor is open, which is why the program is not started here and the close
  // comes last.
  const std::string sealedPath = "/proc/self/fd/" + std::to_string(sealed);
  for (const int threads : {1, 3}) {
    for (const bool trace : {false, true}) {
      SCOPED_TRACE(std::to_string(threads) + (trace ? " threads, -T" : " threads"));
      ConversionOptions options;
      options.threads = static_cast<int16_t>(threads);
      options.traceFlag = trace;
      options.dxfName = dir.file("in.dxf");
      options.orvName = dir.file("out.orv");
      // Much longer than the header to be written, so that old bytes left behind it would show in
      // the comparison.
      dir.write("out.orv", std::string(100000, 'o'));
      RecordingConsole console;
      EXPECT_TRUE(convertFiles(options, console).completed);
      EXPECT_EQ(dir.read("out.orv"), plainHeader());
      // The second file has a fault of its own, being empty. It must still be the output that is
      // reported, whichever thread finds its fault first.
      for (const char* dxf : {"in.dxf", "empty.dxf"}) {
        SCOPED_TRACE(dxf);
        RecordingConsole quiet;
        // An ESC is waiting. Were the keyboard looked at, the key would be gone from the list and
        // the failure could turn into a user abort.
        quiet.keys = {27};
        options.dxfName = dir.file(dxf);
        options.orvName = sealedPath;
        const ConversionOutcome outcome = convertFiles(options, quiet);
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(outcome.failure.code, ErrorCode::OutputCreateFailed);
        EXPECT_EQ(diagnostic(outcome, "in.dxf"),
                  "tarnovex: in.dxf: cannot create the ORV file " + sealedPath +
                      ": Operation not permitted");
        EXPECT_EQ(quiet.printed, "");
        EXPECT_EQ(quiet.keys.size(), 1u);
      }
    }
  }
  // Zero-filled and larger than the three bytes read, so that the text made from it below is
  // terminated.
  char kept[8] = {};
  // pread takes its own offset; the descriptor's position still stands behind the three bytes
  // written at the start. A result of 3 also shows that nothing was added.
  EXPECT_EQ(pread(sealed, kept, sizeof kept, 0), 3);
  EXPECT_EQ(std::string(kept), "old");
  close(sealed);
}

TEST(Driver, ConversionsThatReachEof) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string orv;
  };
  // Places the extents in a table instead of a HEADER section. The pre-scan accepts them there, so
  // the conversion can run to its end without ever writing an ORV header.
  const std::vector<std::string> extentsInLtype = {
      "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "9", "$EXTMIN", "10", "0",
      "20", "0", "9", "$EXTMAX", "10", "100", "20", "100", "0", "ENDTAB", "0", "ENDSEC"};
  const std::vector<std::string> secondHeader = {"0", "SECTION", "2", "HEADER", "9", "$VIEWCTR",
                                                 "10", "4", "20", "-2", "0", "ENDSEC"};
  // In "EOF first" the pre-scan still finds the extents behind the EOF, or the conversion would
  // fail for lack of them, while the section loop stops at that EOF. The last case writes a header
  // per HEADER section, with values carried over at factor 25: $VIEWSIZE 2 gives 50 and 3000 + 50
  // = 3050, and the third header keeps both while $VIEWCTR (4, -2) adds 100 and -50.
  const Case cases[] = {
      {"HEADER then EOF", concat(kHeader, kEof), plainHeader()},
      {"no HEADER section: no ORV header", concat(extentsInLtype, kEof), ""},
      {"EOF first, the rest unread",
       concat(kEof, {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10", "1", "20", "1"}), ""},
      {"every section, in any order, any number of times",
       concat(concat({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS",
                      "0", "ENDSEC"},
                     concat(extentsInLtype, kHeader)),
              {"0", "SECTION", "2", "TABLES", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0",
               "ENDSEC", "0", "EOF"}),
       plainHeader()},
      {"two HEADER sections: two headers, values kept",
       concat(concat(concat(kHeader, {"0", "SECTION", "2", "HEADER", "9", "$VIEWSIZE", "40", "2",
                                      "0", "ENDSEC"}),
                     secondHeader),
              kEof),
       plainHeader() + orvHeader("7,1,0", "0,50,0,0,3050,0,0,20,0,0,16384") +
           orvHeader("7,1,0", "100,50,-50,100,3050,-50,0,20,0,0,16384")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedText run = convertText(dxfText(c.lines));
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.outcome.result, 1);
    EXPECT_EQ(run.errorCode, ErrorCode::None);
    EXPECT_EQ(run.orv, c.orv);
    EXPECT_EQ(run.console, "");
  }
}

// The extent is 100, so the automatic case has factor 2500 / 100 = 25 and turns the centre (40,
// 20) into 1000 and 500 and the size 10 into 250. With -A 3 the quotient 100 / 0.05 = 2000 is
// within the limits, so 0.05 stays and gives 2, 1 and 0.5, which is cut to 0. The second number of
// line3 follows the table factor and not the zoom: -A 0 -Z 10 shows 1 / 0.005 = 200.
TEST(Driver, SettingsReachTheHeader) {
  struct Case {
    const char* what;
    int16_t areaCode;
    double zoom;
    bool unitsFlag;
    std::string line3;
    std::string line6;  // for $VIEWCTR (40, 20) and $VIEWSIZE 10
  };
  const Case cases[] = {
      {"automatic", 8, 0.0, false, "7,1,0", "1000,250,500,1000,3250,500"},
      {"feet and inch", 8, 0.0, true, "7,1,1", "1000,250,500,1000,3250,500"},
      {"-A 3", 3, 0.0, false, "3,20,0", "2,0,1,2,3000,1"},
      {"-Z 0.1", 8, 0.1, false, "7,1,0", "4,1,2,4,3001,2"},
      // 0.005f times 10 narrows to just below 0.05: 40 units give 1.99999988.
      {"-A 0 -Z 10", 0, 10.0, true, "0,200,1", "1,0,0,1,3000,0"},
  };
  // The view direction (0, 0, 1) yields the same last five numbers as a header without $VIEWDIR,
  // so one tail serves all cases.
  const std::string dxf = dxfText(concat(
      {"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10",
       "100", "20", "100", "9", "$VIEWCTR", "10", "40", "20", "20", "9", "$VIEWSIZE", "40", "10",
       "9", "$VIEWDIR", "10", "0", "20", "0", "30", "1", "0", "ENDSEC"},
      kEof));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.settings.areaCode = c.areaCode;
    setup.settings.zoom = c.zoom;
    setup.unitsFlag = c.unitsFlag;
    const ConvertedText run = convertText(dxf, setup);
    EXPECT_TRUE(run.outcome.completed);
    EXPECT_EQ(run.orv, orvHeader(c.line3, c.line6 + ",0,20,0,0,16384"));
  }
}

TEST(Driver, EscapeAndInterruptEndTheHeaderOnly) {
  // With the extents in a table and no HEADER section, no point that looks at the keyboard is
  // reached, and a waiting ESC changes nothing.
  const std::vector<std::string> extentsInLtype = {
      "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "9", "$EXTMIN", "10", "0",
      "20", "0", "9", "$EXTMAX", "10", "100", "20", "100", "0", "ENDTAB", "0", "ENDSEC"};
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    // Keys waiting from the start, read in this order. Keys other than 27 are passed over, so an
    // ESC behind a 'q' still stops the conversion.
    std::vector<int> keys;
    bool stopRequested;
    std::string diagnostic;  // empty: the conversion reaches EOF
    std::string orv;
  };
  const std::string esc = "tarnovex: in.dxf: the conversion was stopped with ESC";
  // The stopped cases expect no output at all, since the header is written only at the end of its
  // section.
  const Case cases[] = {
      {"ESC while the HEADER is read", concat(kHeader, kEof), {27}, false, esc, ""},
      {"another key first", concat(kHeader, kEof), {'q', 27}, false, esc, ""},
      {"Ctrl-C while the HEADER is read", concat(kHeader, kEof), {}, true,
       "tarnovex: in.dxf: the conversion was interrupted", ""},
      {"other keys only", concat(kHeader, kEof), {'a', 'b'}, false, "", plainHeader()},
      // The pre-scan and the TABLES section do not look at the keyboard.
      {"ESC while TABLES is read", concat(extentsInLtype, kEof), {27}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSetup setup;
    setup.keys = c.keys;
    setup.stopRequested = c.stopRequested;
    const ConvertedText run = convertText(dxfText(c.lines), setup);
    const bool completed = c.diagnostic.empty();
    EXPECT_EQ(run.outcome.completed, completed);
    // ESC and Ctrl-C store the same code; only the diagnostic tells them apart.
    EXPECT_EQ(run.errorCode, completed ? ErrorCode::None : ErrorCode::UserAbort);
    EXPECT_EQ(run.orv, c.orv);
    if (!completed) {
      EXPECT_EQ(diagnostic(run.outcome, "in.dxf"), c.diagnostic);
    }
  }
}

TEST(Driver, OutputFailingAfterAnyByteKeepsAPrefix) {
  // Two HEADER sections make two ORV headers, so the failing byte falls inside the first, between
  // them and inside the second.
  const std::string dxf = dxfText(concat(
      concat(kHeader, {"0", "SECTION", "2", "HEADER", "9", "$VIEWSIZE", "40", "2", "0", "ENDSEC"}),
      kEof));
  const ConvertedText whole = convertText(dxf);
  ASSERT_TRUE(whole.outcome.completed);
  ASSERT_EQ(whole.orv, plainHeader() + orvHeader("7,1,0", "0,50,0,0,3050,0,0,20,0,0,16384"));
  // The room stops one short of the full size, because an output that fits completely does not
  // fail.
  for (size_t room = 0; room < whole.orv.size(); ++room) {
    SCOPED_TRACE(room);
    RunSetup setup;
    setup.sinkLimit = room;
    const ConvertedText run = convertText(dxf, setup);
    // ASSERT ends the test at the first bad size; with EXPECT a single mistake would be reported
    // again for nearly every byte.
    ASSERT_FALSE(run.outcome.completed);
    ASSERT_EQ(run.errorCode, ErrorCode::OutputWriteFailed);
    ASSERT_EQ(run.orv, whole.orv.substr(0, room));
    ASSERT_EQ(diagnostic(run.outcome, "in.dxf"), "tarnovex: in.dxf: cannot write the ORV file: write error");
  }
}

TEST(Driver, EveryTruncatedInputFailsWithAPrefixOfTheOutput) {
  // The layer table behind the header lets the cuts also fall inside a table and its entry, after
  // output has been written.
  const std::string dxf = dxfText(concat(
      kHeader, {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER",
                "2", "WALLS", "62", "3", "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}));
  const ConvertedText whole = convertText(dxf);
  ASSERT_TRUE(whole.outcome.completed);
  // The longest cut lacks only the LF after "EOF" and must fail like the others. The code is the
  // same whether the text is empty, has lost its extents or just ends too soon.
  for (size_t size = 0; size < dxf.size(); ++size) {
    SCOPED_TRACE(size);
    const ConvertedText run = convertText(dxf.substr(0, size));
    ASSERT_FALSE(run.outcome.completed);
    ASSERT_EQ(run.errorCode, ErrorCode::InputReadFailed);
    // Tests for a prefix: compare takes as many bytes of the whole output as this run wrote.
    // Output longer than the whole would also differ, as the range is cut at the end of the whole.
    ASSERT_EQ(whole.orv.compare(0, run.orv.size(), run.orv), 0);
  }
}

}  // namespace
}  // namespace tarnovex::test
