/*
 * Turns four-cornered filled entities into faces for drawQuad. Both converters read the entity's
 * groups, hold a PlaneScope while drawing, and rearrange the corners in ctx.entity itself into
 * outline order. A solid may also be split into two triangles where its outline crosses itself.
 */
#include "entities/trace_solid_converter.h"

#include <algorithm>
#include <utility>

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/entity_reader.h"
#include "entities/face_writer.h"
#include "entities/plane_geometry.h"

namespace tarnovex {

namespace {

// Accepts the bounds in either order and includes both ends.
bool between(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

int16_t convertTrace(ConversionContext& ctx) {
  if (readEntityGroups(ctx) == -1) return -1;
  const PlaneScope plane(ctx);
  EntityState& e = ctx.entity;
  // A TRACE lists its corners 1, 2, 3, 4 as 1, 2, 4, 3 around its outline.
  std::swap(e.pointX[2], e.pointX[3]);
  std::swap(e.pointY[2], e.pointY[3]);
  drawQuad(ctx, e.pointX, e.pointY, e.color, e.elevation, e.thickness);
  return 1;
}

int16_t convertSolid(ConversionContext& ctx) {
  if (readEntityGroups(ctx) == -1) return -1;
  const PlaneScope plane(ctx);
  EntityState& e = ctx.entity;
  // Equal third and fourth corners make a triangle, which needs no reordering: 1, 2, 3, 3 already
  // runs around the outline.
  if (e.pointX[2] == e.pointX[3] && e.pointY[2] == e.pointY[3]) {
    drawQuad(ctx, e.pointX, e.pointY, e.color, e.elevation, e.thickness);
    return 1;
  }
  // Outline order 1, 3, 4, 2, kept in the entity state for later entities.
  const float x1 = e.pointX[1], y1 = e.pointY[1];
  e.pointX[1] = e.pointX[2];
  e.pointY[1] = e.pointY[2];
  e.pointX[2] = e.pointX[3];
  e.pointY[2] = e.pointY[3];
  e.pointX[3] = x1;
  e.pointY[3] = y1;
  const float* qx = e.pointX;
  const float* qy = e.pointY;

  // The first and third edges of the outline, which face each other; they share no corner, so a
  // meeting point on them is a real crossing.
  const float lineAX[2] = {qx[0], qx[1]}, lineAY[2] = {qy[0], qy[1]};
  const float lineBX[2] = {qx[2], qx[3]}, lineBY[2] = {qy[2], qy[3]};
  float ix = 0.0f;
  float iy = 0.0f;
  if (intersectLines(lineAX, lineAY, lineBX, lineBY, ix, iy) == -1) {
    drawQuad(ctx, qx, qy, e.color, e.elevation, e.thickness);
    return 1;
  }
  // The point already lies on both lines, so a range test on each axis tells whether it falls
  // within the edge.
  const bool onA = between(ix, qx[0], qx[1]) && between(iy, qy[0], qy[1]);
  const bool onB = between(ix, qx[2], qx[3]) && between(iy, qy[2], qy[3]);
  if (onA || onB) {
    // The outline crosses itself (or one edge's line cuts the other edge):
    // two triangles meeting at the crossing.
    const float firstX[4] = {qx[0], qx[3], ix, ix}, firstY[4] = {qy[0], qy[3], iy, iy};
    // Repeating the crossing fills the fourth corner of each triangle. Corners read as (0,0),
    // (4,0), (4,4), (0,4) become the outline (0,0), (4,4), (0,4), (4,0), crossing at (2,2); the
    // faces are (0,0), (4,0), (2,2) and (4,4), (0,4), (2,2).
    const float secondX[4] = {qx[1], qx[2], ix, ix}, secondY[4] = {qy[1], qy[2], iy, iy};
    drawQuad(ctx, firstX, firstY, e.color, e.elevation, e.thickness);
    drawQuad(ctx, secondX, secondY, e.color, e.elevation, e.thickness);
    return 1;
  }
  drawQuad(ctx, qx, qy, e.color, e.elevation, e.thickness);
  return 1;
}

}  // namespace tarnovex
