#pragma once
// Reads the bytes of an ORV file into its headers and vertex records, checking
// every header line against the fixed text the converter writes. Reading stops
// at the first thing that cannot be read safely (a cut record or header, an
// unknown kind code, a header line that does not parse); what was read before
// it is kept.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orv/record_format.h"

namespace tarnovex::tools {

struct OrvHeader {
  size_t offset = 0;  // of the first signature byte
  size_t size = 0;    // bytes up to the end of the word table
  int areaCode = 0;
  std::string areaName;
  int units = 0;  // 0 metric, 1 feet & inch
  int viewCenterX = 0, viewSize = 0, viewCenterY = 0;
  int eyeX = 0, eyeHeight = 0, eyeY = 0;
  // One line per difference from the converter's own text, in file order;
  // empty when that part of the header is as expected.
  std::vector<std::string> signatureNotes;  // line 1
  std::vector<std::string> scaleLineNotes;  // line 3: area code, name, units
  std::vector<std::string> setupLineNotes;  // lines 2, 4, 5 and the tail of line 6
  std::vector<std::string> fixedLineNotes;  // lines 7 to 41
  std::vector<std::string> wordTableNotes;  // the 60 words
};

struct OrvRecord {
  size_t offset = 0;
  int16_t x = 0, height = 0, y = 0;
  uint16_t attribute = 0;
  orv::RecordKind kind = orv::RecordKind::ChainStart;
  int style = 0;
  int colourCode = 0;
};

struct ReadError {
  size_t offset = 0;  // where the unreadable part starts
  std::string message;
};

struct OrvFile {
  std::vector<OrvHeader> headers;  // in file order; none for a header-less file
  std::vector<OrvRecord> records;  // in file order, across all headers
  std::optional<ReadError> error;  // set when reading stopped before the end
};

// Reads a whole ORV file. A header is recognised wherever a record could start
// by its signature; everything else is read as 8-byte records.
OrvFile readOrv(std::string_view bytes);

// The name of a record kind as the dump shows it.
const char* kindName(orv::RecordKind kind);

}  // namespace tarnovex::tools
