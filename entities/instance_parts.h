#pragma once
// The instances of a large top-level INSERT array converted in parts on
// several threads (app/conversion_parts.h): a part begins at an instance,
// and a part ahead first converts the instance before it, so that the block
// leaves in the records what it leaves after every instance.

#include "entities/insert_converter.h"

namespace tarnovex {

struct ConversionContext;

// Converts every instance of `array` in parts when the run allows several
// threads and the array is large; the context stands where
// expandInstancesFrom(ctx, array, 0) would start. True when done so: the
// output and the context are as that call leaves them. False, with nothing
// done, otherwise.
bool expandInstancesInParts(ConversionContext& ctx, const InstanceArray& array);

}  // namespace tarnovex
