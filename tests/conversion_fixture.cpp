/*
 * Builds DXF text in memory, converts it and takes the output apart again, so that tests can
 * compare records instead of files. entityRecords runs the whole path: layerTable and drawingLines
 * produce lines, dxfText joins them, convertText runs the converter on a memory source, sink and
 * console, and records decodes the bytes behind the header that orvHeaderSize finds. Each run gets
 * its own context, source and sink. The output of a failed run is returned too, which the prefix
 * checks rely on.
 */
#include "tests/conversion_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tarnovex::test {

std::string dxfText(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

std::string dxfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

// The fields of setup go to four places: the sink, the console, ctx->run and, for the settings,
// convert itself. A new RunSetup field has no effect until it is passed on here. The source, sink
// and console are declared before ctx, so they are destroyed after it.
ConvertedText convertText(const std::string& dxf, const RunSetup& setup) {
  MemorySource source(dxf);
  MemorySink sink(setup.sinkLimit);
  RecordingConsole console;
  console.keys = setup.keys;
  console.stopRequested = setup.stopRequested;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.unitsFlag = setup.unitsFlag;
  ctx->run.traceFlag = setup.traceFlag;
  ctx->run.modern = setup.modern;
  ctx->run.groupBudget = setup.groupBudget;
  ctx->run.threads = setup.threads;
  ctx->run.chunkBytes = setup.chunkBytes;
  ctx->run.passOverInstances = setup.passOverInstances;
  ctx->run.passOverArcs = setup.passOverArcs;
  ctx->run.replayEntities = setup.replayEntities;
  ctx->run.passOverPolylines = setup.passOverPolylines;
  ctx->run.passOverLines = setup.passOverLines;
  ctx->run.passOverInstanceArcs = setup.passOverInstanceArcs;
  ctx->run.passOverMarkers = setup.passOverMarkers;
  ConvertedText result;
  result.outcome = convert(*ctx, setup.settings);
  result.errorCode = ctx->run.errorCode;
  result.orv = sink.bytes();
  result.console = console.printed;
  return result;
}

std::vector<std::string> drawingLines(const std::vector<std::string>& entities,
                                      const std::vector<std::string>& tables,
                                      const std::vector<std::string>& blocks, double extent) {
  char number[64];
  std::snprintf(number, sizeof number, "%.6f", extent);
  std::vector<std::string> lines = {"0",  "SECTION", "2",  "HEADER", "9", "$EXTMIN", "10", "0",
                                    "20", "0",       "9",  "$EXTMAX", "10", number,   "20", number,
                                    "0",  "ENDSEC"};
  auto section = [&](const char* name, const std::vector<std::string>& body) {
    // An empty body leaves the section out entirely, rather than writing an empty one.
    if (body.empty()) return;
    lines.insert(lines.end(), {"0", "SECTION", "2", name});
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"0", "ENDSEC"});
  };
  section("TABLES", tables);
  section("BLOCKS", blocks);
  section("ENTITIES", entities);
  lines.insert(lines.end(), {"0", "EOF"});
  return lines;
}

RunSetup unitScale() {
  RunSetup setup;
  setup.settings.areaCode = 7;
  return setup;
}

std::vector<std::string> layerTable(const std::vector<LayerDef>& layers) {
  std::vector<std::string> lines = {"0", "TABLE", "2", "LAYER", "70", std::to_string(layers.size())};
  for (const LayerDef& l : layers) {
    lines.insert(lines.end(), {"0", "LAYER", "2", l.name, "70", std::to_string(l.flags), "62",
                               std::to_string(l.colour), "6", l.lineType});
  }
  lines.insert(lines.end(), {"0", "ENDTAB"});
  return lines;
}

std::vector<Record> entityRecords(const std::vector<std::string>& entities,
                                  const std::vector<LayerDef>& layers,
                                  const std::vector<std::string>& blocks, RunSetup setup) {
  const ConvertedText run =
      convertText(dxfText(drawingLines(entities, layerTable(layers), blocks)), setup);
  // ASSERT cannot be used here, as it needs a function returning void. After a failure the records
  // written so far are still returned.
  EXPECT_TRUE(run.outcome.completed) << run.outcome.failure.cause;
  return records(run.orv, orvHeaderSize(run.orv));
}

TextContext::TextContext(std::string dxf, size_t sinkLimit)
    : source(std::move(dxf)), sink(sinkLimit), ctx(source, sink, console) {}

// Returned by pointer so that source, sink and console stay at the addresses ctx was built with.
std::unique_ptr<TextContext> contextOn(std::string dxf, size_t sinkLimit) {
  return std::make_unique<TextContext>(std::move(dxf), sinkLimit);
}

// Only a ConversionError is caught; other exceptions go on to the caller. The report is returned
// by value, so it outlives the error.
std::optional<FailureReport> fatalReport(const std::function<void()>& step) {
  try {
    step();
  } catch (const ConversionError& error) {
    return error.report();
  }
  return std::nullopt;
}

std::string orvHeader(std::string_view line3, std::string_view line6) {
  static const char* const fixedLines[] = {
      "0,0,0",    "0,0,0,1100", "100,100,100,1", "0,0,0,0,0,0,0,0,0", "1",        "0,0,5",
      "0,83,73",  "0,0,5",      "45,81,61",      "0,81,61",           "75,81,61", "15,81,61",
      "0,84,84",  "16,84,84",   "28,84,84",      "49,84,84",          "56,84,84", "70,84,84",
      "0,0,84",   "60,84,84",   "45,24,84",      "11,16,28",          "0",        "0,0,0",
      "0,0,0,0",  "0,0",        "0",             "0,0",               "0,0",      "0,0,0",
      "0,0",      "0,0,0",      "0",             "0",                 "0"};
  std::string orv = "ORVA_V1.0_(C)_Tallisen.Corp. 3D\x1A\r\n\r\n";
  orv.append(line3).append("\r\n128\r\n1,13392,6696,6696\r\n");
  orv.append(line6).append("\r\n");
  for (const char* line : fixedLines) orv.append(line).append("\r\n");
  // The explicit length is needed because the first byte is zero and would end a C string at once.
  for (int i = 0; i < 60; ++i) orv.append("\x00\x80", 2);
  return orv;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void expectEveryEntityLineCutWritesAPrefix(const std::string& dxf) {
  RunSetup modern;
  modern.modern = true;
  const ConvertedText whole = convertText(dxf, modern);
  ASSERT_TRUE(whole.outcome.completed);
  // The section names are searched between bare LFs, so a text with CR LF stops at the check
  // below. Without an OBJECTS section the upper bound is npos and the cuts run on to the last line
  // end.
  const size_t from = dxf.find("\nENTITIES\n");
  const size_t to = dxf.find("\nOBJECTS\n");
  ASSERT_NE(from, std::string::npos);
  for (size_t cut = dxf.find('\n', from + 1); cut < to; cut = dxf.find('\n', cut + 1)) {
    SCOPED_TRACE(cut);
    const ConvertedText part = convertText(dxf.substr(0, cut + 1), modern);
    ASSERT_FALSE(part.outcome.completed);
    ASSERT_EQ(part.errorCode, ErrorCode::InputReadFailed);
    ASSERT_EQ(part.orv, whole.orv.substr(0, part.orv.size()));
  }
}

testing::AssertionResult isPrefixOf(const std::string& part, const std::string& whole) {
  if (part.size() > whole.size()) {
    return testing::AssertionFailure() << part.size() << " bytes, the whole output has "
                                       << whole.size();
  }
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == whole[i]) continue;
    // The last byte of a record is the high byte of its attribute. A 4 in place of a 6 is
    // therefore accepted at the final byte only; the same difference earlier is a failure.
    if (i + 1 == part.size() && part[i] == 4 && whole[i] == 6) continue;
    return testing::AssertionFailure() << "byte " << i << " of " << part.size() << " differs";
  }
  return testing::AssertionSuccess();
}

size_t orvHeaderSize(const std::string& orv) {
  // The header ends with 60 words of 00 80 after the CR LF of its last line.
  const std::string table = [] {
    std::string t;
    for (int i = 0; i < 60; ++i) t += std::string("\x00\x80", 2);
    return t;
  }();
  const size_t at = orv.find("\r\n" + table);
  return at == std::string::npos ? 0 : at + 2 + table.size();
}

std::vector<Record> records(const std::string& orv, size_t headerSize) {
  std::vector<Record> out;
  auto word = [&](size_t at) {
    // Where char is signed, a low byte such as 0x80 would be sign-extended without the casts and
    // fill the high half with ones. The low byte comes first: bytes 18 FC give 0xFC18, which as a
    // signed word is -1000.
    return static_cast<uint16_t>(static_cast<unsigned char>(orv[at]) |
                                 (static_cast<unsigned char>(orv[at + 1]) << 8));
  };
  // A tail shorter than eight bytes is dropped, as an output cut by the sink limit can leave one.
  for (size_t at = headerSize; at + 8 <= orv.size(); at += 8) {
    out.push_back(Record{static_cast<int16_t>(word(at)), static_cast<int16_t>(word(at + 2)),
                         static_cast<int16_t>(word(at + 4)), word(at + 6)});
  }
  return out;
}

}  // namespace tarnovex::test
