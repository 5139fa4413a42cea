/*
 * Parses the bytes of an ORV file into headers and records, which may alternate. readOrv looks at
 * the bytes at its current offset: if they start like the signature, a HeaderReader takes over and
 * hands back the offset after the header, otherwise one fixed-size record is decoded. Two kinds of
 * trouble are kept apart: content that differs from the expected text becomes a note and reading
 * goes on, while bytes that cannot be parsed end the reading with an error. What was read before
 * the error stays in the result.
 */
#include "tools/orv_reader.h"

#include <charconv>
#include <cstdio>

#include "orv/drawing_scale.h"

namespace tarnovex::tools {

namespace {

constexpr std::string_view kSignatureText{orv::kSignature, sizeof orv::kSignature - 1};
// Enough to tell a header from a record: the attribute word of these bytes
// ("1.") has a kind code no record uses.
constexpr size_t kSignatureProbe = orv::kRecordSize;
// No header line comes near this; a longer one means the bytes are no header.
constexpr size_t kMaxHeaderLine = 64;

// Makes any bytes printable for a message. Quotes and backslashes are escaped too, so the text
// cannot be misread: a byte of value 10 appears as \x0A.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '"' && c != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", u);
      out += escape;
    }
  }
  return out + "\"";
}

std::string lineNote(int number, std::string_view found, std::string_view expected) {
  return "line " + std::to_string(number) + " is " + quoted(found) + ", expected " +
         quoted(expected);
}

bool parseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12" and "-5" pass, while "12a", " 12", "+5", an empty text
  // and a value too large for int fail.
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at every comma.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    // Empty fields are kept: "3,,1" gives three fields, and an empty line gives one empty field.
    // At the last field the count is npos, which takes the rest.
    out.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

int16_t wordAt(std::string_view bytes, size_t at) {
  const auto lo = static_cast<unsigned char>(bytes[at]);
  const auto hi = static_cast<unsigned char>(bytes[at + 1]);
  // Little-endian and signed: the bytes FE FF give -2. The caller must make sure that two bytes
  // are there.
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

class HeaderReader {
 public:
  // The reader gets the whole file rather than the rest of it, so the offsets in its messages
  // count from the start of the file.
  HeaderReader(std::string_view bytes, size_t offset) : bytes_(bytes), at_(offset) {
    header_.offset = offset;
  }

  // Reads the header; on failure `error` is set and the result is empty.
  std::optional<OrvHeader> read() {
    std::string_view line;
    if (!nextLine(line)) return std::nullopt;
    const std::string expectedFirst = std::string(kSignatureText) + char(orv::kSignatureEnd);
    // startsHeader compared just the first bytes, so the rest of the line can still differ; that
    // is noted but does not stop the reading.
    if (line != expectedFirst) header_.signatureNotes.push_back(lineNote(1, line, expectedFirst));
    if (!nextLine(line)) return std::nullopt;
    if (!line.empty()) header_.setupLineNotes.push_back(lineNote(2, line, ""));
    if (!nextLine(line) || !readScaleLine(line)) return std::nullopt;
    if (!nextLine(line)) return std::nullopt;
    if (line != orv::kSetupLine4)
      header_.setupLineNotes.push_back(lineNote(4, line, orv::kSetupLine4));
    if (!nextLine(line)) return std::nullopt;
    if (line != orv::kSetupLine5)
      header_.setupLineNotes.push_back(lineNote(5, line, orv::kSetupLine5));
    if (!nextLine(line) || !readViewLine(line)) return std::nullopt;
    for (int i = 0; i < 35; ++i) {
      if (!nextLine(line)) return std::nullopt;
      if (line != orv::kFixedLines[i]) {
        header_.fixedLineNotes.push_back(lineNote(lineNumber_, line, orv::kFixedLines[i]));
      }
    }
    if (!readWordTable()) return std::nullopt;
    header_.size = at_ - header_.offset;
    return header_;
  }

  size_t position() const { return at_; }
  const ReadError& error() const { return error_; }

 private:
  bool fail(size_t offset, std::string message) {
    error_ = ReadError{offset, std::move(message)};
    return false;
  }

  // The next line without its CR LF.
  bool nextLine(std::string_view& line) {
    // Counted before the search, so that a failure names the line being looked for.
    ++lineNumber_;
    const std::string_view rest = bytes_.substr(at_);
    // The window has room for the longest line and its CR LF: a line of 64 bytes is found, one of
    // 65 is not.
    const size_t end = rest.substr(0, kMaxHeaderLine + 2).find("\r\n");
    const std::string where =
        "header line " + std::to_string(lineNumber_) + " at offset " + std::to_string(at_);
    if (end == std::string_view::npos) {
      // With fewer than 66 bytes left the file ended before the line did; with more, the line
      // itself is too long.
      if (rest.size() < kMaxHeaderLine + 2) return fail(at_, "file cut inside " + where);
      return fail(at_, where + " has no CR LF within " + std::to_string(kMaxHeaderLine) + " bytes");
    }
    line = rest.substr(0, end);
    at_ += end + 2;
    return true;
  }

  bool readScaleLine(std::string_view line) {
    const std::vector<std::string_view> f = fields(line);
    int code = 0;
    int units = 0;
    if (f.size() != 3 || !parseInt(f[0], code) || !parseInt(f[2], units)) {
      // nextLine has already moved past the line and its CR LF, so this steps back to where the
      // line starts.
      return fail(at_ - line.size() - 2,
                  "header line 3 " + quoted(line) + " is not area code, area name, unit system");
    }
    header_.areaCode = code;
    header_.areaName = std::string(f[1]);
    header_.units = units;
    auto& notes = header_.scaleLineNotes;
    // The range test must come before the lookup in areaNames, which the code indexes. An odd code
    // or name is noted, and the values are kept as read.
    if (code < 0 || code > 7) {
      notes.push_back("area code " + std::to_string(code) + " is not 0 to 7");
    } else if (f[1] != areaNames[code]) {
      notes.push_back("area name " + quoted(f[1]) + " does not belong to code " +
                      std::to_string(code) + ", expected " + quoted(areaNames[code]));
    }
    if (units != 0 && units != 1) {
      notes.push_back("unit system " + std::to_string(units) +
                      " is neither 0 (metric) nor 1 (feet & inch)");
    }
    return true;
  }

  bool readViewLine(std::string_view line) {
    const std::vector<std::string_view> f = fields(line);
    int v[6] = {};
    // More than six fields are fine, since the tail of the line can contain commas; it is checked
    // separately below.
    bool ok = f.size() >= 6;
    // Stops at the first field that is no number, as ok is tested before the next one is parsed.
    for (size_t i = 0; ok && i < 6; ++i) ok = parseInt(f[i], v[i]);
    if (!ok) {
      return fail(at_ - line.size() - 2,
                  "header line 6 " + quoted(line) + " does not start with six numbers");
    }
    header_.viewCenterX = v[0];
    // The size stands between the x and y of the centre in the line.
    header_.viewSize = v[1];
    header_.viewCenterY = v[2];
    header_.eyeX = v[3];
    header_.eyeHeight = v[4];
    header_.eyeY = v[5];
    // The tail starts at the sixth comma, if there is one.
    size_t sixthComma = line.find(',');
    // Ends at npos when there are fewer than six commas. For "1,2,3,4,5,6,7" it finds the comma
    // before the 7, so the tail is ",7"; with six fields and no more the tail is empty.
    for (int commas = 1; commas < 6 && sixthComma != std::string_view::npos; ++commas) {
      sixthComma = line.find(',', sixthComma + 1);
    }
    const std::string_view found =
        sixthComma == std::string_view::npos ? std::string_view() : line.substr(sixthComma);
    if (found != orv::kViewLineTail) {
      header_.setupLineNotes.push_back("line 6 ends with " + quoted(found) + ", expected " +
                                       quoted(orv::kViewLineTail));
    }
    return true;
  }

  bool readWordTable() {
    constexpr size_t tableBytes = 2 * orv::kWordTableSize;
    // Checked before any word is read, since wordAt does not test the length. at_ cannot be past
    // the end, so the subtraction does not wrap.
    if (bytes_.size() - at_ < tableBytes) {
      return fail(at_, "file cut inside the word table at offset " + std::to_string(at_) + ": " +
                           std::to_string(bytes_.size() - at_) + " of " +
                           std::to_string(tableBytes) + " bytes");
    }
    for (int i = 0; i < orv::kWordTableSize; ++i) {
      const int16_t word = wordAt(bytes_, at_ + 2 * static_cast<size_t>(i));
      if (word != orv::kWordTableValue) {
        header_.wordTableNotes.push_back("word " + std::to_string(i + 1) + " is " +
                                         std::to_string(word) + ", expected " +
                                         std::to_string(orv::kWordTableValue));
      }
    }
    at_ += tableBytes;
    return true;
  }

  std::string_view bytes_;
  size_t at_;
  int lineNumber_ = 0;
  OrvHeader header_;
  ReadError error_;
};

bool startsHeader(std::string_view rest) {
  if (rest.size() >= kSignatureProbe)
    return rest.substr(0, kSignatureProbe) == kSignatureText.substr(0, kSignatureProbe);
  // Fewer bytes than a record: if they match the beginning of the signature they are treated as a
  // header, so the message speaks of a cut header line and not of a cut record.
  return !rest.empty() && kSignatureText.substr(0, rest.size()) == rest;
}

}  // namespace

const char* kindName(orv::RecordKind kind) { return orv::kKindNames[static_cast<int>(kind)]; }

OrvFile readOrv(std::string_view bytes) {
  OrvFile file;
  // A file is mostly records: room for all of them at once.
  file.records.reserve(bytes.size() / static_cast<size_t>(orv::kRecordSize));
  size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    // Tested before decoding a record, because a header may turn up between records and no count
    // announces it.
    if (startsHeader(rest)) {
      HeaderReader reader(bytes, at);
      std::optional<OrvHeader> header = reader.read();
      if (!header) {
        file.error = reader.error();
        return file;
      }
      file.headers.push_back(std::move(*header));
      // Headers vary in length with their text, so the next offset comes from the reader.
      at = reader.position();
      continue;
    }
    // Only an unreadable record is named: most files have none, and naming
    // each one would cost more than reading it.
    const auto name = [&file, at] {
      // The record is not stored yet, so the current count is its index, starting at 0 as in the
      // dump.
      return "record " + std::to_string(file.records.size()) + " at offset " + std::to_string(at);
    };
    if (rest.size() < static_cast<size_t>(orv::kRecordSize)) {
      file.error = ReadError{at, "file cut inside " + name() + ": " + std::to_string(rest.size()) +
                                     " of " + std::to_string(orv::kRecordSize) + " bytes"};
      return file;
    }
    OrvRecord record;
    record.offset = at;
    // Four words make a record: x, height, y and the attribute, in that order.
    record.x = wordAt(bytes, at);
    record.height = wordAt(bytes, at + 2);
    record.y = wordAt(bytes, at + 4);
    record.attribute = static_cast<uint16_t>(wordAt(bytes, at + 6));
    const orv::AttributeFields a = orv::decodeAttribute(record.attribute);
    // A negative kind marks a code that belongs to no record kind. Reading stops here, before the
    // value could be cast to RecordKind and used as an index by kindName.
    if (a.kind < 0) {
      char word[8];
      std::snprintf(word, sizeof word, "0x%04X", static_cast<unsigned>(record.attribute));
      file.error = ReadError{at, name() + " has the unknown kind code " +
                                     std::to_string(a.kindCode) +
                                     " (attribute word " + word + ")"};
      return file;
    }
    record.kind = static_cast<orv::RecordKind>(a.kind);
    record.style = a.style;
    record.colourCode = a.colourCode;
    file.records.push_back(record);
    at += orv::kRecordSize;
  }
  return file;
}

}  // namespace tarnovex::tools
