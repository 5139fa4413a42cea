#include "entities/face_writer.h"

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "entities/plane_geometry.h"
#include "entities/tilted_plane.h"
#include "orv/chain_edges.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

struct Corners {
  float x[4];
  float y[4];
  int16_t rx[4];  // the rounded corners, whose floats x and y hold
  int16_t ry[4];
  int last = 3;  // index of the last corner still in use

  bool same(int a, int b) const { return rx[a] == rx[b] && ry[a] == ry[b]; }
  void remove(int i) {
    // Over the three places a corner may move to, each tested, so that the
    // shift is made in place rather than by calls of memmove.
    for (int k = 0; k < 3; ++k) {
      if (k >= i && k < last) {
        x[k] = x[k + 1];
        y[k] = y[k + 1];
        rx[k] = rx[k + 1];
        ry[k] = ry[k + 1];
      }
    }
    --last;
  }
};

// Removes each corner equal to the one kept before it, then the last when it
// equals the first: corners are compared as rounded whole units, which their
// floats are. Keeping a corner unless it repeats the last one kept is what
// removing repeated neighbours one by one comes to.
void removeRepeatedCorners(Corners& c) {
  int kept = 0;
  for (int k = 1; k < 4; ++k) {
    if (c.same(k, kept)) continue;
    ++kept;
    c.x[kept] = c.x[k];
    c.y[kept] = c.y[k];
    c.rx[kept] = c.rx[k];
    c.ry[kept] = c.ry[k];
  }
  c.last = kept;
  if (c.same(c.last, 0)) --c.last;
}

// Is v on the line through u and w, judged on the float values?
bool collinear(const float xs[3], const float ys[3]) {
  if (xs[0] != xs[2]) {
    const float lineX[2] = {xs[0], xs[2]};
    const float lineY[2] = {ys[0], ys[2]};
    double slope = 0.0;
    double intercept = 0.0;
    lineThrough(lineX, lineY, slope, intercept);
    return static_cast<float>(slope * xs[1] + intercept) == ys[1];
  }
  return xs[1] == xs[0];
}

void removeCollinearCorners(Corners& c) {
  int i = 0;
  while (i <= c.last && c.last >= 2) {
    int index[3] = {i, i + 1, i + 2};
    for (int& k : index) {
      if (k > c.last) k -= c.last + 1;
    }
    const float xs[3] = {c.x[index[0]], c.x[index[1]], c.x[index[2]]};
    const float ys[3] = {c.y[index[0]], c.y[index[1]], c.y[index[2]]};
    if (collinear(xs, ys)) {
      c.remove(index[medianCornerIndex(xs, ys)]);
    } else {
      ++i;
    }
  }
}

}  // namespace

void drawQuad(ConversionContext& ctx, const float xs[4], const float ys[4], int16_t color,
              double elevation, double thickness) {
  if (ctx.plane.tilted || ctx.transform.spatial) {
    drawTiltedQuad(ctx, xs, ys, color, elevation, thickness);
    return;
  }
  Corners c;
  for (int i = 0; i < 4; ++i) {
    c.x[i] = xs[i];
    c.y[i] = ys[i];
  }
  float e = static_cast<float>(elevation);
  float h = static_cast<float>(thickness);
  if (ctx.transform.insideBlock != 0) transformPoints(ctx.transform, c.x, c.y, e, h, 4);
  if (ctx.measuring) {
    measurePoints(ctx, c.x, c.y, 4);
    return;
  }

  // Each corner's range test and rounding as the edge emitter places a
  // point (already carried: not transformed again), then snapped to it.
  if (!placeCorners(c.x, c.y, c.rx, c.ry, c.x, c.y)) {
    if (ctx.run.remeasureOnDrop) measureAgain(ctx);
    return;
  }
  const float top = e + h;
  if (!inCoordinateRangeFloat(e) || !inCoordinateRangeFloat(h) || !inCoordinateRangeFloat(top)) {
    return;
  }
  removeRepeatedCorners(c);
  removeCollinearCorners(c);

  if (c.last < 1) return;
  if (c.last == 1) {
    // One edge between the two corners left, already carried and rounded:
    // written as the edge emitter writes it from untransformed points.
    const PlacedHeights heights = plainHeights(e, h);
    const PlacedPoint a{c.x[0], c.y[0], true, c.rx[0], c.ry[0]};
    const PlacedPoint b{c.x[1], c.y[1], true, c.rx[1], c.ry[1]};
    drawnEdge(ctx, a, b, heights, color, 0, 0);
    return;
  }
  const int16_t style = ctx.run.edgeFlag ? 1 : 0;
  const float up = h > 0.0f ? static_cast<float>(truncateToInt16(h)) : 0.0f;
  const float down = h < 0.0f ? static_cast<float>(truncateToInt16(-h)) : 0.0f;
  writeFaceRecords(ctx, c.x, c.y, c.last + 1, e, up, down, color, style);
}

}  // namespace tarnovex
