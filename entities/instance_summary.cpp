#include "entities/instance_summary.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "entities/block_transform.h"
#include "entities/entity_reader.h"

namespace tarnovex {

namespace {

// The groups a drawing kind draws from, as bits.
constexpr uint32_t bitOf(int16_t code) {
  if (code >= 10 && code <= 13) return 1u << (code - 10);
  if (code >= 20 && code <= 23) return 1u << (code - 20 + 4);
  if (code == 40) return 1u << 8;
  if (code == 50) return 1u << 9;
  if (code == 51) return 1u << 10;
  return 0u;
}
constexpr uint32_t kFirstPoint = bitOf(10) | bitOf(20);
constexpr uint32_t kTwoPoints = kFirstPoint | bitOf(11) | bitOf(21);
constexpr uint32_t kFourPoints = kTwoPoints | bitOf(12) | bitOf(22) | bitOf(13) | bitOf(23);
constexpr uint32_t kCircle = kFirstPoint | bitOf(40);
constexpr uint32_t kArc = kCircle | bitOf(50) | bitOf(51);

// The values of the entity state one by one, each array element on its own:
// `f(index, a, b, ...)` with the same value of every state. Taken apart with
// a structured binding, so a field added to EntityState does not compile
// until it is named here.
template <typename S>
auto fieldsOf(S& e) {
  auto& [groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness, radius,
         endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle, endAngle, flags,
         columnSpacing, rowSpacing, columnCount, rowCount, color, layerColor, layerLineType,
         extrusionX, extrusionY, extrusionZ, paperSpace, ellipseRatio, ellipseStart, ellipseEnd,
         constantWidth, polylineMirrored, pointZ, hasElevation, faceVertices] = e;
  return std::tie(groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness,
                  radius, endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle,
                  endAngle, flags, columnSpacing, rowSpacing, columnCount, rowCount, color,
                  layerColor, layerLineType, extrusionX, extrusionY, extrusionZ, paperSpace,
                  ellipseRatio, ellipseStart, ellipseEnd, constantWidth, polylineMirrored, pointZ,
                  hasElevation, faceVertices);
}

template <typename F>
struct EachValue {
  F& f;
  int index = 0;
  template <typename T, typename... U>
  void operator()(T& a, U&... rest) {
    if constexpr (std::is_array_v<std::remove_cv_t<T>>) {
      for (size_t i = 0; i < std::extent_v<std::remove_cv_t<T>>; ++i) (*this)(a[i], rest[i]...);
    } else {
      f(index++, a, rest...);
    }
  }
};

template <size_t I, typename Each, typename... T>
void valueAt(Each& each, T&... tuples) {
  each(std::get<I>(tuples)...);
}

template <typename F, typename... S>
void forEachValue(F&& f, S&... states) {
  EachValue<std::remove_reference_t<F>> each{f};
  auto tuples = std::make_tuple(fieldsOf(states)...);
  constexpr size_t n = std::tuple_size_v<decltype(fieldsOf(std::declval<EntityState&>()))>;
  std::apply(
      [&](auto&... t) {
        [&]<size_t... I>(std::index_sequence<I...>) {
          (valueAt<I>(each, t...), ...);
        }(std::make_index_sequence<n>{});
      },
      tuples);
}

// Two values the same: numbers by their bits, texts as a reader sees them.
template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, GroupText>) {
    return a.view() == b.view();
  } else {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
}

// A value other than `v`, of its type.
template <typename T>
T otherThan(const T& v) {
  if constexpr (std::is_same_v<T, GroupText>) {
    GroupText t;
    t.assign("\x01#");
    if (same(t, v)) t.assign("\x01%");
    return t;
  } else if constexpr (std::is_same_v<T, bool>) {
    return !v;
  } else {
    const T first = static_cast<T>(-31111);
    return same(first, v) ? static_cast<T>(-31112) : first;
  }
}

constexpr int kValueCount = 48;
constexpr int kSlots = 256;

struct Summary {
  enum class State : int8_t { Empty, Unfit, Ready };
  State state = State::Empty;
  int32_t blockPosition = 0;
  int16_t style[4] = {};
  bool hasPoints = false;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  uint64_t sets = 0;  // bit i: the block sets value i (to exit's)
  EntityState exit;
  float baseX = 0.0f, baseY = 0.0f, baseZ = 0.0f;
  int64_t inputPosition = 0;
  int64_t codeLinePosition = 0;
  int64_t valueLinePosition = 0;
  int64_t groups = 0;
};

}  // namespace

struct InstanceSummaries {
  Summary slots[kSlots];
  // The summary being made: the state the instance began with, the one the
  // block was measured from, and what that left.
  Summary made;
  Summary* slot = nullptr;
  EntityState entry;
  EntityState poisoned;
  EntityState left;
};

void releaseInstanceSummaries(InstanceSummaries* summaries) { delete summaries; }

void BlockWatch::begin(EntityType type, std::string_view name) {
  seen_ = 0;
  const bool first = entities_++ == 0;
  switch (type) {
    case EntityType::Block: kind_ = Kind::Header; qualifies_ = qualifies_ && first; break;
    case EntityType::Line: kind_ = Kind::Line; break;
    case EntityType::Circle: kind_ = Kind::Circle; break;
    case EntityType::Arc: kind_ = Kind::Arc; break;
    case EntityType::Solid: kind_ = Kind::Solid; break;
    case EntityType::Point: kind_ = Kind::Point; break;
    case EntityType::Other:
      // What the dispatcher converts by name besides the kinds above.
      kind_ = Kind::ReadOnly;
      if (name == "3DFACE" || name == "MESH" || name == "SPLINE" || name == "HATCH") {
        qualifies_ = false;
      }
      break;
    default:
      qualifies_ = false;
      break;
  }
}

void BlockWatch::group(int16_t code) {
  seen_ |= bitOf(code);
  // An extrusion places the entity in another plane or mirrors it.
  if (code == 210 || code == 220 || code == 230) qualifies_ = false;
}

void BlockWatch::end() {
  uint32_t needed = 0;
  switch (kind_) {
    case Kind::Line: needed = kTwoPoints; break;
    case Kind::Circle: needed = kCircle; break;
    case Kind::Arc: needed = kArc; break;
    case Kind::Solid: needed = kFourPoints; break;
    case Kind::Point: needed = kFirstPoint; break;
    case Kind::Header:
    case Kind::ReadOnly: break;
  }
  if ((seen_ & needed) != needed) qualifies_ = false;
}

bool carriedInside(const InsertTransform& t, float minX, float minY, float maxX, float maxY,
                   const ExtentBox& box) {
  updateRotation(t);
  const PointTerms m = pointTerms(t);
  const double terms[8] = {m.baseX, m.baseY, m.scaleX, m.scaleY, m.offsetX, m.offsetY, m.cos, m.sin};
  for (const double v : terms) {
    if (!std::isfinite(v)) return false;
  }
  const float xs[2] = {minX, maxX};
  const float ys[2] = {minY, maxY};
  float lowX = 0.0f, highX = 0.0f, lowY = 0.0f, highY = 0.0f;
  for (int i = 0; i < 4; ++i) {
    float x = xs[i & 1];
    float y = ys[i >> 1];
    transformPoint(m, x, y);
    if (i == 0) {
      lowX = highX = x;
      lowY = highY = y;
    }
    lowX = x < lowX ? x : lowX;
    highX = x > highX ? x : highX;
    lowY = y < lowY ? y : lowY;
    highY = y > highY ? y : highY;
  }
  return lowX > box.minX && highX < box.maxX && lowY > box.minY && highY < box.maxY;
}

namespace {

bool mayPassOver(const ConversionContext& ctx) {
  const InsertTransform& t = ctx.transform;
  return ctx.measuring && ctx.run.modern && ctx.run.passOverInstances && !ctx.run.traceFlag &&
         ctx.run.groupBudget <= 0 && ctx.nesting.depth == 1 && !t.spatial && t.insideBlock == 1 &&
         ctx.run.errorCode == ErrorCode::None;
}

Summary& slotFor(InstanceSummaries& s, int32_t position, const int16_t style[4]) {
  uint32_t h = static_cast<uint32_t>(position) * 0x9E3779B1u;
  for (int i = 0; i < 4; ++i) h = (h ^ static_cast<uint16_t>(style[i])) * 0x85EBCA6Bu;
  return s.slots[h >> 24];
}

bool sameKey(const Summary& s, int32_t position, const int16_t style[4]) {
  return s.state != Summary::State::Empty && s.blockPosition == position &&
         std::memcmp(s.style, style, sizeof s.style) == 0;
}

// The instance passed over: the context as the expansion leaves it.
void applySummary(ConversionContext& ctx, const Summary& s) {
  forEachValue(
      [&](int i, auto& value, const auto& exit) {
        if ((s.sets >> i & 1u) != 0) value = exit;
      },
      ctx.entity, s.exit);
  InsertTransform& t = ctx.transform;
  t.baseX = s.baseX;
  t.baseY = s.baseY;
  t.baseZ = s.baseZ;
  seekInput(ctx, static_cast<int32_t>(s.inputPosition));
  ctx.codeLinePosition = s.codeLinePosition;
  ctx.valueLinePosition = s.valueLinePosition;
  ctx.lastMemoEntry = nullptr;
  ctx.lastSharedEntry = nullptr;
  ctx.groupsRead += s.groups;
}

// What measuring the block under the identity transform touches.
struct SavedRun {
  RunState run;
  EntityState entity;
  InsertTransform transform;
  PolylineState polyline;
  InsertNesting nesting;
  int16_t chainOpen;
  ExtentBox measured;
  int64_t codeLinePosition, valueLinePosition, position, groupsRead, groupCounter;
  uint32_t sharedMemoCursor;

  explicit SavedRun(const ConversionContext& c)
      : run(c.run), entity(c.entity), transform(c.transform), polyline(c.polyline),
        nesting(c.nesting), chainOpen(c.chainOpen), measured(c.measured),
        codeLinePosition(c.codeLinePosition), valueLinePosition(c.valueLinePosition),
        position(c.input.position()), groupsRead(c.groupsRead), groupCounter(c.groupCounter),
        sharedMemoCursor(c.sharedMemoCursor) {}

  void restore(ConversionContext& c) const {
    c.run = run;
    c.entity = entity;
    c.transform = transform;
    c.polyline = polyline;
    c.nesting = nesting;
    c.chainOpen = chainOpen;
    c.measured = measured;
    c.codeLinePosition = codeLinePosition;
    c.valueLinePosition = valueLinePosition;
    seekInput(c, static_cast<int32_t>(position));
    c.groupsRead = groupsRead;
    c.groupCounter = groupCounter;
    c.sharedMemoCursor = sharedMemoCursor;
    c.lastMemoEntry = nullptr;
    c.lastSharedEntry = nullptr;
  }
};

// Reads the block once as an instance does, from the entity state as it is.
// False when its header names an unknown layer.
bool readInstance(ConversionContext& ctx, int32_t blockPosition) {
  EntityState& e = ctx.entity;
  InsertTransform& t = ctx.transform;
  seekInput(ctx, blockPosition);
  e.pointX[0] = 0.0f;
  e.pointY[0] = 0.0f;
  e.groupValue.assign("BLOCK");
  if (readEntityGroups(ctx) == -1) return false;
  t.baseX = e.pointX[0];
  t.baseY = e.pointY[0];
  t.baseZ = e.elevation;
  dispatchEntities(ctx);
  return true;
}

// Measures the block under the identity transform from a poisoned entity
// state (each value other than the instance's) into `made`; the context is
// left as it was. False when the block does not qualify.
bool measureBlock(ConversionContext& ctx, InstanceSummaries& s, int32_t blockPosition) {
  const SavedRun saved(ctx);
  s.entry = ctx.entity;
  forEachValue([](int, auto& p, const auto& e) { p = otherThan(e); }, s.poisoned, s.entry);
  ctx.entity = s.poisoned;
  InsertTransform& t = ctx.transform;
  t.offsetX = t.offsetY = t.offsetZ = 0.0f;
  t.scaleX = t.scaleY = t.scaleZ = 1.0f;
  t.rotation = 0.0f;
  ctx.measured = ExtentBox{};
  // No height is taken while this stays below 0.
  ctx.measured.maxHeight = -1.0f;
  BlockWatch watch;
  ctx.blockWatch = &watch;
  bool read = false;
  try {
    read = readInstance(ctx, blockPosition);
  } catch (const ConversionError& error) {
    ctx.blockWatch = nullptr;
    saved.restore(ctx);
    if (error.report().code == ErrorCode::UserAbort) throw;
    return false;
  }
  ctx.blockWatch = nullptr;
  const ExtentBox box = ctx.measured;
  Summary& m = s.made;
  bool fit = read && watch.qualifies() && ctx.run.errorCode == ErrorCode::None &&
             box.maxHeight == -1.0f && ctx.nesting.depth == saved.nesting.depth;
  const bool xs = box.minX <= box.maxX;
  const bool ys = box.minY <= box.maxY;
  if (xs != ys) fit = false;
  m.hasPoints = xs && ys;
  m.minX = box.minX;
  m.minY = box.minY;
  m.maxX = box.maxX;
  m.maxY = box.maxY;
  m.baseX = t.baseX;
  m.baseY = t.baseY;
  m.baseZ = t.baseZ;
  m.inputPosition = ctx.input.position();
  m.codeLinePosition = ctx.codeLinePosition;
  m.valueLinePosition = ctx.valueLinePosition;
  m.groups = ctx.groupsRead - saved.groupsRead;
  s.left = ctx.entity;
  saved.restore(ctx);
  return fit;
}

}  // namespace

InstanceProbe::InstanceProbe(ConversionContext& ctx, int32_t blockPosition) : ctx_(ctx) {
  if (!mayPassOver(ctx)) return;
  const InsertTransform& t = ctx.transform;
  const int16_t style[4] = {t.blockColor, t.blockLineType, t.insertLayerColor,
                            t.insertLayerLineType};
  if (!ctx.instanceSummaries) ctx.instanceSummaries.reset(new InstanceSummaries);
  InstanceSummaries& s = *ctx.instanceSummaries;
  Summary& slot = slotFor(s, blockPosition, style);
  if (slot.state != Summary::State::Empty && !sameKey(slot, blockPosition, style)) {
    // Taken by another block or style: the first keeps it.
    return;
  }
  if (sameKey(slot, blockPosition, style)) {
    if (slot.state == Summary::State::Ready &&
        (!slot.hasPoints ||
         carriedInside(t, slot.minX, slot.minY, slot.maxX, slot.maxY, ctx.measured))) {
      applySummary(ctx, slot);
      passedOver_ = true;
    }
    return;
  }
  slot.state = Summary::State::Unfit;
  slot.blockPosition = blockPosition;
  std::memcpy(slot.style, style, sizeof slot.style);
  if (!measureBlock(ctx, s, blockPosition)) return;
  s.slot = &slot;
  pending_ = true;
}

void InstanceProbe::finish() {
  if (!pending_) return;
  pending_ = false;
  ConversionContext& ctx = ctx_;
  InstanceSummaries& s = *ctx.instanceSummaries;
  Summary& m = s.made;
  const InsertTransform& t = ctx.transform;
  // The expansion read what the measure read, and ended where it ended.
  bool fit = ctx.run.errorCode == ErrorCode::None && same(m.baseX, t.baseX) &&
             same(m.baseY, t.baseY) && same(m.baseZ, t.baseZ) &&
             m.inputPosition == ctx.input.position() &&
             m.codeLinePosition == ctx.codeLinePosition &&
             m.valueLinePosition == ctx.valueLinePosition;
  // Each value the same after both readings is the block's own; one that
  // is what each reading began with is handed on; any other depends on
  // what the block found, and the block does not qualify.
  uint64_t sets = 0;
  int values = 0;
  forEachValue(
      [&](int i, const auto& left, const auto& expanded, const auto& poisoned, const auto& entry) {
        ++values;
        if (same(left, expanded)) {
          sets |= uint64_t{1} << i;
        } else if (!same(left, poisoned) || !same(expanded, entry)) {
          fit = false;
        }
      },
      s.left, ctx.entity, s.poisoned, s.entry);
  if (values != kValueCount) fit = false;
  Summary& slot = *s.slot;
  if (!fit) return;
  const int32_t position = slot.blockPosition;
  int16_t style[4];
  std::memcpy(style, slot.style, sizeof style);
  slot = m;
  slot.state = Summary::State::Ready;
  slot.blockPosition = position;
  std::memcpy(slot.style, style, sizeof style);
  slot.sets = sets;
  slot.exit = ctx.entity;
}

}  // namespace tarnovex
