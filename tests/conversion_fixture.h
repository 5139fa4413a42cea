#pragma once
// Helpers that run a conversion on DXF text in memory: the lines are joined
// with CR LF, so test sources stay LF-only while the input is byte-true.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/converter.h"
#include "dxf/byte_source.h"
#include "orv/output_sink.h"

namespace tarnovex::test {

// The lines joined with CR LF, each line ended by CR LF.
std::string dxfText(std::initializer_list<std::string_view> lines);
std::string dxfText(const std::vector<std::string>& lines);

// A console that records what is printed and can hold keys for the poll.
class RecordingConsole : public Console {
 public:
  void print(std::string_view text) override { printed.append(text); }
  int pollKey() override {
    if (keys.empty()) return -1;
    int key = keys.front();
    keys.erase(keys.begin());
    return key;
  }
  bool interrupted() override { return stopRequested; }
  std::string printed;
  std::vector<int> keys;
  bool stopRequested = false;  // as after Ctrl-C or SIGTERM
};

struct RunSetup {
  ConversionSettings settings;
  bool unitsFlag = false;
  bool traceFlag = false;
  bool modern = false;
  int64_t groupBudget = 0;
  size_t sinkLimit = SIZE_MAX;  // the output fails after this many bytes
  std::vector<int> keys;        // keys waiting on the console
  bool stopRequested = false;   // Ctrl-C or SIGTERM has arrived
  int16_t threads = 1;          // threads converting the ENTITIES section
  int64_t chunkBytes = 0;       // input bytes of one part (0: the default)
  bool passOverInstances = true;  // the measuring passes over instances inside its box
  bool passOverArcs = true;       // the measuring passes over arcs inside its box
  bool replayEntities = true;     // block entities restored from their kept readings
  bool passOverPolylines = true;  // the measuring passes over polyline pieces inside its box
  bool passOverLines = true;      // the measuring passes over lines inside its box
  bool passOverInstanceArcs = true;  // ... and arcs of instances inside its box
  bool passOverMarkers = true;    // -M passes over the markers before and after an entity's layer
};

struct ConvertedText {
  std::string orv;          // every byte written
  ConversionOutcome outcome;
  ErrorCode errorCode = ErrorCode::None;  // as stored in the run state
  std::string console;      // what was printed
};

ConvertedText convertText(const std::string& dxf, const RunSetup& setup = {});

// Area code 7 without zoom: with extents between 100 and 10000 the unit factor is 1.
RunSetup unitScale();

struct LayerDef {
  std::string name;
  int colour;
  std::string lineType = "CONTINUOUS";
  int flags = 0;
};
// The lines of a LAYER table holding these layers.
std::vector<std::string> layerTable(const std::vector<LayerDef>& layers);


// A fresh context reading `dxf` from memory and writing to a memory sink that
// fails after `sinkLimit` bytes, for tests of one reader or writer.
struct TextContext {
  explicit TextContext(std::string dxf, size_t sinkLimit = SIZE_MAX);
  MemorySource source;
  MemorySink sink;
  RecordingConsole console;
  ConversionContext ctx;
};
std::unique_ptr<TextContext> contextOn(std::string dxf, size_t sinkLimit = SIZE_MAX);

// Runs `step` and returns the report of the fatal error that ended it, or
// nothing when it returned normally.
std::optional<FailureReport> fatalReport(const std::function<void()>& step);

// The whole ORV header with the given texts of line 3 (scale and units) and
// line 6 (view and eye point), without their CR LF.
std::string orvHeader(std::string_view line3, std::string_view line6);

// A drawing with the extents (0, 0)-(extent, extent) in its HEADER section,
// then the TABLES, BLOCKS and ENTITIES sections that have lines, then EOF.
// With area code 7 (unitScale()) and the default extent the unit factor is 1.
std::vector<std::string> drawingLines(const std::vector<std::string>& entities,
                                      const std::vector<std::string>& tables = {},
                                      const std::vector<std::string>& blocks = {},
                                      double extent = 2500.0);

// The bytes the header section writes, so that record tests can skip them.
size_t orvHeaderSize(const std::string& orv);

// What a conversion that stopped early wrote is what the whole conversion
// wrote up to there, except that its last record may still be an open
// chain's (ChainContinue, high attribute byte 04) which the whole conversion
// closed later with the end mark (06).
testing::AssertionResult isPrefixOf(const std::string& part, const std::string& whole);

// The bytes of a file of the source tree (an example drawing).
std::string fileText(const std::string& path);

// Converts `dxf` (-M) cut after every line between its ENTITIES and OBJECTS
// sections: each cut must fail as an input that ends early and must have
// written exactly what the whole drawing writes up to there.
void expectEveryEntityLineCutWritesAPrefix(const std::string& dxf);

// The 8-byte records after the header (the header is found by its last
// word-table byte sequence), each as 4 signed words.
struct Record {
  int16_t x, height, y;
  uint16_t attribute;
  bool operator==(const Record&) const = default;
};
std::vector<Record> records(const std::string& orv, size_t headerSize);

// Converts a drawing (unit factor 1, the layers given, layer "0" colour 7 by
// default) and returns the records after the ORV header.
std::vector<Record> entityRecords(const std::vector<std::string>& entities,
                                  const std::vector<LayerDef>& layers = {{"0", 7}},
                                  const std::vector<std::string>& blocks = {},
                                  RunSetup setup = unitScale());

}  // namespace tarnovex::test

namespace tarnovex::test {

// A fresh context on an empty input and a memory sink, for calling the
// writers directly. The unit factor is 1 and circles have 24 segments.
struct ContextHarness {
  MemorySource source{""};
  MemorySink sink;
  RecordingConsole console;
  std::unique_ptr<ConversionContext> ctx =
      std::make_unique<ConversionContext>(source, sink, console);
  ContextHarness() { ctx->scale.unitFactor = 1.0f; }
  std::vector<Record> written() const { return records(sink.bytes(), 0); }
};

// A record as the file holds it: x, height, y and the attribute word parts.
inline Record rec(int16_t x, int16_t height, int16_t y, int kindCode, int style, int colourCode) {
  return Record{x, height, y, static_cast<uint16_t>(kindCode * 256 + style * 16 + colourCode)};
}

}  // namespace tarnovex::test
