#pragma once
// -M: a drawing far from the origin (a site plan in survey coordinates, a
// part drawn at (50000, 80000)) is drawn relative to the centre of its
// extents, so that the unit factor fits the drawing's size rather than its
// distance from (0, 0), and no detail is lost to single precision.

#include <limits>

namespace tarnovex {

struct ConversionContext;
struct DrawingScale;

// The extents a scale is chosen from, in drawing units: $EXTMIN and $EXTMAX,
// or what the measuring pass found. An axis that took no value has its
// minimum above its maximum.
struct ExtentBox {
  float minX = std::numeric_limits<float>::infinity();
  float minY = std::numeric_limits<float>::infinity();
  float maxX = -std::numeric_limits<float>::infinity();
  float maxY = -std::numeric_limits<float>::infinity();
  // The largest magnitude of the heights of edges in space (3D faces, 3D
  // polylines, meshes, sloped lines) the measuring pass met; 0 for the
  // header's extents, whose z is not read.
  float maxHeight = 0.0f;

  // Widens the box to hold (x, y); a value that is not finite is passed over.
  void take(float x, float y);
  // Widens maxHeight to hold the height z; a value that is not finite is
  // passed over.
  void takeHeight(float z);
  // Widens the box by `later`, the box of points taken after this one's: the
  // bits are those of taking all of them into one box in that order (of two
  // equal values, -0 and 0, the one taken last).
  void merge(const ExtentBox& later);
};

// Fixes the drawing's origin in `scale` and returns the drawing extent the
// scale is chosen from. When the largest magnitude of the box's four values
// is more than 4 times its larger half-side, the origin is the box's centre;
// otherwise it is (0, 0) and the result is that largest magnitude, as the
// extents give it without -M. The result is the largest magnitude of the box
// moved by the origin (each value taken relative to it in double precision,
// stored as a float). An axis without values counts as 0 to 0. The heights
// take no part in the origin; the result is at least the box's maxHeight.
float placeDrawing(DrawingScale& scale, const ExtentBox& box);

// A drawing coordinate (`value` as read, in drawing units) in ORV units:
// taken relative to the drawing's origin, then times the unit factor, both in
// double precision. Inside a block definition the coordinates are the
// block's own and are only scaled. `mirrored`: the x lies in a plane seen
// from below, which its reader turns (x to -x) afterwards, so the origin's x
// is added instead of subtracted. With the origin (0, 0) the value is what
// scaledValue gives.
double placedX(const ConversionContext& ctx, double value, bool mirrored = false);
double placedY(const ConversionContext& ctx, double value);
// The same stored as a float, as the entity's points are.
float drawingX(const ConversionContext& ctx, double value, bool mirrored = false);
float drawingY(const ConversionContext& ctx, double value);

}  // namespace tarnovex
