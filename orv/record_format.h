#pragma once
// The ORV file format, shared by the converter and the tools that read ORV
// files: the header's fixed parts and the layout of an 8-byte vertex record.

#include <cstdint>

namespace tarnovex::orv {

// First line of every header, followed by the byte 26 and CR LF.
inline constexpr char kSignature[] = "ORVA_V1.0_(C)_Tallisen.Corp. 3D";
inline constexpr uint8_t kSignatureEnd = 26;

inline constexpr char kSetupLine4[] = "128";
inline constexpr char kSetupLine5[] = "1,13392,6696,6696";
inline constexpr char kViewLineTail[] = ",0,20,0,0,16384";

// Header lines 7 to 41, in order.
inline constexpr const char* kFixedLines[35] = {
    "0,0,0",    "0,0,0,1100", "100,100,100,1", "0,0,0,0,0,0,0,0,0", "1",       "0,0,5",
    "0,83,73",  "0,0,5",      "45,81,61",      "0,81,61",           "75,81,61", "15,81,61",
    "0,84,84",  "16,84,84",   "28,84,84",      "49,84,84",          "56,84,84", "70,84,84",
    "0,0,84",   "60,84,84",   "45,24,84",      "11,16,28",          "0",        "0,0,0",
    "0,0,0,0",  "0,0",        "0",             "0,0",               "0,0",      "0,0,0",
    "0,0",      "0,0,0",      "0",             "0",                 "0"};

// The word table closing the header: 60 words of -32768 (bytes 00 80).
inline constexpr int kWordTableSize = 60;
inline constexpr int16_t kWordTableValue = -32768;

inline constexpr int kRecordSize = 8;

enum class RecordKind : int16_t {
  ChainStart = 0,
  ChainContinue = 1,
  ChainEnd = 2,
  FaceFirst = 3,
  FaceNext = 4,
  FaceNormal = 5,
};

// Kind code in bits 8-10 of the attribute word.
constexpr int16_t kindCode(RecordKind kind) {
  const int k = static_cast<int>(kind);
  return static_cast<int16_t>(k <= 2 ? 2 * (k + 1) : 2 * (k - 2) + 1);
}

// The kind of a kind code, or -1 for a code no record uses.
constexpr int kindFromCode(int code) {
  switch (code) {
    case 2: return 0;
    case 4: return 1;
    case 6: return 2;
    case 3: return 3;
    case 5: return 4;
    case 7: return 5;
    default: return -1;
  }
}

inline constexpr const char* kKindNames[6] = {"ChainStart", "ChainContinue", "ChainEnd",
                                              "FaceFirst",  "FaceNext",      "FaceNormal"};

// Colour code in bits 0-3: DXF colours 1..7 give 7..13, every other 13.
constexpr int16_t colourCode(int16_t colour) {
  const int c = colour + 6;
  return static_cast<int16_t>(c >= 7 && c <= 13 ? c : 13);
}

// The attribute word: kind code, style (line type or edge flag) in bits 4-7,
// colour code.
constexpr uint16_t attributeWord(RecordKind kind, int16_t style, int16_t colour) {
  return static_cast<uint16_t>((kindCode(kind) << 8) + ((style & 15) << 4) + colourCode(colour));
}

// The three fields of an attribute word, for readers of ORV files. `kind` is
// the RecordKind number of `kindCode`, or -1 when no record uses that code
// (bits 11-15 set count as part of the code, so they give -1 too).
struct AttributeFields {
  int kindCode;
  int kind;
  int style;
  int colourCode;
};

constexpr AttributeFields decodeAttribute(uint16_t word) {
  const int code = word >> 8;
  return AttributeFields{code, kindFromCode(code), (word >> 4) & 15, word & 15};
}

// The normal of a face record has this length.
inline constexpr int16_t kNormalLength = 16384;

}  // namespace tarnovex::orv
