#pragma once
// The instances of a large top-level INSERT array converted in parts on
// several threads (app/conversion_parts.h): a part begins at an instance,
// and a part ahead first converts the instance before it, so that the block
// leaves in the records what it leaves after every instance.

#include "entities/insert_converter.h"

namespace tarnovex {

struct ConversionContext;

// Whether `array`, of the top-level INSERT, may go in parts: the run allows
// several threads and it has instances after the first.
bool mayExpandInParts(const ConversionContext& ctx, const InstanceArray& array);

// What the first instance of an array took: the groups it read and the ORV
// bytes it wrote.
struct InstanceCost {
  int64_t groups = 0;
  int64_t bytes = 0;
};

// Converts the instances of an array that may go in parts from `first` on in
// parts when that is worth it, the first instance having cost `cost`; the context stands where
// expandInstancesFrom(ctx, array, first) would start. True when done so: the
// output and the context are as that call leaves them. False, with nothing
// done, otherwise (also when the memory of a part cannot be had).
bool expandInstancesInParts(ConversionContext& ctx, const InstanceArray& array, int64_t first,
                            const InstanceCost& cost);

}  // namespace tarnovex
