#pragma once
// Reading entities into EntityState and handing each to its converter.

#include <cstdint>
#include <string_view>

#include "dxf/group_text.h"

namespace tarnovex {

struct ConversionContext;

// Runs the ENTITIES section: resets the block transform (and chainOpen),
// reads the first group and dispatches up to "ENDSEC". Always 1.
int16_t beginEntities(ConversionContext& ctx);

// Converts entities until the current name is "ENDSEC" or "ENDBLK" (0) or the
// current group is not a group 0 (-1, BadStructure stored). On entry the
// current group is the group 0 naming the first entity. Outside block
// instances, an entity whose code line begins at or past the context's
// `chunkLimit` is first shown to its `chunkBoundary`, which may stop the
// dispatcher there (kChunkEnd).
int16_t dispatchEntities(ConversionContext& ctx);

constexpr int16_t kChunkEnd = 2;

// The end of one part of a conversion done in parts (app/conversion_parts.h).
// Everything the conversion from the stop on depends on is in the context
// when it is asked.
class ChunkBoundary {
 public:
  virtual ~ChunkBoundary() = default;
  // True stops the converter at `key` (an input position, an instance).
  virtual bool reached(ConversionContext& ctx, int64_t key) = 0;
};

// Reads the groups of one entity up to and including the next group 0, then
// resolves BYBLOCK and BYLAYER. 1, or -1 when a group 8 named an unknown layer.
int16_t readEntityGroups(ConversionContext& ctx);

// Takes the groups of an entity that holds more values than EntityState
// (the vertices and faces of a MESH, the knots and points of a SPLINE):
// shown each group but the group 0 (with -M, of the handle, owner and
// subclass marker groups 5, 330 and 100 that follow each other, the first
// only) before readEntityGroups looks at it; true
// when it took the group, which then changes nothing else; false leaves the
// group to readEntityGroups as well.
class GroupTaker {
 public:
  virtual ~GroupTaker() = default;
  virtual bool take(ConversionContext& ctx, int16_t code, const GroupText& value) = 0;
};

// readEntityGroups with `taker` shown every group first.
int16_t readEntityGroups(ConversionContext& ctx, GroupTaker& taker);

// The layer a group 8 named last in the vertices of one polyline, and what
// the layer rule left for it.
struct LayerMemo {
  GroupText name;
  bool taken = false;
  bool known = false;
  int16_t color = 0;
  int16_t lineType = 0;
};

// readEntityGroups for one of the VERTEX entities of a polyline without -M:
// a group 8 naming the layer in `memo` (kept for one polyline's vertices
// only), whose values are still those the rule left, is not looked up again.
int16_t readVertexGroups(ConversionContext& ctx, LayerMemo& memo);

// Reads entity after entity, each after `resetEach` as readEntityGroups,
// until the group 0 that ends one names `last`, and leaves EntityState as
// that reading leaves it; without -M the values are taken only from the last
// group of each code (a scan for the last of many entities).
void readEntitiesUpTo(ConversionContext& ctx, std::string_view last,
                      void (*resetEach)(ConversionContext&));

// Elevation and thickness 0, colour and line type BYLAYER.
void resetEntityDefaults(ConversionContext& ctx);

}  // namespace tarnovex
