#pragma once
// -M's look at the drawing's extents: many current drawings carry none, or
// the placeholder extents of an empty drawing, and are then measured instead.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;
struct ExtentBox;

// The look for $EXTMIN and $EXTMAX that findUsableExtents makes, in steps:
// a step may stop at a place in the input, and the look may go on from there
// in another context reading the same input, with the same result.
class ExtentSearch {
 public:
  // Reads groups on from the input's place until both are found, the group
  // 0 "EOF" or the input's end: true, the look is over. False when it stops
  // first before a group that begins at or past `stopAt`. A value group other
  // than 10/20 after $EXTMIN or $EXTMAX ends the conversion with
  // BadStructure, as any failure of the reader does.
  bool readOn(ConversionContext& ctx, int64_t stopAt = INT64_MAX);
  // Once the look is over: true, with `box` from $EXTMIN to $EXTMAX, when
  // both are there and can be used (findUsableExtents says how).
  bool usableExtents(ExtentBox& box) const;

 private:
  struct Corner {
    bool seen = false;
    bool hasX = false;
    bool hasY = false;
    float x = 0.0f;
    float y = 0.0f;
  };
  Corner corners_[2];  // $EXTMIN, $EXTMAX
  int pairs_ = 0;
};

class ByteSource;

// Whether the bytes of `source` from `from` on may hold a value line that the
// line reader reads as "$EXTMIN" or "$EXTMAX": false only when no '$' there
// is followed by E, X, T and M with nothing but spaces between them (the
// reader drops spaces). True also when the bytes cannot be read, or when the
// memory to read them cannot be had. With `to`, only a '$' before `to` is
// looked at (the letters after it may lie past `to`): the bytes cut in
// pieces at any places, some piece may name them exactly when the whole may.
bool mayNameExtents(ByteSource& source, int64_t from, int64_t to = INT64_MAX);

// Reads the input from its start for $EXTMIN and $EXTMAX as chooseDrawingScale
// does, but up to the group 0 "EOF" only, and rewinds it. True, with `box`
// from $EXTMIN to $EXTMAX, when both
// are there, each with an x (10) and a y (20), the minimum nowhere above the
// maximum, not equal to it in both x and y, and no value of magnitude 1e20
// or more. False when they are missing
// or not usable. A value group other than 10/20 ends the conversion with
// BadStructure, as without -M.
bool findUsableExtents(ConversionContext& ctx, ExtentBox& box);

}  // namespace tarnovex
