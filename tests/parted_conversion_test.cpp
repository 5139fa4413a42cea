// A large ENTITIES section converted in parts on several threads writes what
// one thread writes: the same bytes, the same outcome, the same diagnostic.
// The parts are made tiny here, so that a small drawing is cut hundreds of
// times, at every kind of entity, and both ways of going on at a cut are
// taken (the part ahead taken as it is, or converted again).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dxf/byte_source.h"
#include "dxf/entity_start.h"
#include "orv/chunk_sink.h"
#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

// A seeded drawing of every kind of entity the converter draws: chains of
// lines, circles, arcs, traces, solids, points, polylines with bulges and
// widths, nested and arrayed blocks, entities on a layer that is off or not
// defined, entities the converter passes over, and entities that leave groups
// out and so take what the entity before them left.
class DrawingMaker {
 public:
  explicit DrawingMaker(uint32_t seed) : random_(seed) {}

  // With `arrays`, as many INSERTs of hundreds of instances stand among the
  // entities.
  std::string make(int entityCount, int arrays = 0) {
    std::vector<std::string> blocks;
    block(blocks, "B1", 3);
    block(blocks, "B2", 2, "B1");
    block(blocks, "B3", 4);
    std::vector<std::string> entities;
    for (int i = 0; i < entityCount; ++i) {
      entity(entities, false);
      if (arrays > 0 && below(entityCount) < arrays) largeArray(entities);
    }
    const std::vector<LayerDef> layers = {
        {"0", 7}, {"WALLS", 1, "DASHED"}, {"DOORS", 3, "HIDDEN"}, {"OFF", -4}};
    return dxfText(drawingLines(entities, layerTable(layers), blocks));
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  std::string number(int low, int high) {
    return std::to_string(low + below(high - low)) + "." + std::to_string(below(1000));
  }
  std::string coordinate() { return number(250, 2250); }
  void add(std::vector<std::string>& out, std::initializer_list<std::string> lines) {
    out.insert(out.end(), lines);
  }

  void block(std::vector<std::string>& out, const std::string& name, int entities,
             const std::string& inner = "") {
    add(out, {"0", "BLOCK", "8", "0", "2", name, "70", "0", "10", number(0, 50), "20",
              number(0, 50)});
    for (int i = 0; i < entities; ++i) entity(out, true);
    if (!inner.empty()) {
      add(out, {"0", "INSERT", "8", "0", "2", inner, "10", number(0, 100), "20", number(0, 100),
                "50", number(0, 90)});
    }
    add(out, {"0", "ENDBLK", "8", "0"});
  }

  void common(std::vector<std::string>& out, bool inBlock) {
    static const char* const layers[] = {"0", "WALLS", "DOORS", "OFF", "NOWHERE"};
    const int layer = below(20);
    add(out, {"8", layers[layer < 10 ? 0 : layer < 15 ? 1 : layer < 18 ? 2 : layer < 19 ? 3 : 4]});
    if (below(4) == 0) {
      static const char* const colours[] = {"1", "2", "5", "0", "256"};
      add(out, {"62", colours[below(inBlock ? 5 : 3)]});
    }
    if (below(6) == 0) add(out, {"6", below(2) == 0 ? "DASHED" : "BYBLOCK"});
    if (below(8) == 0) add(out, {"38", number(0, 30)});
    if (below(8) == 0) add(out, {"39", number(0, 40)});
  }

  std::string x(bool inBlock) { return inBlock ? number(0, 200) : coordinate(); }

  void largeArray(std::vector<std::string>& out) {
    static const char* const names[] = {"B1", "B2", "B3"};
    add(out, {"0", "INSERT"});
    common(out, false);
    add(out, {"2", names[below(3)], "10", number(-500, 500), "20", number(-500, 500), "70",
              std::to_string(10 + below(16)), "71", std::to_string(15 + below(16)), "44",
              number(-60, 60), "45", number(-60, 60)});
    if (below(2) == 0) add(out, {"50", number(0, 360), "41", number(0, 2)});
  }

  void entity(std::vector<std::string>& out, bool inBlock) {
    switch (below(inBlock ? 9 : 11)) {
      case 0: {  // a chain of lines, sometimes broken, sometimes leaving out its end
        std::string px = x(inBlock), py = x(inBlock);
        for (int n = 1 + below(5); n > 0; --n) {
          add(out, {"0", "LINE"});
          common(out, inBlock);
          const std::string qx = x(inBlock), qy = x(inBlock);
          add(out, {"10", below(5) == 0 ? x(inBlock) : px, "20", py});
          if (below(10) != 0) add(out, {"11", qx, "21", qy});
          px = qx;
          py = qy;
        }
        break;
      }
      case 1:
        add(out, {"0", "CIRCLE"});
        common(out, inBlock);
        add(out, {"10", x(inBlock), "20", x(inBlock)});
        if (below(6) != 0) add(out, {"40", number(1, 120)});
        break;
      case 2:
        add(out, {"0", "ARC"});
        common(out, inBlock);
        add(out, {"10", x(inBlock), "20", x(inBlock), "40", number(1, 90)});
        if (below(5) != 0) add(out, {"50", number(0, 360)});
        add(out, {"51", number(0, 360)});
        break;
      case 3:
      case 4:
        add(out, {"0", below(2) == 0 ? "TRACE" : "SOLID"});
        common(out, inBlock);
        add(out, {"10", x(inBlock), "20", x(inBlock), "11", x(inBlock), "21", x(inBlock)});
        if (below(4) != 0) add(out, {"12", x(inBlock), "22", x(inBlock)});
        add(out, {"13", x(inBlock), "23", x(inBlock)});
        break;
      case 5:
        add(out, {"0", "POINT"});
        common(out, inBlock);
        add(out, {"10", x(inBlock), "20", x(inBlock)});
        break;
      case 6:
      case 7: {
        add(out, {"0", "POLYLINE"});
        common(out, inBlock);
        add(out, {"66", "1", "70", below(2) == 0 ? "1" : "0"});
        if (below(3) == 0) add(out, {"40", number(0, 20), "41", number(0, 20)});
        for (int n = 2 + below(6); n > 0; --n) {
          add(out, {"0", "VERTEX", "8", "0", "10", x(inBlock), "20", x(inBlock)});
          if (below(3) == 0) add(out, {"42", below(2) == 0 ? "0.5" : "-1.2"});
          if (below(4) == 0) add(out, {"40", number(0, 15), "41", number(0, 15)});
        }
        add(out, {"0", "SEQEND", "8", "0"});
        break;
      }
      case 8:
        add(out, {"0", "TEXT"});
        common(out, inBlock);
        add(out, {"10", x(inBlock), "20", x(inBlock), "40", "2.5", "1", "NOTE"});
        break;
      default: {  // an INSERT, sometimes an array, sometimes scaled and turned
        static const char* const names[] = {"B1", "B2", "B3", "MISSING"};
        add(out, {"0", "INSERT"});
        common(out, inBlock);
        add(out, {"2", names[below(4)], "10", coordinate(), "20", coordinate()});
        if (below(3) == 0) add(out, {"41", number(0, 3), "42", number(0, 3)});
        if (below(3) == 0) add(out, {"50", number(0, 360)});
        if (below(4) == 0) {
          add(out, {"70", std::to_string(1 + below(3)), "71", std::to_string(1 + below(3)), "44",
                    number(10, 300), "45", number(10, 300)});
        }
        break;
      }
    }
  }

  std::mt19937 random_;
};

ConvertedText inParts(const std::string& dxf, RunSetup setup, int16_t threads, int64_t chunk) {
  setup.threads = threads;
  setup.chunkBytes = chunk;
  return convertText(dxf, setup);
}

void expectAlike(const ConvertedText& one, const ConvertedText& parts) {
  EXPECT_EQ(parts.orv.size(), one.orv.size());
  EXPECT_TRUE(parts.orv == one.orv) << "the bytes differ";
  EXPECT_EQ(parts.outcome.completed, one.outcome.completed);
  EXPECT_EQ(parts.outcome.result, one.outcome.result);
  EXPECT_EQ(parts.outcome.failure.code, one.outcome.failure.code);
  EXPECT_EQ(parts.outcome.failure.cause, one.outcome.failure.cause);
  EXPECT_EQ(parts.outcome.failure.position, one.outcome.failure.position);
  EXPECT_EQ(parts.outcome.failureLine, one.outcome.failureLine);
  EXPECT_EQ(parts.errorCode, one.errorCode);
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(PartedConversion, WritesWhatOneThreadWrites) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    const std::string dxf = DrawingMaker(seed).make(1000);
    const ConvertedText one = convertText(dxf, unitScale());
    ASSERT_TRUE(one.outcome.completed) << one.outcome.failure.cause;
    for (const int64_t chunk : {97, 400, 1500, 8000}) {
      for (const int16_t threads : {int16_t{2}, int16_t{4}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", parts of " + std::to_string(chunk) +
                     " bytes, " + std::to_string(threads) + " threads");
        expectAlike(one, inParts(dxf, unitScale(), threads, chunk));
      }
    }
  }
}

// The instances of a large top-level array are converted in parts too.
TEST(PartedConversion, LargeArraysWriteWhatOneThreadWrites) {
  for (const uint32_t seed : {8u, 9u}) {
    const std::string dxf = DrawingMaker(seed).make(40, 3);
    const ConvertedText one = convertText(dxf, unitScale());
    ASSERT_TRUE(one.outcome.completed) << one.outcome.failure.cause;
    for (const int16_t threads : {int16_t{2}, int16_t{3}, int16_t{6}}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(threads) + " threads");
      // Parts of the section larger than the drawing: only the arrays go in
      // parts, which they do from 2 * 4000 / 16 groups on.
      expectAlike(one, inParts(dxf, unitScale(), threads, int64_t{4000}));
      RunSetup failing = unitScale();
      failing.sinkLimit = one.orv.size() / 2;
      expectAlike(convertText(dxf, failing), inParts(dxf, failing, threads, int64_t{4000}));
    }
  }
}

TEST(PartedConversion, ExamplesConvertAlike) {
  const std::string house = fileText(std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf");
  const std::string bracket =
      fileText(std::string(TARNOVEX_SOURCE_DIR) + "/examples/bracket-r2000.dxf");
  // Hatches and splines read their entity twice: the parts ahead find the
  // state they leave as one thread does.
  const std::string garden =
      fileText(std::string(TARNOVEX_SOURCE_DIR) + "/examples/garden-r2000.dxf");
  // Geometry in space: meshes keep their vertices while their entity is read.
  const std::string pavilion =
      fileText(std::string(TARNOVEX_SOURCE_DIR) + "/examples/pavilion-r2000.dxf");
  RunSetup modern;
  modern.modern = true;
  for (const int64_t chunk : {64, 300, 1000}) {
    SCOPED_TRACE("parts of " + std::to_string(chunk) + " bytes");
    expectAlike(convertText(house), inParts(house, {}, 3, chunk));
    expectAlike(convertText(bracket, modern), inParts(bracket, modern, 3, chunk));
    expectAlike(convertText(garden, modern), inParts(garden, modern, 3, chunk));
    expectAlike(convertText(pavilion, modern), inParts(pavilion, modern, 3, chunk));
  }
}

// A seeded drawing of geometry in space (-M): 3D faces, sloped lines, 3D
// polylines, polyface meshes, MESH entities and circles on tilted planes,
// also in blocks, the z groups left out now and then.
std::string spatialDrawing(uint32_t seed, int count) {
  std::mt19937 random(seed);
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  const auto coordinate = [&below] { return std::to_string(100 + below(2000)) + "." + std::to_string(below(10)); };
  const auto height = [&below] { return std::to_string(below(400) - 100) + ".5"; };
  std::vector<std::string> out;
  const auto add = [&out](std::initializer_list<std::string> groups) { out.insert(out.end(), groups); };
  const auto point = [&](int i, bool z) {
    add({std::to_string(10 + i), coordinate(), std::to_string(20 + i), coordinate()});
    if (z) add({std::to_string(30 + i), height()});
  };
  const auto entity = [&](std::vector<std::string>& into, bool inBlock) {
    std::vector<std::string> saved;
    saved.swap(out);
    switch (below(6)) {
      case 0:
        add({"0", "3DFACE", "8", "0"});
        for (int i = 0; i < 4; ++i) point(i, below(4) != 0);
        if (below(2) == 0) add({"70", std::to_string(below(16))});
        break;
      case 1:
        add({"0", "LINE", "8", "0"});
        point(0, true);
        point(1, below(3) != 0);
        if (below(3) == 0) add({"39", "12.0"});
        break;
      case 2: {
        add({"0", "POLYLINE", "8", "0", "66", "1", "70", below(2) == 0 ? "8" : "9"});
        const int n = 2 + below(5);
        for (int i = 0; i < n; ++i) {
          add({"0", "VERTEX", "8", "0", "70", "32"});
          point(0, true);
        }
        add({"0", "SEQEND", "8", "0"});
        break;
      }
      case 3: {
        add({"0", "POLYLINE", "8", "0", "66", "1", "70", "64", "71", "4", "72", "2"});
        for (int i = 0; i < 4; ++i) {
          add({"0", "VERTEX", "8", "0", "70", "192"});
          point(0, true);
        }
        add({"0", "VERTEX", "8", "0", "70", "128", "71", "1", "72", "2", "73", "-3"});
        add({"0", "VERTEX", "8", "0", "70", "128", "71", "3", "72", "4", "73", "1"});
        add({"0", "SEQEND", "8", "0"});
        break;
      }
      case 4:
        add({"0", "MESH", "8", "0", "91", "0", "92", "4"});
        for (int i = 0; i < 4; ++i) point(0, true);
        add({"93", "8", "90", "3", "90", "0", "90", "1", "90", "2", "90", "3", "90", "0", "90", "2",
             "90", "3", "94", "0"});
        break;
      default:
        if (inBlock || below(2) == 0) {
          add({"0", "CIRCLE", "8", "0", "40", "30.0", "210", "0.6", "220", "0.0", "230", "0.8"});
          point(0, below(2) == 0);
        } else {
          add({"0", "INSERT", "8", "0", "2", "S"});
          point(0, true);
          add({"43", "1.5"});
        }
        break;
    }
    into.insert(into.end(), out.begin(), out.end());
    out.swap(saved);
  };
  std::vector<std::string> block = {"0", "BLOCK", "8", "0", "2", "S", "70", "0", "10", "0", "20", "0", "30", "5"};
  for (int i = 0; i < 6; ++i) entity(block, true);
  block.insert(block.end(), {"0", "ENDBLK", "8", "0"});
  std::vector<std::string> entities;
  for (int i = 0; i < count; ++i) entity(entities, false);
  return dxfText(drawingLines(entities, layerTable({{"0", 7}}), block));
}

TEST(PartedConversion, GeometryInSpaceWritesWhatOneThreadWrites) {
  RunSetup modern = unitScale();
  modern.modern = true;
  for (const uint32_t seed : {11u, 12u}) {
    const std::string dxf = spatialDrawing(seed, 600);
    const ConvertedText one = convertText(dxf, modern);
    ASSERT_TRUE(one.outcome.completed) << one.outcome.failure.cause;
    ASSERT_GT(one.orv.size(), 20000u);
    for (const int64_t chunk : {97, 1500}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", parts of " + std::to_string(chunk) + " bytes");
      expectAlike(one, inParts(dxf, modern, 3, chunk));
    }
  }
}

// An input that ends anywhere in the section, inside a line or between
// groups, fails at the same line with the same bytes written before.
TEST(PartedConversion, CutInputsFailAlike) {
  const std::string dxf = DrawingMaker(4).make(300);
  const size_t entities = dxf.find("ENTITIES");
  std::mt19937 random(4);
  for (int i = 0; i < 40; ++i) {
    const size_t cut = entities + random() % (dxf.size() - entities);
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string part = dxf.substr(0, cut);
    expectAlike(convertText(part, unitScale()), inParts(part, unitScale(), 3, 200));
  }
}

// A fault in the middle of the section ends the conversion where it ends
// with one thread: a group that cannot begin an entity, a block's end, the
// end of the file, a section.
TEST(PartedConversion, FaultsInTheSectionEndItAlike) {
  const std::string dxf = DrawingMaker(5).make(300);
  const size_t entities = dxf.find("ENTITIES");
  const char* const faults[] = {"5\r\nABC\r\n", "0\r\nENDBLK\r\n", "0\r\nEOF\r\n",
                                "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nTABLES\r\n",
                                "999\r\nremark\r\n"};
  std::mt19937 random(5);
  for (const char* fault : faults) {
    for (int i = 0; i < 6; ++i) {
      // Before a group 0, so that the fault stands where an entity would.
      size_t at = dxf.find("\r\n0\r\n", entities + random() % (dxf.size() - entities - 40));
      ASSERT_NE(at, std::string::npos);
      const std::string faulty = dxf.substr(0, at + 2) + fault + dxf.substr(at + 2);
      SCOPED_TRACE(std::string("fault ") + quoted(fault) + " at " + std::to_string(at));
      expectAlike(convertText(faulty, unitScale()), inParts(faulty, unitScale(), 3, 250));
    }
  }
}

TEST(PartedConversion, FailingOutputFailsAlike) {
  const std::string dxf = DrawingMaker(6).make(300);
  const size_t whole = convertText(dxf, unitScale()).orv.size();
  for (size_t limit = 2000; limit < whole; limit += whole / 9) {
    SCOPED_TRACE("the output fails after " + std::to_string(limit) + " bytes");
    RunSetup setup = unitScale();
    setup.sinkLimit = limit;
    expectAlike(convertText(dxf, setup), inParts(dxf, setup, 3, 300));
  }
}

// A console on which ESC (or Ctrl-C) arrives at the n-th look.
class LateStopConsole : public Console {
 public:
  LateStopConsole(bool escape, int at) : escape_(escape), at_(at) {}
  void print(std::string_view) override {}
  int pollKey() override { return escape_ && ++looks_ == at_ ? 27 : -1; }
  bool interrupted() override { return !escape_ && ++looks_ >= at_; }

 private:
  bool escape_;
  int at_;
  int looks_ = 0;
};

// ESC or Ctrl-C during the conversion in parts ends it as with one thread,
// with whole records written up to a place where one thread could have
// stopped: a prefix of the whole output.
TEST(PartedConversion, StopRequestsEndItWithAPrefix) {
  const std::string dxf = DrawingMaker(7).make(3000);
  const ConvertedText whole = convertText(dxf, unitScale());
  const size_t header = orvHeaderSize(whole.orv);
  for (const bool escape : {true, false}) {
    for (const int at : escape ? std::vector<int>{1, 3, 6} : std::vector<int>{1, 30, 60}) {
      SCOPED_TRACE(std::string(escape ? "ESC" : "Ctrl-C") + " at look " + std::to_string(at));
      MemorySource source(dxf);
      MemorySink sink;
      LateStopConsole console(escape, at);
      auto ctx = std::make_unique<ConversionContext>(source, sink, console);
      ctx->run.threads = 3;
      ctx->run.chunkBytes = 500;
      ConversionSettings settings;
      settings.areaCode = 7;
      const ConversionOutcome outcome = convert(*ctx, settings);
      if (outcome.completed) continue;  // the conversion was done before the stop came
      EXPECT_EQ(ctx->run.errorCode, ErrorCode::UserAbort);
      EXPECT_EQ(outcome.failure.cause, escape ? "the conversion was stopped with ESC"
                                              : "the conversion was interrupted");
      // A stop in the HEADER section comes before the ORV header is written.
      if (sink.bytes().size() > header) {
        EXPECT_EQ((sink.bytes().size() - header) % 8, 0u);
      }
      EXPECT_EQ(whole.orv.compare(0, sink.bytes().size(), sink.bytes()), 0);
    }
  }
}

// The program converts a drawing of a few megabytes in parts of its default
// size: the ORV file is the same on one thread, on four and on the machine's.
TEST(PartedConversion, TheProgramWritesTheSameFileOnAnyNumberOfThreads) {
  ScratchDir dir;
  const std::string dxf = dir.file("large.dxf");
  {
    std::ofstream out(dxf, std::ios::binary);
    out << DrawingMaker(10).make(16000, 4);
  }
  ASSERT_GT(std::filesystem::file_size(dxf), 2u * 512 * 1024);
  std::vector<std::string> files;
  for (const char* threads : {"1", "4", ""}) {
    const ScopedEnvironment threadCount("TARNOVEX_THREADS", *threads != 0 ? threads : nullptr);
    const std::string orv = dir.file(std::string("large-") + threads + ".orv");
    const ProcessResult result = runTarnovex({dxf, orv, "-A7"});
    EXPECT_EQ(result.status, 0) << result.err;
    files.push_back(fileText(orv));
  }
  ASSERT_GT(files[0].size(), 100000u);
  EXPECT_TRUE(files[1] == files[0]);
  EXPECT_TRUE(files[2] == files[0]);
}

// While the parts ahead keep all they may together, a part ahead waits; it
// goes on once the bytes of another leave (that part is written or dropped).
TEST(ChunkSink, WaitsWhileThePartsAheadKeepAllTheyMay) {
  ChunkSignals signals(ChunkSink::kBlockSize);
  const std::string block(ChunkSink::kBlockSize, 'x');
  ChunkSink first(signals, SIZE_MAX);
  first.write(block.data(), block.size());
  first.write("y", 1);  // its full block now counts among the bytes kept ahead
  ChunkSink second(signals, SIZE_MAX);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    second.write(block.data(), block.size());
    second.write("z", 1);  // waits for room
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  {
    std::lock_guard<std::mutex> hold(signals.lock);
    EXPECT_TRUE(first.makeNext());
  }
  writer.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(second.gaveUp());
}

TEST(EntityStart, FindsACodeLineZeroBeforeAName) {
  struct Case {
    const char* text;
    int64_t from;
    int64_t expected;
  };
  const Case cases[] = {
      {"  8\r\n0\r\n  0\r\nLINE\r\n", 1, 8},    // the value "0" of group 8 is passed over
      {"  8\r\n0\r\n 10\r\n1.0\r\n", 1, -1},    // no name after any "0"
      {"x\r\n0\r\nCIRCLE\r\n", 1, 3},           // codes written without spaces
      {"x\n  0\nARC\n", 1, 2},                  // LF line ends
      {"  0\r\nLINE\r\n  0\r\nARC\r\n", 1, 11},  // the first line begins before `from`
      {"x\r\n0 \r\n  POINT\r\n", 1, 3},         // spaces around the code and the name
      {"x\r\n0\r\nline\r\n", 1, -1},            // a name in lower case is not one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quoted(c.text));
    MemorySource source(c.text);
    const auto size = static_cast<int64_t>(std::string_view(c.text).size());
    EXPECT_EQ(findEntityStart(source, c.from, size), c.expected);
  }
}

TEST(ChunkSink, KeepsAByteToReplaceBeforeItsStartAndGivesUpPastItsLimit) {
  ChunkSignals signals(SIZE_MAX);
  MemorySink out;
  out.write("abc", 3);
  {
    ChunkSink sink(signals, SIZE_MAX);
    EXPECT_TRUE(sink.rewriteLast(6));  // the part ends a chain the part before left open
    sink.write("de", 2);
    EXPECT_TRUE(sink.rewriteLast('E'));
    ASSERT_TRUE(sink.moveInto(out, true));
    EXPECT_EQ(out.bytes(), std::string("ab\x06" "dE"));
  }
  // Ahead of the part being written, a sink gives up when its blocks pass the
  // limit; the same sink made the next one keeps every byte.
  const std::string block(ChunkSink::kBlockSize, 'x');
  ChunkSink ahead(signals, ChunkSink::kBlockSize);
  EXPECT_EQ(ahead.write(block.data(), block.size()), block.size());
  EXPECT_EQ(ahead.write(block.data(), block.size()), block.size());
  EXPECT_EQ(ahead.write("y", 1), 0u);
  EXPECT_TRUE(ahead.gaveUp());
  ChunkSink next(signals, 4 * ChunkSink::kBlockSize);
  {
    std::lock_guard<std::mutex> hold(signals.lock);
    EXPECT_TRUE(next.makeNext());
  }
  MemorySink all;
  for (int i = 0; i < 3; ++i) next.write(block.data(), block.size());
  next.write("z", 1);
  ASSERT_TRUE(next.moveInto(all, true));
  EXPECT_EQ(all.bytes(), block + block + block + "z");
}

// Records appended straight into the room a sink lends land, count and give
// up exactly as the same bytes written: across block ends, with bytes
// replaced and moved out between them, past the limit of a part ahead and
// once the part is next.
TEST(ChunkSink, AppendedRecordsGoWhereWrittenOnesGo) {
  enum class Step { Bytes, Replace, MoveFull, MakeNext };
  struct Case {
    const char* name;
    bool held;  // the sink holds its first block before the first record
    size_t limit;
    std::vector<std::pair<Step, size_t>> steps;
  };
  const size_t block = ChunkSink::kBlockSize;
  const Case cases[] = {
      {"records within a block", true, SIZE_MAX, {{Step::Bytes, 8}, {Step::Bytes, 8}}},
      {"a replaced byte first", false, SIZE_MAX, {{Step::Replace, 0}, {Step::Bytes, 8}}},
      {"records over block ends", true, SIZE_MAX,
       {{Step::Bytes, block - 4}, {Step::Bytes, 8}, {Step::Replace, 0}, {Step::Bytes, block},
        {Step::Bytes, 8}}},
      {"moved out meanwhile", false, SIZE_MAX,
       {{Step::Bytes, block}, {Step::Bytes, 8}, {Step::MoveFull, 0}, {Step::Bytes, 2 * block}}},
      {"past the limit ahead", true, block,
       {{Step::Bytes, block - 8}, {Step::Bytes, 8}, {Step::Bytes, block}, {Step::Bytes, 8},
        {Step::Bytes, 8}}},
      {"next once full", true, 4 * block,
       {{Step::Bytes, 2 * block}, {Step::MakeNext, 0}, {Step::Bytes, 8}, {Step::MoveFull, 0},
        {Step::Bytes, block + 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkSignals signals(SIZE_MAX);
    ChunkSink appended(signals, c.limit);
    ChunkSink written(signals, c.limit);
    MemorySink outAppended;
    MemorySink outWritten;
    outAppended.write("a", 1);
    outWritten.write("a", 1);
    if (c.held) {
      std::lock_guard<std::mutex> hold(signals.lock);
      appended.holdBlock();
      written.holdBlock();
    }
    char next = 'b';
    for (const auto& [step, count] : c.steps) {
      switch (step) {
        case Step::Bytes:
          for (size_t done = 0; done < count; done += 8) {
            char record[8];
            for (char& byte : record) byte = next = static_cast<char>(next == 'z' ? 'b' : next + 1);
            const size_t n = count - done < 8 ? count - done : 8;
            EXPECT_EQ(appended.append(record, n), written.write(record, n));
          }
          break;
        case Step::Replace:
          EXPECT_EQ(appended.rewriteLast('R'), written.rewriteLast('R'));
          break;
        case Step::MoveFull:
          EXPECT_EQ(appended.moveInto(outAppended, false), written.moveInto(outWritten, false));
          break;
        case Step::MakeNext: {
          std::lock_guard<std::mutex> hold(signals.lock);
          EXPECT_EQ(appended.makeNext(), written.makeNext());
          break;
        }
      }
      EXPECT_EQ(appended.size(), written.size());
      EXPECT_EQ(appended.gaveUp(), written.gaveUp());
    }
    ASSERT_EQ(appended.moveInto(outAppended, true), written.moveInto(outWritten, true));
    EXPECT_TRUE(outAppended.bytes() == outWritten.bytes());
    EXPECT_EQ(outAppended.bytes().size(), static_cast<size_t>(appended.size()) + 1);
  }
}

}  // namespace
}  // namespace tarnovex::test
