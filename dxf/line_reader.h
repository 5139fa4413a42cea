#pragma once
// Reads DXF lines from a ByteSource through a small cache of aligned pages, so
// that reading on after a seek back into a block definition costs no I/O.
// The position always equals the offset of the next byte a line would take.

#include <array>
#include <cstdint>
#include <memory>

#include "dxf/byte_source.h"
#include "dxf/group_text.h"

namespace tarnovex {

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
    uint64_t lastUse = 0;
    std::unique_ptr<char[]> data;
  };

  int64_t readLineSlow(GroupText& text, bool lfEndsLine);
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

  ByteSource* source_ = nullptr;
  std::array<Page, kPageCount> pages_;
  size_t pageCount_ = kPageCount;
  Page* current_ = nullptr;
  uint64_t useClock_ = 0;
  int64_t position_ = 0;
  bool anyLineEnded_ = false;
  bool sawBareLf_ = false;
};

}  // namespace tarnovex
