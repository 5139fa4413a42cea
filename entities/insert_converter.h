#pragma once
// INSERT: block references, nested and in column/row arrays.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the INSERT entity named in groupValue: every instance of its
// column/row array re-reads the block definition through the dispatcher with
// the combined transform set. Returns with the next entity's name in
// groupValue, the input and the block transform exactly as they were after
// the INSERT's own groups. A missing block, counts of 0 or less, a block
// already being expanded around this INSERT and a 65th nesting level draw
// nothing. -1 when the INSERT's layer is unknown (dropped), else 1.
int16_t convertInsert(ConversionContext& ctx);

// The instances of one INSERT: its block and its column/row array, the steps
// already scaled. Instance i stands in column i / rows, row i % rows. The
// steps run along the drawing's axes (columnStep along x, rowStep along y),
// or, in a turned array (-M, a rotated INSERT or one inside a rotated
// instance), they are the vectors (columnStep, columnStepY) and
// (rowStepX, rowStep).
struct InstanceArray {
  int32_t blockPosition = 0;
  int16_t columns = 1;
  int16_t rows = 1;
  float columnStep = 0.0f;
  float rowStep = 0.0f;
  bool turned = false;
  float columnStepY = 0.0f;
  float rowStepX = 0.0f;
  int64_t count() const { return columns > 0 && rows > 0 ? int64_t{columns} * rows : 0; }
};

// Converts the instances from `first` on, column by column, the rows of one
// column first, and stops before instance `end`; the block transform stands
// at the start of instance `first`. In the top-level INSERT, an instance from
// the context's `instanceLimit` on is first shown to its `chunkBoundary`,
// which may stop here (kChunkEnd; else 1). `next`, when given, receives the
// instance it stopped before (the count when every instance was converted).
int16_t expandInstancesFrom(ConversionContext& ctx, const InstanceArray& array, int64_t first,
                            int64_t end = INT64_MAX, int64_t* next = nullptr);

// Moves the block transform from the start of instance `from` to the start
// of instance `to` (later), with the same sums the instances between would
// make.
void placeAtInstance(ConversionContext& ctx, const InstanceArray& array, int64_t from,
                     int64_t to);

}  // namespace tarnovex
