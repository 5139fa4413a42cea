#pragma once
// A large ENTITIES section converted in parts on several threads
// (app/conversion_parts.h): cut every `chunkBytes` input bytes, a part
// beginning at the first entity at or past its cut.

namespace tarnovex {

struct ConversionContext;

// Converts the ENTITIES section in parts when the run allows several threads
// and the rest of the input is large enough; the current group is the group
// 0 naming the first entity. True when done so: the output and the context
// are as dispatchEntities leaves them, and a failure ends the conversion as it
// would. False, with nothing done, otherwise (also when the memory of a
// part cannot be had).
bool convertEntitiesInParts(ConversionContext& ctx);

}  // namespace tarnovex
