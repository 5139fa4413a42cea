// Polyline drawings converted by the built program, compared byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

std::string bytesFromHex(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
  return out;
}

std::vector<std::string> vertexLines(const char* x, const char* y,
                                     std::initializer_list<const char*> extra = {}) {
  std::vector<std::string> g = {"0", "VERTEX", "8", "0", "10", x, "20", y};
  g.insert(g.end(), extra.begin(), extra.end());
  return g;
}

TEST(PolylineEndToEnd, WideMitreAndThinArcFile) {
  // A wide polyline turning left at (100, 0), then a thin half circle below
  // (0, 0)-(100, 0) cut into 4 edges (-C 4); unit factor 1 (-A 7).
  std::vector<std::string> entities = {"0", "POLYLINE", "8", "0", "66", "1", "40", "10", "41", "10"};
  for (const auto& v : {vertexLines("0", "0"), vertexLines("100", "0"), vertexLines("100", "100")})
    entities.insert(entities.end(), v.begin(), v.end());
  entities.insert(entities.end(), {"0", "SEQEND", "0", "POLYLINE", "8", "0", "66", "1"});
  for (const auto& v : {vertexLines("0", "0", {"42", "1.0"}), vertexLines("100", "0")})
    entities.insert(entities.end(), v.begin(), v.end());
  entities.insert(entities.end(), {"0", "SEQEND"});
  const std::string dxf = dxfText(drawingLines(entities, layerTable({{"0", 7}})));

  ScratchDir dir;
  dir.write("path.dxf", dxf);
  const ProcessResult r = runTarnovex({"path.dxf", "path.orv", "-A", "7", "-C", "4"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string orv = dir.read("path.orv");

  const std::string body = bytesFromHex(
      // first segment, mitred at (100, 0)
      "00 00 00 00 05 00 0D 03  "  // FaceFirst (0, 5)
      "5F 00 00 00 05 00 0D 05  "  // FaceNext (95, 5)
      "69 00 00 00 FB FF 0D 05  "  // FaceNext (105, -5)
      "00 00 00 00 FB FF 0D 05  "  // FaceNext (0, -5)
      "00 00 00 00 00 00 0D 05  "  // extrusion 0
      "00 00 00 40 00 00 0D 07  "  // normal up
      // second segment, square at (100, 100)
      "5F 00 00 00 05 00 0D 03  "  // FaceFirst (95, 5)
      "5F 00 00 00 64 00 0D 05  "  // FaceNext (95, 100)
      "69 00 00 00 64 00 0D 05  "  // FaceNext (105, 100)
      "69 00 00 00 FB FF 0D 05  "  // FaceNext (105, -5)
      "00 00 00 00 00 00 0D 05  "  // extrusion 0
      "00 00 00 40 00 00 0D 07  "  // normal up
      // thin arc, pi to 2 pi
      "00 00 00 00 00 00 0D 02  "  // ChainStart (0, 0)
      "0F 00 00 00 DD FF 0D 04  "  // ChainContinue (15, -35)
      "32 00 00 00 CE FF 0D 04  "  // ChainContinue (50, -50)
      "55 00 00 00 DD FF 0D 04  "  // ChainContinue (85, -35)
      "64 00 00 00 00 00 0D 06");  // ChainEnd (100, 0)
  const size_t header = orvHeaderSize(orv);
  ASSERT_GT(header, 0u);
  EXPECT_EQ(orv.substr(header), body);

  RunSetup setup;
  setup.settings.areaCode = 7;
  setup.settings.circleSegments = 4;
  EXPECT_EQ(orv, convertText(dxf, setup).orv);
}

std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& value, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == value) return i;
  }
  return lines.size();
}

TEST(PolylineEndToEnd, HouseGardenPathConverts) {
  // The garden path of the example house is a wide polyline with a bulge.
  // Converted on its own (same HEADER, TABLES and BLOCKS), it gives 10 faces:
  // a straight segment, 8 arc pieces and a straight segment; the whole house
  // holds exactly those records.
  std::ifstream in(std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::vector<std::string> lines = crlfLines(s.str());
  const size_t entities = indexOf(lines, "ENTITIES");
  const size_t polyline = indexOf(lines, "POLYLINE", entities);
  const size_t seqend = indexOf(lines, "SEQEND", polyline);
  // The SEQEND's groups end at the next group 0 (code lines are right-aligned).
  size_t afterSeqend = seqend + 1;
  while (afterSeqend < lines.size() && lines[afterSeqend] != "  0") afterSeqend += 2;
  ASSERT_LT(afterSeqend, lines.size());
  std::vector<std::string> garden(lines.begin(), lines.begin() + long(entities) + 1);
  garden.insert(garden.end(), lines.begin() + long(polyline) - 1,
                lines.begin() + long(afterSeqend));
  garden.insert(garden.end(), {"  0", "ENDSEC", "  0", "EOF"});

  ScratchDir dir;
  dir.write("garden.dxf", dxfText(garden));
  const ProcessResult house = runTarnovex(
      {std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", dir.file("house.orv")});
  const ProcessResult path = runTarnovex({"garden.dxf", "garden.orv"}, dir.path());
  EXPECT_EQ(house.status, 0);
  EXPECT_EQ(house.err, "");
  EXPECT_EQ(path.err, "");

  const std::string houseOrv = dir.read("house.orv");
  const std::string gardenOrv = dir.read("garden.orv");
  const std::vector<Record> gardenRecords = records(gardenOrv, orvHeaderSize(gardenOrv));
  size_t faces = 0;
  for (const Record& rec : gardenRecords) faces += (rec.attribute >> 8) == 7 ? 1 : 0;
  EXPECT_EQ(faces, 10u);
  // GARDEN has colour 2: colour code 8 on every record.
  for (const Record& rec : gardenRecords) EXPECT_EQ(rec.attribute & 15, 8);
  const std::string body = gardenOrv.substr(orvHeaderSize(gardenOrv));
  ASSERT_FALSE(body.empty());
  EXPECT_NE(houseOrv.find(body), std::string::npos);
}

}  // namespace
}  // namespace tarnovex::test
