#pragma once
// While a drawing is measured, the pieces of the drawing itself (not of a
// block instance, not on a tilted plane), a polyline's outline pieces and
// arcs, a line, go to the measured box as they are computed: a piece whose
// points all lie strictly inside the box leaves it as it is, so its points
// need not be computed. A value that is not a number fails every comparison:
// such a piece is drawn.

namespace tarnovex {

struct ConversionContext;
struct ExtentBox;
struct InsertTransform;

// The pieces written now go to the measured box as computed, and may be
// passed over.
bool measuredAsComputed(const ConversionContext& ctx);

// (x, y) lies strictly inside the box on both axes.
bool insideMeasured(const ExtentBox& box, float x, float y);

// Every point the float of centre + u * reach, u in [-1, 1] (a float cosine or
// sine), product and sum rounded to double, lies strictly inside the box: the
// product lies in [-|reach|, |reach|] and each rounding keeps order, so the
// point lies between the floats of the centre less and plus |reach|.
bool reachInsideMeasured(const ExtentBox& box, double centerX, double centerY, double reach);

// Inside an instance: the four corners of the box minX..maxX, minY..maxY of
// points in block coordinates, carried by the instance's transform with the
// operations that carry its points, are all finite and lie strictly inside
// the box. Each operation rounds monotonically in each operand, so the
// corners bound every point carried from within that box; with every corner
// finite no step of a point between them overflows.
bool carriedCornersInsideMeasured(const InsertTransform& t, float minX, float minY, float maxX,
                                  float maxY, const ExtentBox& box);

}  // namespace tarnovex
