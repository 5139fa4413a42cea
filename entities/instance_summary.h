#pragma once
// While a drawing is measured, an instance of an INSERT (at any level, under
// its own transform) whose points cannot widen the measured box is passed
// over instead of expanded. What the block's entities would leave behind
// comes from a summary of the block: the box of the points its entities hand
// to the writers before the block transform (the block measured once under
// the identity transform), and, of each value of the entity state and the
// polyline state, whether the block sets it (to what), hands on what it
// found, copies another value it found, or takes one of the instance's
// style values (its BYBLOCK colour and line type, its layer's). A block
// qualifies only when each of its entities draws from its own groups alone:
// LINE, CIRCLE, ARC and SOLID with all their points, POINT, 2D POLYLINE with
// VERTEX entities of their points, and the entities that are only read
// (TEXT, SEQEND and the like), in the drawing's plane, without a failure and
// without heights.

#include <cstdint>
#include <string_view>

#include "entities/entity_state.h"
#include "entities/polyline_state.h"
#include "entities/plane_mirror.h"

namespace tarnovex {

struct ConversionContext;
struct InsertTransform;
struct ExtentBox;

// The entities read while a block is summarised: whether every one of them
// is of a kind that qualifies, with the groups that kind draws from.
class BlockWatch {
 public:
  void begin(EntityType type, std::string_view name);
  void group(int16_t code);
  void end(const EntityState& e);
  bool qualifies() const { return qualifies_; }

 private:
  enum class Kind { Header, Line, Circle, Arc, Solid, Point, Polyline, Vertex, ReadOnly };
  Kind kind_ = Kind::Header;
  uint32_t seen_ = 0;  // bit per point, radius and angle group: see bitOf
  int entities_ = 0;
  bool polylines_ = false;  // a POLYLINE header was read
  bool qualifies_ = true;
};

// The extremes of the block's points, carried by `t` as the writers carry
// them, lie strictly inside `box` on both axes: no point of the instance can
// change it. Rounding to nearest is monotone in every operand of the
// transform's sums and products, so the corners of the block's box, carried
// by the same operations, bound every point carried from within it.
bool carriedInside(const InsertTransform& t, float minX, float minY, float maxX, float maxY,
                   const ExtentBox& box);

// One instance of an INSERT while measuring, before its block is read: it is passed over (passedOver: the context stands as the expansion
// would leave it, apart from the points not taken), or it is expanded, and
// the block may be summarised from this expansion (finish, after it).
class InstanceProbe {
 public:
  InstanceProbe(ConversionContext& ctx, int32_t blockPosition);
  ~InstanceProbe();
  InstanceProbe(const InstanceProbe&) = delete;
  InstanceProbe& operator=(const InstanceProbe&) = delete;
  bool passedOver() const { return passedOver_; }
  // After the instance was expanded: completes a summary begun here.
  void finish();

 private:
  ConversionContext& ctx_;
  bool passedOver_ = false;
  bool pending_ = false;  // the context's summaries hold a summary begun here
};

// The summaries of a measuring context, by block and INSERT style.
struct InstanceSummaries;
void releaseInstanceSummaries(InstanceSummaries* summaries);

}  // namespace tarnovex
