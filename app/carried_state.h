#pragma once
// What one entity hands on to the next: the records of a conversion that the
// converters read and leave behind (the entity's groups, the block transform,
// the polyline slots, the nesting, the open chain, the run's settings and
// failure, the reader's place). Caches, counters and the I/O are not part of
// it: a conversion that starts from the same carried state at the same input
// position writes the same bytes. The box a measuring pass widens is copied
// with it but compared by neither: it is a sum over the points taken, not
// something an entity reads.

#include <string>

namespace tarnovex {

struct ConversionContext;

// Copies the carried state of `from` into `to`, placing `to`'s reader where
// `from`'s stands. `to` reads the same input.
void copyCarriedState(ConversionContext& to, const ConversionContext& from);

// The carried state as bytes: two contexts carry the same state exactly when
// their encodings are equal. Numbers are compared by their bits (-0 is not 0).
std::string encodeCarriedState(const ConversionContext& ctx);
// The same into `out`, whose room is used again.
void encodeCarriedState(const ConversionContext& ctx, std::string& out);

}  // namespace tarnovex
