#include "dxf/line_reader.h"

#include <bit>
#include <cstring>
#include <string>

#include "app/error_codes.h"
#include "dxf/group_values.h"

namespace tarnovex {

LineReader::LineReader() = default;

void LineReader::limitPages(size_t pages) {
  pageCount_ = pages < 1 ? 1 : pages > kPageCount ? kPageCount : pages;
  for (size_t i = pageCount_; i < kPageCount; ++i) {
    if (current_ == &pages_[i]) current_ = nullptr;
    pages_[i].offset = -1;
    pages_[i].groupEnd = 0;
    pages_[i].data.reset();
  }
}

void LineReader::takePages() {
  for (size_t i = 0; i < pageCount_; ++i) {
    if (!pages_[i].data) pages_[i].data = std::make_unique_for_overwrite<char[]>(kPageSize);
  }
}

void LineReader::attach(ByteSource* source) {
  source_ = source;
  for (Page& page : pages_) {
    page.offset = -1;
    page.groupEnd = 0;
  }
  current_ = nullptr;
  position_ = 0;
  anyLineEnded_ = false;
  sawBareLf_ = false;
}

void LineReader::failRead(int64_t lineStart, bool readError, bool lfEndsLine) {
  FailureReport report;
  report.code = ErrorCode::InputReadFailed;
  report.position = lineStart;
  if (readError) {
    // A fault of the file, not of its text: no line to point at.
    report.cause = "cannot read the DXF file: " + source_->errorText();
    report.position = -1;
  } else if (lineStart == 0 && position_ == 0) {
    report.cause = "the DXF file is empty";
    report.position = -1;
  } else if (!anyLineEnded_) {
    // The whole input was read as one line: it has no CR LF at all (LF-only
    // or CR-only line ends, or no line ends).
    report.position = -1;
    if (lfEndsLine) {
      report.cause = "no line ends: the DXF file holds no line feed";
    } else {
      report.cause = "no line ends with CR LF; DXF lines must end with CR LF";
      // LF line ends are those of later DXF writers, which -M reads.
      report.laterDxfHint = sawBareLf_;
    }
  } else {
    report.cause = "the DXF file ends before the group 0 \"EOF\"";
    report.endOfInput = true;
  }
  throw ConversionError(std::move(report));
}

void LineReader::fetch(const char*& begin, const char*& end) {
  const int64_t pageOffset = position_ - position_ % kPageSize;
  if (current_ == nullptr || current_->offset != pageOffset) {
    Page* chosen = nullptr;
    for (size_t i = 0; i < pageCount_; ++i) {
      if (pages_[i].offset == pageOffset) {
        chosen = &pages_[i];
        break;
      }
    }
    if (chosen == nullptr) {
      chosen = &pages_[0];
      for (size_t i = 0; i < pageCount_; ++i) {
        if (pages_[i].lastUse < chosen->lastUse) chosen = &pages_[i];
      }
      chosen->offset = -1;
      chosen->groupEnd = 0;
      // A page's bytes are taken when it is first filled.
      if (!chosen->data) chosen->data = std::make_unique_for_overwrite<char[]>(kPageSize);
      int64_t filled = 0;
      while (filled < kPageSize) {
        int64_t n = source_->readAt(pageOffset + filled, chosen->data.get() + filled,
                                    static_cast<size_t>(kPageSize - filled));
        if (n < 0) failRead(position_, true);
        if (n == 0) break;
        filled += n;
      }
      chosen->offset = pageOffset;
      chosen->size = filled;
      chosen->groupEnd = pageOffset + filled <= kPositionLimit ? filled : 0;
    }
    current_ = chosen;
  }
  current_->lastUse = ++useClock_;
  const int64_t inPage = position_ - pageOffset;
  begin = current_->data.get() + inPage;
  end = current_->data.get() + (current_->size > inPage ? current_->size : inPage);
}

bool LineReader::bytesInPage(const char*& first, const char*& end) const {
  if (current_ == nullptr) return false;
  const int64_t inPage = position_ - current_->offset;
  if (inPage < 0 || inPage >= current_->size) return false;
  first = current_->data.get() + inPage;
  end = current_->data.get() + current_->size;
  return true;
}

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

}  // namespace

int64_t LineReader::readLine(GroupText& text, bool lfEndsLine) {
  // Most lines are short and lie inside the page read last: take them in one
  // pass over their bytes. Anything else (a line across pages, a LF without
  // CR, a long line) goes the general way, which gives the same text.
  const char* first;
  const char* end;
  if (bytesInPage(first, end)) {
    // A line that ends within words of plain bytes: as the whole-group read
    // takes it.
    bool bareLf = false;
    if (const int64_t consumed = wordLine(first, end, text, lfEndsLine, bareLf)) {
      if (bareLf) sawBareLf_ = true;
      return lineEnded(consumed);
    }
    // Any other line in the page: byte by byte, spaces dropped.
    const char* p = first;
    size_t stored = 0;
    char previous = 0;
    bool plain = true;  // no zero byte, at most the capacity stored
    while (p < end) {
      const char c = *p++;
      if (static_cast<unsigned char>(c) <= ' ') {
        if (c == ' ') continue;
        if (c == '\n') {
          if (stored > 0 && previous == '\r' && plain) {
            size_t length = stored - 1;
            if (length > GroupText::kMaxLength) length = GroupText::kMaxLength;
            text.bytes[length] = 0;
            text.length = static_cast<uint8_t>(length);
            return lineEnded(p - first);
          }
          break;
        }
        if (c == 0) plain = false;
      }
      if (stored == GroupText::kCapacity) {
        plain = false;
        break;
      }
      text.bytes[stored++] = c;
      previous = c;
    }
  }
  return readLineSlow(text, lfEndsLine);
}

int16_t LineReader::readCodeLine(GroupText& scratch, bool lfEndsLine) {
  // Nearly every code line is an optional sign and a few digits, padded with
  // spaces, ending in CR LF (or, with `lfEndsLine`, LF): read the code off the
  // bytes then. Every other line (tabs, text after the digits, a line across
  // pages) goes the general way, which gives the same code.
  const char* first;
  const char* end;
  if (bytesInPage(first, end)) {
    // The form writers use: three places of spaces and digits, the code
    // right-aligned, then the line end.
    if (end - first >= 5) {
      const int ending = first[3] == '\r' && first[4] == '\n' ? 5
                         : first[3] == '\n' && lfEndsLine      ? 4
                                                                : 0;
      const unsigned d0 = static_cast<unsigned char>(first[0]) - unsigned{'0'};
      const unsigned d1 = static_cast<unsigned char>(first[1]) - unsigned{'0'};
      const unsigned d2 = static_cast<unsigned char>(first[2]) - unsigned{'0'};
      if (ending != 0 && d2 <= 9) {
        int32_t value = -1;
        if (first[0] == ' ' && first[1] == ' ') value = static_cast<int32_t>(d2);
        else if (first[0] == ' ' && d1 <= 9) value = static_cast<int32_t>(d1 * 10 + d2);
        else if (d0 <= 9 && d1 <= 9) value = static_cast<int32_t>(d0 * 100 + d1 * 10 + d2);
        if (value >= 0) {
          if (ending == 4) sawBareLf_ = true;
          lineEnded(ending);
          return static_cast<int16_t>(value);
        }
      }
    }
    const char* p = first;
    while (p < end && *p == ' ') ++p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    int32_t value = 0;
    int digits = 0;
    while (p < end) {
      const char c = *p++;
      if (c == ' ') continue;
      const unsigned digit = static_cast<unsigned>(c - '0');
      if (digit <= 9) {
        value = value * 10 + static_cast<int32_t>(digit);
        if (value > 32767) value = 32767;
        ++digits;
        continue;
      }
      if (digits > 0 && digits < 40) {
        if (c == '\r' && p < end && *p == '\n') {
          lineEnded(p + 1 - first);
          return static_cast<int16_t>(negative ? -value : value);
        }
        if (c == '\n' && lfEndsLine) {
          sawBareLf_ = true;
          lineEnded(p - first);
          return static_cast<int16_t>(negative ? -value : value);
        }
      }
      break;
    }
  }
  readLine(scratch, lfEndsLine);
  return leadingInteger(scratch.view());
}

int64_t LineReader::passOverUnreadGroups(bool lfEndsLine) {
  if constexpr (!kLittleEndian) {
    return 0;
  } else {
    if (current_ == nullptr) return 0;
    int64_t at = position_ - current_->offset;
    if (at < 0) return 0;
    const char* data = current_->data.get();
    const int64_t end = current_->groupEnd;
    // The code line's three places as the low bytes of a word.
    constexpr uint32_t kHandle = 0x352020;  // "  5"
    constexpr uint32_t kOwner = 0x303333;   // "330"
    constexpr uint32_t kMarker = 0x303031;  // "100"
    int64_t passed = 0;
    bool bareLf = false;
    while (end - at >= 16) {
      uint64_t w;
      std::memcpy(&w, data + at, 8);
      const uint32_t places = static_cast<uint32_t>(w & 0xFFFFFF);
      if (places != kHandle && places != kOwner && places != kMarker) break;
      int64_t value = 0;
      bool lf = false;  // a LF alone ends one of its lines
      if ((w >> 24 & 0xFFFF) == 0x0A0D) {
        value = at + 5;
      } else if ((w >> 24 & 0xFF) == 0x0A && lfEndsLine) {
        value = at + 4;
        lf = true;
      } else {
        break;
      }
      int64_t next = 0;
      for (int64_t q = value; q <= value + 24 && end - q >= 8; q += 8) {
        uint64_t word;
        std::memcpy(&word, data + q, 8);
        const uint64_t low = lowBytes(word);
        if (low == 0) continue;
        const int64_t stop = q + (std::countr_zero(low) >> 3);
        if (data[stop] == '\r' && stop + 1 < end && data[stop + 1] == '\n') {
          next = stop + 2;
        } else if (data[stop] == '\n' && lfEndsLine) {
          next = stop + 1;
          lf = true;
        }
        break;
      }
      if (next == 0) break;
      at = next;
      bareLf = bareLf || lf;
      ++passed;
    }
    if (passed != 0) {
      anyLineEnded_ = true;
      if (bareLf) sawBareLf_ = true;
      position_ = current_->offset + at;
    }
    return passed;
  }
}

int64_t LineReader::readLineSlow(GroupText& text, bool lfEndsLine) {
  const int64_t start = position_;
  size_t stored = 0;  // bytes the line has stored, spaces not counted
  char previous = 0;  // the byte stored last
  size_t length = 0;
  size_t firstZero = GroupText::kCapacity;  // a zero byte ends the text
  for (;;) {
    const char* begin;
    const char* end;
    fetch(begin, end);
    if (begin == end) {
      // With LF line ends, current writers may leave the last line (mostly
      // the "EOF") without its LF: the bytes up to the end are a line.
      if (lfEndsLine && position_ > start) {
        return unfinishedLineEnded(text, start, stored, previous, firstZero);
      }
      failRead(start, false, lfEndsLine);
    }
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(end - begin)));
    const char* stop = lf != nullptr ? lf : end;
    for (const char* p = begin; p < stop; ++p) {
      const char c = *p;
      if (c == ' ') continue;
      if (stored < GroupText::kCapacity) {
        text.bytes[stored] = c;
        if (c == 0 && firstZero == GroupText::kCapacity) firstZero = stored;
      }
      ++stored;
      previous = c;
    }
    if (lf == nullptr) {
      position_ += stop - begin;
      // An input without line ends (a device such as /dev/zero) would
      // otherwise be read for ever inside one line.
      if (position_ > kPositionLimit) failTooLong(start);
      continue;
    }
    position_ += (lf - begin) + 1;
    if (stored > 0 && previous == '\r') {
      length = stored - 1;
      break;
    }
    sawBareLf_ = true;
    if (lfEndsLine) {
      length = stored;
      break;
    }
    // A LF without CR before it is an ordinary character of the line.
    if (stored < GroupText::kCapacity) text.bytes[stored] = '\n';
    ++stored;
    previous = '\n';
  }
  if (length > GroupText::kMaxLength) length = GroupText::kMaxLength;
  if (firstZero < length) length = firstZero;
  text.bytes[length] = 0;
  text.length = static_cast<uint8_t>(length);
  const int64_t consumed = position_ - start;
  position_ = start;
  return lineEnded(consumed);
}

int64_t LineReader::unfinishedLineEnded(GroupText& text, int64_t start, size_t stored,
                                        char previous, size_t firstZero) {
  // A CR before the end belongs to the line end that was cut off.
  size_t length = stored > 0 && previous == '\r' ? stored - 1 : stored;
  if (length > GroupText::kMaxLength) length = GroupText::kMaxLength;
  if (firstZero < length) length = firstZero;
  text.bytes[length] = 0;
  text.length = static_cast<uint8_t>(length);
  // Not counted as a line end: an input without any LF is still told so.
  return position_ - start;
}

int64_t LineReader::lineEnded(int64_t consumed) {
  anyLineEnded_ = true;
  const int64_t start = position_;
  position_ += consumed;
  if (position_ > kPositionLimit) failTooLong(start);
  return consumed;
}

void LineReader::failTooLong(int64_t lineStart) {
  throw ConversionError(FailureReport{ErrorCode::InputTooLong,
                                      "the DXF file is longer than 2147483392 bytes", lineStart});
}

int64_t LineReader::lineNumberAt(int64_t position, bool lfEndsLine) {
  // Replays the line rule from the start; only used to word a diagnostic.
  const int64_t saved = position_;
  const bool savedEnded = anyLineEnded_;
  const bool savedBare = sawBareLf_;
  int64_t lines = 0;
  position_ = 0;
  GroupText scratch;
  try {
    while (position_ < position) {
      readLine(scratch, lfEndsLine);
      ++lines;
    }
    if (position_ == position) ++lines;  // the line that starts there
  } catch (const ConversionError&) {
    ++lines;  // the line the input ended in
  }
  position_ = saved;
  anyLineEnded_ = savedEnded;
  sawBareLf_ = savedBare;
  return lines;
}

}  // namespace tarnovex
