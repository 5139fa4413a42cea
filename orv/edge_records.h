#pragma once
// The vertex records of the ORV body and the edge emitter through which every
// converter sends its edges.

#include <cstdint>

#include "orv/record_format.h"

namespace tarnovex {

struct ConversionContext;
using orv::RecordKind;

struct EdgeRecord {
  float x = 0.0f, y = 0.0f, z = 0.0f;  // ORV units; z is the height
  RecordKind kind = RecordKind::ChainStart;
  int16_t color = 0;     // resolved DXF colour number
  int16_t lineType = 0;  // line-type code; edgeFlag on face records
};

// Writes the record as four words: x, height, y (rounded; a FaceNormal's
// truncated) and the attribute word.
void writeEdgeRecord(ConversionContext& ctx, const EdgeRecord& record);

// Writes a face at `height` as writeEdgeRecord writes its records one by one,
// in one request: its 2 to 4 corners (FaceFirst, then FaceNext), the record
// of its extrusion (x `up`, height `down`) and its upward normal (height
// 16384).
void writeFaceRecords(ConversionContext& ctx, const float* xs, const float* ys, int corners,
                      float height, float up, float down, int16_t color, int16_t style);

// Sends one edge: transformed when inside a block, dropped when it leaves the
// ORV range, written as a chain segment (thin) or a vertical face (thick).
// `continues` 1: the next edge starts at this one's end, same chain.
// Returns 1 (written, or a thick zero-length edge) or -1 (dropped; an open
// chain is then closed with the end mark).
int16_t emitEdge(ConversionContext& ctx, const float xs[2], const float ys[2], int16_t color,
                 int16_t lineType, double elevation, double thickness, int16_t continues);

// Widens the measured extents by the points.
void measurePoints(ConversionContext& ctx, const float* xs, const float* ys, int count);

// The horizontal normal of the edge (x0, y0)-(x1, y1), turned +90 degrees and
// scaled to 16384.
void edgeNormal(const int16_t xs[2], const int16_t ys[2], int16_t& nx, int16_t& ny);

}  // namespace tarnovex
