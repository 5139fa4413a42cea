#include "orv/drawing_extents.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/conversion_context.h"
#include "dxf/byte_source.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "orv/drawing_origin.h"
#include "orv/drawing_scale.h"

namespace tarnovex {

namespace {

// An empty drawing's extents are written as (1e20, 1e20) to (-1e20, -1e20).
constexpr double kPlaceholderMagnitude = 1e20;

bool usable(float minX, float minY, float maxX, float maxY) {
  if (minX > maxX || minY > maxY) return false;
  // Extents that describe no area (many programs write (0, 0, 0) for both)
  // say nothing about the drawing's size.
  if (minX == maxX && minY == maxY) return false;
  for (const float v : {minX, minY, maxX, maxY}) {
    if (!(std::fabs(static_cast<double>(v)) < kPlaceholderMagnitude)) return false;
  }
  return true;
}

}  // namespace

bool mayNameExtents(ByteSource& source, int64_t from, int64_t to) {
  constexpr size_t kBlock = size_t{1} << 16;
  constexpr char kName[] = "$EXTM";
  std::unique_ptr<char[]> bytes;
  try {
    bytes = std::make_unique_for_overwrite<char[]>(kBlock);
  } catch (const std::bad_alloc&) {
    return true;  // the look reads on instead
  }
  size_t matched = 0;  // of kName, across blocks
  for (int64_t offset = from;;) {
    if (matched == 0 && offset >= to) return false;
    const int64_t n = source.readAt(offset, bytes.get(), kBlock);
    if (n < 0) return true;
    if (n == 0) return false;
    const char* p = bytes.get();
    const char* const end = p + n;
    // The '$'s from `to` on are not looked at.
    const char* const dollarsEnd = to - offset < n ? p + (to > offset ? to - offset : 0) : end;
    offset += n;
    while (p < end) {
      if (matched == 0) {
        if (p >= dollarsEnd) break;
        p = static_cast<const char*>(std::memchr(p, '$', static_cast<size_t>(dollarsEnd - p)));
        if (p == nullptr) break;
        ++p;
        matched = 1;
        continue;
      }
      const char c = *p++;
      if (c == ' ') continue;
      if (c == kName[matched]) {
        if (++matched == sizeof kName - 1) return true;
      } else {
        matched = c == '$' ? 1 : 0;
      }
    }
  }
}

bool ExtentSearch::readOn(ConversionContext& ctx, int64_t stopAt) {
  GroupText value;
  try {
    while (pairs_ < 2) {
      if (ctx.input.position() >= stopAt) return false;
      const int16_t code = readGroup(ctx, value);
      if (code == 0 && value == "EOF") break;
      if (!(value == "$EXTMIN" || value == "$EXTMAX")) continue;
      const std::string variable(value.view());
      Corner& corner = corners_[value == "$EXTMAX" ? 1 : 0];
      corner.seen = true;
      for (int i = 0; i < 2; ++i) {
        const NumberGroup group = readExtentValue(ctx, variable);
        if (group.code == 10) {
          corner.x = group.value;
          corner.hasX = true;
        } else {
          corner.y = group.value;
          corner.hasY = true;
        }
      }
      ++pairs_;
    }
  } catch (const ConversionError& error) {
    // A file that ends without "EOF" has no extents either; the conversion
    // meets its end again and reports it there.
    if (!error.report().endOfInput) throw;
  }
  return true;
}

bool ExtentSearch::usableExtents(ExtentBox& box) const {
  const Corner& min = corners_[0];
  const Corner& max = corners_[1];
  if (pairs_ < 2 || !min.seen || !min.hasX || !min.hasY || !max.seen || !max.hasX || !max.hasY) {
    return false;
  }
  if (!usable(min.x, min.y, max.x, max.y)) return false;
  box = ExtentBox{};
  box.take(min.x, min.y);
  box.take(max.x, max.y);
  return true;
}

bool findUsableExtents(ConversionContext& ctx, ExtentBox& box) {
  ExtentSearch search;
  search.readOn(ctx);
  rewindInput(ctx);
  return search.usableExtents(box);
}

}  // namespace tarnovex
