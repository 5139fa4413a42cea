#include "entities/entity_reader.h"

#include <bit>
#include <cstdint>
#include <string>

#include "app/conversion_context.h"
#include "app/parallel_entities.h"
#include "dxf/group_reader.h"
#include "dxf/group_reader_inline.h"
#include "dxf/group_values.h"
#include "dxf/layer_table.h"
#include "entities/circle_arc_converter.h"
#include "entities/ellipse_converter.h"
#include "entities/entity_replay.h"
#include "entities/face3d_converter.h"
#include "entities/mesh_converter.h"
#include "entities/lwpolyline_converter.h"
#include "entities/plane_mirror.h"
#include "entities/hatch_converter.h"
#include "orv/drawing_origin.h"
#include "entities/insert_converter.h"
#include "entities/line_converter.h"
#include "entities/point_converter.h"
#include "entities/polyline_converter.h"
#include "entities/spline_converter.h"
#include "entities/trace_solid_converter.h"

namespace tarnovex {

namespace {

// An ELLIPSE's group 11/21 is its major axis, relative to the centre: a
// length, not a place in the drawing.
bool isVector(EntityType type, int point) { return type == EntityType::Ellipse && point == 1; }

// A length: the value times the unit factor.
float scaled(ConversionContext& ctx, const GroupText& value) {
  return static_cast<float>(groupNumberInline(ctx, value) * static_cast<double>(ctx.scale.unitFactor));
}

// The text "0.0", whose decimal value is +0.
inline bool isPlainZero(const GroupText& value) {
  return value.length == 3 && value.bytes[0] == '0' && value.bytes[1] == '.' &&
         value.bytes[2] == '0';
}

float plain(ConversionContext& ctx, const GroupText& value) {
  return static_cast<float>(groupNumberInline(ctx, value));
}

// The layer rule of group 8: inside a block, layer "0" takes the layer values
// of the INSERT that placed the block; otherwise the layer table decides.
bool applyLayer(ConversionContext& ctx, const GroupText& value) {
  EntityState& e = ctx.entity;
  if (ctx.transform.insideBlock != 0 && value == "0") {
    e.layerColor = ctx.transform.insertLayerColor;
    e.layerLineType = ctx.transform.insertLayerLineType;
    return true;
  }
  return findLayer(ctx, value.view(), e.layerColor, e.layerLineType) == 1;
}

// Current drawings give heights as the z of their points: without a group
// 38, an entity lies at the z of its first point (a centre, an insertion
// point, a block's base point). A LINE whose ends differ in z is sloped; its
// converter draws it from pointZ.
void heightFromZ(EntityState& e, EntityType type) {
  if (e.hasElevation) return;
  switch (type) {
    case EntityType::Line:
    case EntityType::Point:
    case EntityType::Circle:
    case EntityType::Arc:
    case EntityType::Ellipse:
    case EntityType::Trace:
    case EntityType::Solid:
    case EntityType::Insert:
    case EntityType::Polyline:
    case EntityType::Block:
      e.elevation = e.pointZ[0];
      break;
    default:
      break;
  }
}

}  // namespace

void resetEntityDefaults(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  e.lineType = kByLayer;
  e.color = kByLayer;
  e.elevation = 0.0f;
  e.thickness = 0.0f;
}

namespace {

// Takes one group other than 0 of the entity being read into EntityState, as
// the switch over its code does; false when a group 8 named an unknown layer.
// The x values of groups 10 to 13, as read, go into `xRead` and `xsRead`.
// `modern` is the run's -M: the groups only -M reads are taken too, in the
// same switch. With `offPage` the group came off the page in a run of
// groups (readGroupsWhile), where the input does not stand after it: the
// handle's group then passes over nothing, the owner and subclass markers
// after it being read as groups that set nothing.
[[gnu::always_inline]] inline bool takeEntityGroup(ConversionContext& ctx, int16_t code,
                                                   const GroupText& value, EntityType type,
                                                   double xRead[4], unsigned& xsRead,
                                                   bool modern, bool offPage = false) {
  EntityState& e = ctx.entity;
  bool known = true;
  switch (code) {
    case 2:
      e.name = value;
      break;
    case 6:
      // Current writers name BYLAYER where R12 writers leave the group out;
      // -M takes the layer's line type then, as without the group.
      e.lineType = modern && namesByLayer(value.view()) ? kByLayer
                                                        : lineTypeCode(value.view(), modern);
      break;
    case 8:
      if (!applyLayer(ctx, value)) known = false;
      break;
    case 10: case 11: case 12: case 13: {
      const int i = code - 10;
      const double v = groupNumberInline(ctx, value);
      if (isVector(type, i)) {
        e.pointX[i] = static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor));
      } else {
        e.pointX[i] = drawingX(ctx, v);
        xRead[i] = v;
        xsRead |= 1u << i;
      }
      break;
    }
    case 20: case 21: case 22: case 23: {
      const int i = code - 20;
      const double v = groupNumberInline(ctx, value);
      e.pointY[i] = isVector(type, i)
                        ? static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor))
                        : drawingY(ctx, v);
      break;
    }
    case 38:
      if (modern) e.hasElevation = true;
      e.elevation = scaled(ctx, value);
      break;
    case 39:
      e.thickness = scaled(ctx, value);
      break;
    case 40: {
      const double v = groupNumberInline(ctx, value);
      e.radius = static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor));
      if (modern) e.ellipseRatio = v;
      break;
    }
    case 41: {
      const double v = groupNumberInline(ctx, value);
      e.insertScaleX = static_cast<float>(v);
      e.endWidth = static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor));
      if (modern) e.ellipseStart = v;
      break;
    }
    case 42: {
      const double v = groupNumberInline(ctx, value);
      e.bulge = static_cast<float>(v);
      e.insertScaleY = e.bulge;
      if (modern) e.ellipseEnd = v;
      break;
    }
    case 43: {
      const double v = groupNumberInline(ctx, value);
      e.insertScaleZ = static_cast<float>(v);
      if (modern) e.constantWidth = static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor));
      break;
    }
    case 44:
      e.columnSpacing = scaled(ctx, value);
      break;
    case 45:
      e.rowSpacing = scaled(ctx, value);
      break;
    case 50:
      e.startAngle = plain(ctx, value);
      break;
    case 51:
      e.endAngle = plain(ctx, value);
      break;
    case 62:
      e.color = leadingInteger(value.view());
      break;
    case 70:
      e.flags = leadingInteger(value.view());
      e.columnCount = e.flags;
      break;
    case 71:
      e.rowCount = leadingInteger(value.view());
      // 71 is also the first corner of a face record with -M.
      if (modern) e.faceVertices[0] = e.rowCount;
      break;
    case 67:
      if (modern) e.paperSpace = leadingInteger(value.view()) == 1;
      break;
    case 210:
      if (modern) e.extrusionX = decimalValue(value.view());
      break;
    case 220:
      if (modern) e.extrusionY = decimalValue(value.view());
      break;
    case 230:
      if (modern) e.extrusionZ = decimalValue(value.view());
      break;
    case 30: case 31: case 32: case 33:
      // Most heights are written "0.0", whose value +0 needs no reading.
      if (modern) {
        e.pointZ[code - 30] =
            isPlainZero(value) ? static_cast<float>(0.0 * static_cast<double>(ctx.scale.unitFactor))
                               : scaled(ctx, value);
      }
      break;
    case 72: case 73: case 74:
      if (modern) e.faceVertices[code - 71] = leadingInteger(value.view());
      break;
    case 5:
      // Current writers follow an entity's handle with its owner and a
      // subclass marker, which nobody reads either: passed over unseen.
      if (modern && !offPage) passOverUnreadGroups(ctx);
      break;
    default:
      break;
  }
  return known;
}

// BYBLOCK and BYLAYER of colour and line type resolved.
void resolveEntityStyle(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  if (e.color == kByBlock) e.color = ctx.transform.blockColor;
  if (e.color == kByLayer) e.color = e.layerColor;
  if (e.lineType == kLineTypeByBlock) e.lineType = ctx.transform.blockLineType;
  if (e.lineType == kByLayer) e.lineType = e.layerLineType;
}

// Reads groups into `value` and hands each to `take(code, value)` until it
// returns false. With `plain` (no -T counter, no work budget, no memo of the
// groups of block instances) the usual groups are read straight off the page
// up to the one at which the reader looks for Ctrl-C; that one and any group
// of another shape are read the general way. Without kModern the lines end
// in CR LF; with it (-M) also in a LF alone, the handle, owner and subclass
// marker groups of a run are counted but not handed to `take`, and the
// comments that the general way passes over (group 999) come off the page
// too: `take` is handed them.
template <bool kModern = false, typename Take>
[[gnu::always_inline]] inline void readGroupsWhile(ConversionContext& ctx, GroupText& value,
                                                   bool plain, Take&& take) {
  for (bool more = true; more;) {
    if (plain) {
      int64_t codeStart = 0;
      int64_t valueStart = 0;
      // The groups of the run come off the page: no memo entry is theirs,
      // also while `take` is handed them.
      ctx.lastMemoEntry = nullptr;
      ctx.lastSharedEntry = nullptr;
      const int64_t limit = 4095 - (ctx.groupsRead & 4095);
      const int64_t n = ctx.input.readUsualGroups<kModern, kModern>(value, limit, codeStart, valueStart,
                                                  [&](int16_t code, const GroupText& text)
                                                      __attribute__((always_inline)) {
                                                    more = take(code, text);
                                                    return more;
                                                  });
      if (n != 0) {
        ctx.groupsRead += n;
        ctx.codeLinePosition = codeStart;
        ctx.valueLinePosition = valueStart;
        if (!more) return;
      }
    }
    more = take(readGroupInline(ctx, value), value);
  }
}

// True when the groups may be read plainly (readGroupsWhile), with -M or
// without it.
bool plainGroups(const ConversionContext& ctx) {
  return !ctx.run.traceFlag && ctx.run.groupBudget <= 0 && ctx.nesting.depth == 0;
}

// The same for a reading without -M.
bool plainReading(const ConversionContext& ctx) { return !ctx.run.modern && plainGroups(ctx); }

// The fields of the entity state a kept reading holds, each handed to `copy`
// as (the state's field, the record's field) when the ReplayField bits `set`
// say its groups set it, or always for the values reset per entity: keeping
// copies them one way, restoring the other. With kModern also the values
// only -M reads. The layer values, which layer "0" takes from the INSERT,
// are not among them.
template <bool kModern, class State, class Record, class Copy>
[[gnu::always_inline]] inline void forEachKeptField(State& e, Record& r, uint32_t set, Copy copy) {
  const auto when = [&](uint32_t bit, auto& field, auto& kept) {
    if ((set & bit) != 0) copy(field, kept);
  };
  copy(e.lineType, r.lineType);
  copy(e.color, r.color);
  copy(e.elevation, r.elevation);
  copy(e.thickness, r.thickness);
  when(kReplayName, e.name, r.name);
  for (int i = 0; i < 4; ++i) {
    when(kReplayX0 << i, e.pointX[i], r.pointX[i]);
    when(kReplayY0 << i, e.pointY[i], r.pointY[i]);
  }
  when(kReplayRadius, e.radius, r.radius);
  when(kReplay41, e.endWidth, r.endWidth);
  when(kReplay41, e.insertScaleX, r.insertScaleX);
  when(kReplay42, e.bulge, r.bulge);
  when(kReplay42, e.insertScaleY, r.insertScaleY);
  when(kReplay43, e.insertScaleZ, r.insertScaleZ);
  when(kReplay44, e.columnSpacing, r.columnSpacing);
  when(kReplay45, e.rowSpacing, r.rowSpacing);
  when(kReplay50, e.startAngle, r.startAngle);
  when(kReplay51, e.endAngle, r.endAngle);
  when(kReplay70, e.flags, r.flags);
  when(kReplay70, e.columnCount, r.columnCount);
  when(kReplay71, e.rowCount, r.rowCount);
  if constexpr (kModern) {
    copy(e.hasElevation, r.hasElevation);
    for (int i = 0; i < 4; ++i) {
      copy(e.faceVertices[i], r.faceVertices[i]);
      copy(e.pointZ[i], r.pointZ[i]);
    }
    copy(e.constantWidth, r.constantWidth);
    copy(e.extrusionX, r.extrusionX);
    copy(e.extrusionY, r.extrusionY);
    copy(e.extrusionZ, r.extrusionZ);
    when(kReplayRadius, e.ellipseRatio, r.ellipseRatio);
    when(kReplay41, e.ellipseStart, r.ellipseStart);
    when(kReplay42, e.ellipseEnd, r.ellipseEnd);
  }
}

// What the groups of an entity set, before BYBLOCK and BYLAYER are resolved,
// into `record` (whose `set` is already filled in).
template <bool kModern>
void keepReading(const ConversionContext& ctx, EntityRecord& record) {
  const EntityState& e = ctx.entity;
  record.layerColor = e.layerColor;
  record.layerLineType = e.layerLineType;
  forEachKeptField<kModern>(e, record, record.set,
                            [](const auto& field, auto& kept) { kept = field; });
}

// readEntityGroups of a run without -M and of one with (kModern): each a
// loop of its own. With kRecord (without -M, inside a block instance, no
// taker) what the groups set goes into `record` as well.
template <bool kModern, bool kRecord = false>
int16_t readGroupsOf(ConversionContext& ctx, GroupTaker* taker, EntityRecord* record = nullptr) {
  EntityState& e = ctx.entity;
  int16_t result = 1;
  resetEntityDefaults(ctx);
  constexpr bool modern = kModern;
  const EntityType type = modern ? entityType(e.groupValue.view()) : EntityType::Other;
  if (modern) {
    e.extrusionX = 0.0;
    e.extrusionY = 0.0;
    e.extrusionZ = 1.0;
    e.paperSpace = false;
    e.constantWidth = 0.0f;
    for (float& z : e.pointZ) z = 0.0f;
    e.hasElevation = false;
    for (int16_t& v : e.faceVertices) v = 0;
  }
  GroupText& value = e.groupValue;
  // The drawing coordinates x read (groups 10 to 13), as read, for an entity
  // in a mirrored plane.
  double xRead[4] = {};
  unsigned xsRead = 0;
  // Without -M, inside block instances, without -T, a work budget or the
  // memo of other threads, a group the memo holds where it looks first is
  // handed out from it as readOneGroup hands it out, without the reader's
  // other work; the group at which the reader looks for Ctrl-C and any other
  // group are read the general way. (With -M the compiler then keeps the
  // loop less well: more instructions, not fewer.)
  const bool fromMemo = !modern && ctx.nesting.depth > 0 && ctx.sharedMemo == nullptr &&
                        !ctx.run.traceFlag && ctx.run.groupBudget <= 0;
  uint32_t set = 0;
  bool layerOfInsert = false;
  // Outside block instances, without a taker, -T or a work budget: the
  // usual groups come straight off the page. With -M the handle, the owner
  // and the subclass markers among them are passed over wherever they
  // stand; those of another shape are read like any other group that sets
  // nothing, which leaves what passing over them leaves. Without -M the
  // lines of a run end in CR LF, and every group of it is handed on.
  const bool offPage = !kRecord && taker == nullptr && plainGroups(ctx);
  if (offPage) {
    readGroupsWhile<modern>(ctx, value, true, [&](int16_t code, const GroupText& text)
                                                  __attribute__((always_inline)) {
      // (A comment, group 999, sets nothing either.)
      e.groupCode = code;
      if (code == 0) return false;
      if (!takeEntityGroup(ctx, code, text, type, xRead, xsRead, modern, true)) result = -1;
      return true;
    });
  } else if (modern && taker == nullptr && ctx.run.passOverMarkers) {
    // The handle, owner and entity subclass that current writers put first
    // are passed over as those after a group 5 are.
    passOverUnreadGroups(ctx);
  }
  while (!offPage) {
    int16_t code;
    GroupMemo::Entry* memo = nullptr;
    if (fromMemo && ((ctx.groupsRead + 1) & 4095) != 0 &&
        (memo = ctx.groupMemo.findFollowing(ctx.input.position())) != nullptr) {
      ++ctx.groupsRead;
      ctx.lastMemoEntry = memo;
      ctx.lastSharedEntry = nullptr;
      code = handOut(ctx, *memo, memo->position, value);
    } else {
      // (-M passes over comments, group 999, wherever they stand.)
      code = modern ? readGroupInline(ctx, value) : readOneGroup(ctx, value);
    }
    e.groupCode = code;
    if (code == 0) break;
    if (taker != nullptr && taker->take(ctx, code, value)) continue;
    if constexpr (kRecord) {
      set |= replayFieldOf(code);
      if (code == 8) layerOfInsert = ctx.transform.insideBlock != 0 && value == "0";
    }
    if (!takeEntityGroup(ctx, code, value, type, xRead, xsRead, modern)) result = -1;
    // Current writers follow the layer with the entity's own subclass
    // markers, which only a taker might want: passed over unseen too.
    if (modern && code == 8 && taker == nullptr && ctx.run.passOverMarkers) {
      passOverUnreadGroups(ctx);
    }
  }
  if (modern) {
    heightFromZ(e, type);
    // The extrusion comes after the points: the x values the mirror turns
    // are taken relative to the origin again, from the other side.
    // Only a vertex of a mirrored polyline, or an entity whose extrusion
    // points below the plane, can be mirrored (an extrusion of z 0 or more
    // never is): any other only clears a polyline header's mark.
    const bool mayMirror =
        type == EntityType::Vertex ? e.polylineMirrored : !(e.extrusionZ >= 0.0);
    if (mayMirror) {
      const unsigned turned = xsRead & mirroredXGroups(e, type);
      if (turned != 0 && ctx.scale.originX != 0.0) {
        for (int i = 0; i < 4; ++i) {
          if ((turned >> i & 1u) != 0) e.pointX[i] = drawingX(ctx, xRead[i], true);
        }
      }
      mirrorExtrudedEntity(ctx, type);
    } else if (type == EntityType::Polyline || type == EntityType::LwPolyline) {
      e.polylineMirrored = false;
    }
    // The model is the model space: paper-space entities are read and dropped.
    if (e.paperSpace) result = -1;
  }
  if constexpr (kRecord) {
    record->set = set;
    record->layerOfInsert = layerOfInsert;
    record->type = static_cast<uint8_t>(type);
    // With -M an entity in a plane seen from below is mirrored from values
    // that an entity before it may have left: not kept.
    if (modern && result == 1 && extrudedDownwards(e)) result = 2;
    if (result == 1) keepReading<kModern>(ctx, *record);
  }
  resolveEntityStyle(ctx);
  return result;
}

// A kept reading restored as the reading of its groups leaves the context:
// the fields its groups set, the instance's layer values for layer "0", its
// BYBLOCK values resolved, the group 0 after it read, the input after that.
template <bool kModern>
void replayReading(ConversionContext& ctx, const EntityRecord& r) {
  EntityState& e = ctx.entity;
  if constexpr (kModern) {
    e.paperSpace = false;
    // The mirror leaves a polyline header's mark of a plane seen from below.
    const auto type = static_cast<EntityType>(r.type);
    if (type == EntityType::Polyline || type == EntityType::LwPolyline) {
      e.polylineMirrored = false;
    }
  }
  forEachKeptField<kModern>(e, r, r.set, [](auto& field, const auto& kept) { field = kept; });
  if ((r.set & kReplayLayer) != 0) {
    e.layerColor = r.layerOfInsert ? ctx.transform.insertLayerColor : r.layerColor;
    e.layerLineType = r.layerOfInsert ? ctx.transform.insertLayerLineType : r.layerLineType;
  }
  e.groupCode = 0;
  e.groupValue = r.next;
  ctx.groupsRead += r.groups;
  ctx.codeLinePosition = r.codeLinePosition;
  ctx.valueLinePosition = r.valueLinePosition;
  ctx.input.seek(r.end);
  // No kept group is the one read last: a number is taken from its text.
  ctx.lastMemoEntry = nullptr;
  ctx.lastSharedEntry = nullptr;
  resolveEntityStyle(ctx);
}

// Whether the entity about to be read is one whose reading may be kept and
// restored: inside a block instance, without -T or a work budget, not
// watched for a block summary, with the switch on. A part converted on a
// thread of its own keeps the readings in the table its thread lends it,
// which serves part after part: a reading is the same whichever memo hands
// its groups out.
bool mayReplay(const ConversionContext& ctx) {
  return ctx.run.replayEntities && ctx.nesting.depth > 0 && ctx.transform.insideBlock != 0 &&
         !ctx.run.traceFlag && ctx.run.groupBudget <= 0 && ctx.blockWatch == nullptr;
}

// readGroupsOf without -M for an entity inside a block instance: restored
// from its record when one is kept and restoring it passes no group at which
// the reader looks for Ctrl-C; else read and, when the reading gives no
// fault, kept.
template <bool kModern>
[[gnu::noinline]] int16_t readInInstance(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // With -M a VERTEX of a polyline in a plane seen from below is mirrored as
  // it is read: read the general way.
  const EntityType type = kModern ? entityType(e.groupValue.view()) : EntityType::Other;
  if (kModern && type == EntityType::Vertex && e.polylineMirrored) {
    return readGroupsOf<true>(ctx, nullptr);
  }
  const int64_t start = ctx.input.position();
  const uint32_t unitFactorBits = std::bit_cast<uint32_t>(ctx.scale.unitFactor);
  EntityReplays& replays = ctx.replays;
  const auto kind = static_cast<uint8_t>(type);
  if (const EntityRecord* kept = replays.find(start, kind, unitFactorBits)) {
    if ((ctx.groupsRead & 4095) + kept->groups < 4096) {
      replayReading<kModern>(ctx, *kept);
      return 1;
    }
  }
  EntityRecord* record = replays.slotFor(start, kind);
  if (record == nullptr) return readGroupsOf<kModern>(ctx, nullptr);
  const int64_t groupsBefore = ctx.groupsRead;
  int16_t result = readGroupsOf<kModern, true>(ctx, nullptr, record);
  // Read, but not to be kept.
  if (result == 2) return 1;
  if (result != 1) return result;
  record->end = ctx.input.position();
  record->codeLinePosition = ctx.codeLinePosition;
  record->valueLinePosition = ctx.valueLinePosition;
  record->groups = ctx.groupsRead - groupsBefore;
  record->unitFactorBits = unitFactorBits;
  record->next = e.groupValue;
  record->start = start;
  return result;
}

// A block being summarised while measuring: each entity and its groups are
// shown to the watch, which takes none of them.
class WatchedGroups final : public GroupTaker {
 public:
  WatchedGroups(BlockWatch& watch, GroupTaker* taker) : watch_(watch), taker_(taker) {}
  bool take(ConversionContext& ctx, int16_t code, const GroupText& value) override {
    watch_.group(code);
    return taker_ != nullptr && taker_->take(ctx, code, value);
  }

 private:
  BlockWatch& watch_;
  GroupTaker* taker_;
};

[[gnu::noinline]] int16_t readWatchedGroups(ConversionContext& ctx, GroupTaker* taker) {
  BlockWatch& watch = *ctx.blockWatch;
  EntityState& e = ctx.entity;
  watch.begin(entityType(e.groupValue.view()), e.groupValue.view());
  WatchedGroups watched(watch, taker);
  const int16_t result = readGroupsOf<true>(ctx, &watched);
  watch.end(e);
  return result;
}

int16_t readGroupsOfEntity(ConversionContext& ctx, GroupTaker* taker) {
  if (!ctx.run.modern) {
    if (taker == nullptr && mayReplay(ctx)) return readInInstance<false>(ctx);
    return readGroupsOf<false>(ctx, taker);
  }
  if (ctx.blockWatch != nullptr) [[unlikely]] return readWatchedGroups(ctx, taker);
  if (taker == nullptr && mayReplay(ctx)) return readInInstance<true>(ctx);
  return readGroupsOf<true>(ctx, taker);
}

}  // namespace

int16_t readEntityGroups(ConversionContext& ctx) { return readGroupsOfEntity(ctx, nullptr); }

int16_t readEntityGroups(ConversionContext& ctx, GroupTaker& taker) {
  return readGroupsOfEntity(ctx, &taker);
}

int16_t readVertexGroups(ConversionContext& ctx, LayerMemo& memo) {
  if (!plainReading(ctx)) return readGroupsOfEntity(ctx, nullptr);
  EntityState& e = ctx.entity;
  int16_t result = 1;
  resetEntityDefaults(ctx);
  double xRead[4] = {};
  unsigned xsRead = 0;
  readGroupsWhile(ctx, e.groupValue, true, [&](int16_t code, const GroupText& text)
                                               __attribute__((always_inline)) {
    e.groupCode = code;
    if (code == 0) return false;
    if (code == 8 && memo.taken && sameText(text, memo.name) &&
        e.layerColor == memo.color && e.layerLineType == memo.lineType) {
      // The layer the group 8 before named, whose values are still those
      // it left: the layer rule would leave them again.
      if (!memo.known) result = -1;
      return true;
    }
    const bool known = takeEntityGroup(ctx, code, text, EntityType::Other, xRead, xsRead, false);
    if (!known) result = -1;
    if (code == 8) {
      memo.name = text;
      memo.taken = true;
      memo.known = known;
      memo.color = e.layerColor;
      memo.lineType = e.layerLineType;
    }
    return true;
  });
  resolveEntityStyle(ctx);
  return result;
}

namespace {

// The codes whose groups set an EntityState value without -M by their text
// alone, each with a slot for the text of its last group.
constexpr int16_t kValueCodes[] = {2,  6,  10, 11, 12, 13, 20, 21, 22, 23, 38, 39,
                                   40, 41, 42, 43, 44, 45, 50, 51, 62, 70, 71};
constexpr int kSlotCount = static_cast<int>(sizeof kValueCodes / sizeof kValueCodes[0]);

struct SlotTable {
  int8_t slot[72];
  constexpr SlotTable() : slot() {
    for (int8_t& s : slot) s = -1;
    for (int i = 0; i < kSlotCount; ++i) slot[kValueCodes[i]] = static_cast<int8_t>(i);
  }
};
constexpr SlotTable kSlots;

}  // namespace

void readEntitiesUpTo(ConversionContext& ctx, std::string_view last,
                      void (*resetEach)(ConversionContext&)) {
  EntityState& e = ctx.entity;
  if (ctx.run.modern) {
    do {
      resetEach(ctx);
      readEntityGroups(ctx);
    } while (!e.groupValue.is(last));
    return;
  }
  // Each value but the layer's is a function of its group's text alone, and
  // each field is set by one code: what the entities leave is the last
  // entity read as usual, over the values that the last group of each other
  // code set.
  struct Kept {
    GroupText text;
    int64_t entity = -1;
  };
  Kept kept[kSlotCount];
  GroupText& value = e.groupValue;
  GroupText layer;
  bool layerTaken = false;
  int64_t entity = 0;
  // `last` as a text, when it is one a line may hold.
  GroupText lastText;
  lastText.assign(last);
  const bool lastIsText = lastText.view() == last;
  // One group of the scan; false at the group 0 that names `last`.
  const auto take = [&](int16_t code, const GroupText& text) __attribute__((always_inline)) {
    e.groupCode = code;
    if (code == 0) {
      if (lastIsText ? sameText(text, lastText) : text.is(last)) return false;
      ++entity;
    } else if (code == 8) {
      // An unknown layer keeps the layer values an earlier group 8 set:
      // taken as it comes, unless it names the layer the group 8 before
      // it named (nothing the layer rule reads changes in between).
      if (!layerTaken || !sameText(text, layer)) {
        applyLayer(ctx, text);
        layer = text;
        layerTaken = true;
      }
    } else if (code > 0 && code < 72 && kSlots.slot[code] >= 0) {
      Kept& k = kept[kSlots.slot[code]];
      k.text = text;
      k.entity = entity;
    }
    return true;
  };
  readGroupsWhile(ctx, value, plainReading(ctx), take);
  // The values are taken from the kept texts, not from a group just read.
  ctx.lastMemoEntry = nullptr;
  ctx.lastSharedEntry = nullptr;
  double xRead[4] = {};
  unsigned xsRead = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    if (kept[i].entity >= 0 && kept[i].entity < entity) {
      takeEntityGroup(ctx, kValueCodes[i], kept[i].text, EntityType::Other, xRead, xsRead, false);
    }
  }
  resetEach(ctx);
  resetEntityDefaults(ctx);
  for (int i = 0; i < kSlotCount; ++i) {
    if (kept[i].entity == entity) {
      takeEntityGroup(ctx, kValueCodes[i], kept[i].text, EntityType::Other, xRead, xsRead, false);
    }
  }
  resolveEntityStyle(ctx);
}

int16_t dispatchEntities(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  for (;;) {
    if (ctx.codeLinePosition >= ctx.chunkLimit && ctx.nesting.depth == 0 &&
        ctx.chunkBoundary->reached(ctx, ctx.codeLinePosition)) {
      return kChunkEnd;
    }
    checkUserAbort(ctx);
    if (e.groupCode != 0) {
      return structureError(ctx, "a group with code " + std::to_string(e.groupCode) +
                                     " stands where an entity should begin");
    }
    const GroupText& name = e.groupValue;
    if (name == "ENDSEC" || name == "ENDBLK") return 0;
    if (name == "LINE") convertLine(ctx);
    else if (name == "CIRCLE") convertCircle(ctx);
    else if (name == "ARC") convertArc(ctx);
    else if (name == "TRACE") convertTrace(ctx);
    else if (name == "POLYLINE") convertPolyline(ctx);
    else if (name == "SOLID") convertSolid(ctx);
    else if (name == "INSERT") convertInsert(ctx);
    else if (name == "POINT") convertPoint(ctx);
    else if (ctx.run.modern && name == "LWPOLYLINE") convertLwPolyline(ctx);
    else if (ctx.run.modern && name == "ELLIPSE") convertEllipse(ctx);
    else if (ctx.run.modern && name == "3DFACE") convertFace3d(ctx);
    else if (ctx.run.modern && name == "MESH") convertMesh(ctx);
    else if (ctx.run.modern && name == "SPLINE") convertSpline(ctx);
    else if (ctx.run.modern && name == "HATCH") convertHatch(ctx);
    else readEntityGroups(ctx);
  }
}

int16_t beginEntities(ConversionContext& ctx) {
  resetInsertTransform(ctx);
  ctx.entity.groupCode = readGroup(ctx, ctx.entity.groupValue);
  if (!convertEntitiesInParts(ctx)) dispatchEntities(ctx);
  return 1;
}

}  // namespace tarnovex
