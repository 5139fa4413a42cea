#pragma once
// Reads DXF lines from a ByteSource through a small cache of aligned pages, so
// that reading on after a seek back into a block definition costs no I/O.
// The position always equals the offset of the next byte a line would take.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dxf/byte_source.h"
#include "dxf/group_text.h"

namespace tarnovex {

// The bytes of `word` below 33 (a space, a control character, a line end)
// flagged in their high bit. The lowest flag is exact: no byte under it is
// flagged by mistake, so on a little-endian machine it finds the first one.
inline uint64_t lowBytes(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  return (word - kOnes * 0x21) & ~word & kHighBits;
}

// For each length below 16, the bytes of a text's first 16 that are kept.
struct TextMasks {
  unsigned char keep[16][16];
  constexpr TextMasks() : keep() {
    for (int length = 0; length < 16; ++length) {
      for (int i = 0; i < 16; ++i) keep[length][i] = i < length ? 0xFF : 0;
    }
  }
};
inline constexpr TextMasks kTextMasks;

class LineReader {
 public:
  // Positions past this end the conversion with InputTooLong.
  static constexpr int64_t kPositionLimit = 0x7FFFFF00;

  LineReader();
  void attach(ByteSource* source);

  // Reads one line into `text`: every space is dropped; the line ends at a LF
  // whose stored predecessor is CR (with `lfEndsLine`, at any LF, and at the
  // end of the input after at least one byte, a CR before that end dropped);
  // the text keeps the first 46 characters. Returns the bytes consumed. At
  // the end of the input, on a read error or past the position limit it
  // throws the fatal ConversionError.
  int64_t readLine(GroupText& text, bool lfEndsLine);

  // Reads a group's code line and returns its leading integer, as
  // leadingInteger of the text readLine would give; `scratch` may be used.
  int16_t readCodeLine(GroupText& scratch, bool lfEndsLine);

  // Reads a whole group, its code line as readCodeLine and then its value
  // line into `value` as readLine; `valueStart` is the position where the
  // value line began. The usual group (a code of three places, a value line
  // ending within six words, both in the page read last) is read off the
  // page's bytes in one pass; any other goes the two general ways.
  [[gnu::always_inline]] inline int16_t readGroupLines(GroupText& value, bool lfEndsLine, int64_t& valueStart);

  // Reads usual groups of CR LF lines one after another, each off the page as
  // readGroupLines reads it: a code line of three places, then a value line
  // of at most 15 bytes, none of them below 33, both ending in CR LF, 24
  // bytes or more ahead in the page read last. With `kLfEndsLine` a line may
  // also end in a LF alone, as readGroupLines reads it with `lfEndsLine`.
  // Each is handed to `take(code, value)`; the reading stops after `limit`
  // groups, after a group `take` returns false for, or before a group of any
  // other shape (which readGroupLines reads the general way). Returns the
  // groups read, with `codeStart` and `valueStart` where the last one's lines
  // begin. With `kPassUnread` the groups of the handle (5), the owner (330)
  // and the subclass markers (100) are counted among the groups read but
  // not handed to `take`.
  template <bool kLfEndsLine = false, bool kPassUnread = false, typename Take>
  [[gnu::always_inline]] inline int64_t readUsualGroups(GroupText& value, int64_t limit,
                                                        int64_t& codeStart, int64_t& valueStart,
                                                        Take&& take);

  // Passes over the groups from the position on whose code line is the
  // handle's (5), the owner's (330) or a subclass marker's (100) in the form
  // writers use (three places, then CR LF or, with `lfEndsLine`, LF) and
  // whose value line ends within four words with no space or control byte
  // before its line end, both in the page read last. Returns how many; the
  // position and the facts are what reading them as groups leaves.
  int64_t passOverUnreadGroups(bool lfEndsLine);

  // Keeps at most `pages` pages (1 to 32) from now on; a reader that only
  // goes forward needs few.
  void limitPages(size_t pages);
  // Takes the bytes of every page it keeps now rather than when each is
  // first filled (a part's context, made to be used, has all of them or is
  // not used). Throws std::bad_alloc when they cannot be had.
  void takePages();

  int64_t position() const { return position_; }
  void seek(int64_t position) { position_ = position; }

  // Facts for the diagnostic of a failed conversion.
  bool anyLineEnded() const { return anyLineEnded_; }
  bool sawBareLf() const { return sawBareLf_; }
  // Takes the facts another reader of the same input gathered before this one
  // went on from where it stopped.
  void takeFacts(const LineReader& earlier) {
    anyLineEnded_ = anyLineEnded_ || earlier.anyLineEnded_;
    sawBareLf_ = sawBareLf_ || earlier.sawBareLf_;
  }

  // The 1-based number of the line that starts at `position`, counted by the
  // same line rule from the start of the input.
  int64_t lineNumberAt(int64_t position, bool lfEndsLine);

 private:
  static constexpr int64_t kPageSize = 1 << 15;
  static constexpr size_t kPageCount = 32;
  struct Page {
    int64_t offset = -1;
    int64_t size = 0;
    // The size, or 0 when the page reaches past the position limit: whole
    // groups are read off the bytes before it.
    int64_t groupEnd = 0;
    uint64_t lastUse = 0;
    std::unique_ptr<char[]> data;
  };

  int64_t readLineSlow(GroupText& text, bool lfEndsLine);
  // The fast shape of readLine: the text of a line found whole among the
  // words from `p` to `end`, ending in CR LF (or, with `lfEndsLine`, LF) at
  // the first space or control byte; 0 when the line has another shape.
  static inline int64_t wordLine(const char* p, const char* end, GroupText& text,
                                 bool lfEndsLine, bool& bareLf);
  // The bytes from the position to the end of the page read last, when the
  // position lies in it.
  bool bytesInPage(const char*& first, const char*& end) const;
  // Counts a line of `consumed` bytes that ended: the position moves on; past
  // the position limit the conversion ends with InputTooLong.
  int64_t lineEnded(int64_t consumed);
  // The last line of the input, which the end cut short of its LF: its text
  // from the `stored` bytes (the last of them `previous`), the position at
  // the end. Returns the bytes consumed since `start`.
  int64_t unfinishedLineEnded(GroupText& text, int64_t start, size_t stored, char previous,
                              size_t firstZero);
  [[noreturn]] static void failTooLong(int64_t lineStart);
  // Makes `begin`/`end` the bytes available at the position; throws at the end.
  void fetch(const char*& begin, const char*& end);
  [[noreturn]] void failRead(int64_t lineStart, bool readError, bool lfEndsLine = false);

  // Code lines of the usual shape that readUsualGroups read (their five
  // bytes), with their codes, by a hash of their three places: the few codes
  // of a run of vertices or of entities are then taken in one comparison
  // each. (The hash's factor gives the codes that drawings use most, the
  // first forty or so, slots of their own.) An empty slot holds more than
  // five bytes could.
  struct CodeLine {
    uint64_t bytes = ~uint64_t{0};
    int32_t code = 0;
    bool unread = false;  // the handle's, owner's or a subclass marker's
  };
  static constexpr size_t kCodeLineSlots = 64;
  static size_t codeLineSlot(uint64_t word) {
    return static_cast<size_t>((word & 0xFFFFFF) * 0x8967BF0729BCB739ull >> 58);
  }
  std::array<CodeLine, kCodeLineSlots> codeLines_{};
  // The same for code lines ending in a LF alone (their four bytes), which
  // only a reading with LF line ends takes.
  std::array<CodeLine, kCodeLineSlots> lfCodeLines_{};

  ByteSource* source_ = nullptr;
  std::array<Page, kPageCount> pages_;
  size_t pageCount_ = kPageCount;
  Page* current_ = nullptr;
  uint64_t useClock_ = 0;
  int64_t position_ = 0;
  bool anyLineEnded_ = false;
  bool sawBareLf_ = false;
};

inline int64_t LineReader::wordLine(const char* p, const char* end, GroupText& text,
                                    bool lfEndsLine, bool& bareLf) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    const char* first = p;
    size_t stored = 0;
    while (end - p >= 8 && stored + 8 <= GroupText::kCapacity) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t low = lowBytes(word);
      std::memcpy(text.bytes + stored, p, 8);
      if (low != 0) {
        const int at = std::countr_zero(low) >> 3;
        const char c = p[at];
        int64_t consumed = 0;
        if (c == '\r' && end - p > at + 1 && p[at + 1] == '\n') {
          consumed = (p - first) + at + 2;
        } else if (c == '\n' && lfEndsLine) {
          bareLf = true;
          consumed = (p - first) + at + 1;
        } else {
          return 0;
        }
        size_t length = stored + static_cast<size_t>(at);
        if (length > GroupText::kMaxLength) length = GroupText::kMaxLength;
        text.bytes[length] = 0;
        text.length = static_cast<uint8_t>(length);
        return consumed;
      }
      stored += 8;
      p += 8;
    }
    return 0;
  }
}

inline int16_t LineReader::readGroupLines(GroupText& value, bool lfEndsLine, int64_t& valueStart) {
  if constexpr (std::endian::native == std::endian::little) {
    if (current_ != nullptr) {
      const int64_t inPage = position_ - current_->offset;
      // At least 24 bytes lie ahead in the page: a code line of three places
      // and two words of the value line, and the byte after them.
      if (inPage >= 0 && current_->groupEnd - inPage >= 24) {
        const char* first = current_->data.get() + inPage;
        uint64_t w;
        std::memcpy(&w, first, 8);
        const unsigned b0 = static_cast<unsigned>(w & 0xFF);
        const unsigned b1 = static_cast<unsigned>(w >> 8 & 0xFF);
        const unsigned b2 = static_cast<unsigned>(w >> 16 & 0xFF);
        const int ending = (w >> 24 & 0xFFFF) == 0x0A0D              ? 5
                           : (w >> 24 & 0xFF) == 0x0A && lfEndsLine ? 4
                                                                     : 0;
        const unsigned d0 = b0 - unsigned{'0'};
        const unsigned d1 = b1 - unsigned{'0'};
        const unsigned d2 = b2 - unsigned{'0'};
        int32_t code = -1;
        if (ending != 0 && d2 <= 9) {
          if (b0 == ' ' && b1 == ' ') code = static_cast<int32_t>(d2);
          else if (b0 == ' ' && d1 <= 9) code = static_cast<int32_t>(d1 * 10 + d2);
          else if (d0 <= 9 && d1 <= 9) code = static_cast<int32_t>(d0 * 100 + d1 * 10 + d2);
        }
        if (code >= 0) {
          const char* p = first + ending;
          bool bareLf = ending == 4;
          int64_t consumed = 0;
          // A value line of up to 15 bytes ends within the two words.
          uint64_t word;
          std::memcpy(&word, p, 8);
          std::memcpy(value.bytes, p, 8);
          uint64_t low = lowBytes(word);
          size_t stored = 0;
          if (low == 0) {
            std::memcpy(&word, p + 8, 8);
            std::memcpy(value.bytes + 8, p + 8, 8);
            low = lowBytes(word);
            stored = 8;
          }
          if (low != 0) {
            const size_t length = stored + static_cast<size_t>(std::countr_zero(low) >> 3);
            const char* q = p + length;
            if (q[0] == '\r' && q[1] == '\n') {
              consumed = static_cast<int64_t>(length) + 2;
            } else if (q[0] == '\n' && lfEndsLine) {
              bareLf = true;
              consumed = static_cast<int64_t>(length) + 1;
            }
            if (consumed != 0) {
              value.bytes[length] = 0;
              value.length = static_cast<uint8_t>(length);
            }
          } else {
            consumed = wordLine(p, current_->data.get() + current_->size, value, lfEndsLine, bareLf);
          }
          if (consumed != 0) {
            anyLineEnded_ = true;
            if (bareLf) sawBareLf_ = true;
            valueStart = position_ + ending;
            position_ = valueStart + consumed;
            return static_cast<int16_t>(code);
          }
        }
      }
    }
  }
  const int16_t code = readCodeLine(value, lfEndsLine);
  valueStart = position_;
  readLine(value, lfEndsLine);
  return code;
}

template <bool kLfEndsLine, bool kPassUnread, typename Take>
inline int64_t LineReader::readUsualGroups(GroupText& value, int64_t limit, int64_t& codeStart,
                                           int64_t& valueStart, Take&& take) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    if (current_ == nullptr || limit <= 0) return 0;
    const int64_t offset = current_->offset;
    const int64_t inPage = position_ - offset;
    if (inPage < 0 || current_->groupEnd - inPage < 24) return 0;
    const char* const page = current_->data.get();
    // Every group begins at or before `last`, 24 bytes before the end.
    const char* const last = page + (current_->groupEnd - 24);
    const char* p = page + inPage;
    const char* groupStart = p;
    const char* valueOfGroup = p;
    bool bareLf = false;  // a LF alone ended a line of a group read
    int64_t count = 0;
    while (count < limit && p <= last) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      // The code line's bytes (five, or four ending in a LF alone), looked
      // up among those read before.
      size_t codeLength = 5;
      uint64_t line = w & 0xFFFFFFFFFFull;
      std::array<CodeLine, kCodeLineSlots>* lines = &codeLines_;
      if constexpr (kLfEndsLine) {
        if ((w >> 24 & 0xFF) == 0x0A) {
          codeLength = 4;
          line = w & 0xFFFFFFFFull;
          lines = &lfCodeLines_;
        }
      }
      CodeLine& known = (*lines)[codeLineSlot(w)];
      int32_t code;
      bool unread;
      if (known.bytes == line) {
        code = known.code;
        unread = known.unread;
      } else {
        if (codeLength == 5 && (w >> 24 & 0xFFFF) != 0x0A0D) break;
        const unsigned b0 = static_cast<unsigned>(w & 0xFF);
        const unsigned b1 = static_cast<unsigned>(w >> 8 & 0xFF);
        const unsigned d0 = b0 - unsigned{'0'};
        const unsigned d1 = b1 - unsigned{'0'};
        const unsigned d2 = static_cast<unsigned>(w >> 16 & 0xFF) - unsigned{'0'};
        if (d2 > 9) break;
        if (b0 == ' ') {
          if (b1 == ' ') code = static_cast<int32_t>(d2);
          else if (d1 <= 9) code = static_cast<int32_t>(d1 * 10 + d2);
          else break;
        } else if (d0 <= 9 && d1 <= 9) {
          code = static_cast<int32_t>(d0 * 100 + d1 * 10 + d2);
        } else {
          break;
        }
        unread = code == 5 || code == 330 || code == 100;
        known.bytes = line;
        known.code = code;
        known.unread = unread;
      }
      const char* v = p + codeLength;
      uint64_t word;
      std::memcpy(&word, v, 8);
      uint64_t low = lowBytes(word);
      size_t stored = 0;
      if (low == 0) {
        std::memcpy(&word, v + 8, 8);
        low = lowBytes(word);
        if (low == 0) break;
        stored = 8;
      }
      const size_t length = stored + static_cast<size_t>(std::countr_zero(low) >> 3);
      size_t ending = 2;
      if constexpr (kLfEndsLine) {
        // A LF alone first: the line end of current writers.
        if (v[length] == '\n') ending = 1;
        else if (v[length] != '\r' || v[length + 1] != '\n') break;
      } else {
        if (v[length] != '\r' || v[length + 1] != '\n') break;
      }
      if constexpr (kLfEndsLine) bareLf = bareLf || codeLength == 4 || ending == 1;
      groupStart = p;
      valueOfGroup = v;
      p = v + length + ending;
      ++count;
      if constexpr (kPassUnread) {
        if (unread) continue;
      }
      // The text's 16 bytes, those from its length on zero, go out in one
      // store, which the readers of the text then take their words from
      // (a zero stored apart would hold them up). The bytes are masked as
      // one vector of 16: the compiler need not join 16 byte operations.
      using Bytes16 = unsigned char __attribute__((vector_size(16)));
      Bytes16 bytes;
      Bytes16 keep;
      std::memcpy(&bytes, v, 16);
      std::memcpy(&keep, kTextMasks.keep[length], 16);
      bytes &= keep;
      std::memcpy(value.bytes, &bytes, 16);
      value.length = static_cast<uint8_t>(length);
      if (!take(static_cast<int16_t>(code), value)) break;
    }
    if (count != 0) {
      anyLineEnded_ = true;
      if (bareLf) sawBareLf_ = true;
      codeStart = offset + (groupStart - page);
      valueStart = offset + (valueOfGroup - page);
      position_ = offset + (p - page);
    }
    return count;
  }
}

}  // namespace tarnovex
