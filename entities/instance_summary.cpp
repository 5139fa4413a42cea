#include "entities/instance_summary.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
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

// The carried values of the entity state and the polyline state one by one,
// each array element and each value of a segment slot on its own. Taken
// apart with structured bindings, so a field added to one of the records
// does not compile until it is named here.
struct Carried {
  EntityState entity;
  PolylineState polyline;
};

template <typename S>
constexpr auto fieldsOf(S& c) {
  using T = std::remove_cv_t<S>;
  if constexpr (std::is_same_v<T, Carried>) {
    auto& [entity, polyline] = c;
    return std::tie(entity, polyline);
  } else if constexpr (std::is_same_v<T, EntityState>) {
    auto& [groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness, radius,
           endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle, endAngle, flags,
           columnSpacing, rowSpacing, columnCount, rowCount, color, layerColor, layerLineType,
           extrusionX, extrusionY, extrusionZ, paperSpace, ellipseRatio, ellipseStart, ellipseEnd,
           constantWidth, polylineMirrored, pointZ, hasElevation, faceVertices] = c;
    return std::tie(groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness,
                    radius, endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle,
                    endAngle, flags, columnSpacing, rowSpacing, columnCount, rowCount, color,
                    layerColor, layerLineType, extrusionX, extrusionY, extrusionZ, paperSpace,
                    ellipseRatio, ellipseStart, ellipseEnd, constantWidth, polylineMirrored, pointZ,
                    hasElevation, faceVertices);
  } else if constexpr (std::is_same_v<T, PolylineState>) {
    auto& [polylineFlags, previousKind, currentKind, defaultStartWidth, defaultEndWidth, previous,
           current, lineType, color, elevation, thickness, arcFollowsArc, closing] = c;
    return std::tie(polylineFlags, previousKind, currentKind, defaultStartWidth, defaultEndWidth,
                    previous, current, lineType, color, elevation, thickness, arcFollowsArc,
                    closing);
  } else {
    static_assert(std::is_same_v<T, SegmentSlot>);
    auto& [x, y, cornerX, cornerY, width, bulge, centerX, centerY, radius] = c;
    return std::tie(x, y, cornerX, cornerY, width, bulge, centerX, centerY, radius);
  }
}

template <typename T>
constexpr bool kRecord = std::is_same_v<T, Carried> || std::is_same_v<T, EntityState> ||
                         std::is_same_v<T, PolylineState> || std::is_same_v<T, SegmentSlot>;

// One value by its bytes, with what type it is of.
struct Value {
  enum class Type : uint8_t { Text, Flag, Number } type = Type::Number;
  uint8_t size = 0;
  unsigned char bytes[sizeof(GroupText)] = {};
};

// Hands `leaf` each value of `v` in order: every element of an array and
// every field of a record (fieldsOf), down to the single values.
template <typename T, typename Leaf>
constexpr void forEachValue(T& v, Leaf& leaf) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_array_v<U>) {
    for (auto& item : v) forEachValue(item, leaf);
  } else if constexpr (kRecord<U>) {
    std::apply([&leaf](auto&... f) { (forEachValue(f, leaf), ...); }, fieldsOf(v));
  } else {
    leaf(v);
  }
}

// The number of values of a record.
struct ValueCounter {
  int n = 0;
  template <typename T>
  constexpr void operator()(const T&) {
    ++n;
  }
};

template <typename T>
constexpr int valuesOf() {
  const T record{};
  ValueCounter c;
  forEachValue(record, c);
  return c.n;
}

constexpr int kValueCount = valuesOf<EntityState>() + valuesOf<PolylineState>();

using Values = Value[kValueCount];

class Flattener {
 public:
  explicit Flattener(Value* out) : out_(out) {}
  template <typename T>
  void operator()(const T& v) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(GroupText));
    if (index_ < kValueCount) {
      Value& out = out_[index_];
      out.type = std::is_same_v<T, GroupText> ? Value::Type::Text
                 : std::is_same_v<T, bool>    ? Value::Type::Flag
                                              : Value::Type::Number;
      out.size = sizeof(T);
      std::memcpy(out.bytes, &v, sizeof(T));
    }
    ++index_;
  }
  int count() const { return index_; }

 private:
  Value* out_;
  int index_ = 0;
};

class Unflattener {
 public:
  explicit Unflattener(const Value* in) : in_(in) {}
  template <typename T>
  void operator()(T& v) {
    if (index_ < kValueCount) {
      T value;
      std::memcpy(&value, in_[index_].bytes, sizeof(T));
      v = value;
    }
    ++index_;
  }

 private:
  const Value* in_;
  int index_ = 0;
};

// The values of the carried records; false when there are not kValueCount.
bool flatten(const EntityState& e, const PolylineState& p, Value* out) {
  Flattener f(out);
  forEachValue(e, f);
  forEachValue(p, f);
  return f.count() == kValueCount;
}

void unflatten(const Value* in, EntityState& e, PolylineState& p) {
  Unflattener u(in);
  forEachValue(e, u);
  forEachValue(p, u);
}

// Two values the same: numbers by their bits, texts as a reader sees them.
bool same(const Value& a, const Value& b) {
  if (a.type != b.type || a.size != b.size) return false;
  if (a.type == Value::Type::Text) {
    GroupText x, y;
    std::memcpy(&x, a.bytes, sizeof x);
    std::memcpy(&y, b.bytes, sizeof y);
    return x.view() == y.view();
  }
  return std::memcmp(a.bytes, b.bytes, a.size) == 0;
}

template <typename T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A value of v's type unlike v and unlike the poisons of every other value:
// a number below any the drawing's kinds hold here, a text of one control
// character, the other truth value.
Value poisonFor(const Value& v, int index) {
  Value p = v;
  if (v.type == Value::Type::Flag) {
    p.bytes[0] = v.bytes[0] != 0 ? 0 : 1;
    return p;
  }
  for (const int base : {-20000, -25000}) {
    const double n = base - index;
    Value c = v;
    if (v.type == Value::Type::Text) {
      GroupText t;
      const char text[3] = {'\x01', static_cast<char>(base == -20000 ? 'a' : 'b'),
                            static_cast<char>(' ' + 1 + index)};
      t.assign(std::string_view(text, 3));
      std::memcpy(c.bytes, &t, sizeof t);
    } else if (v.size == sizeof(double)) {
      std::memcpy(c.bytes, &n, sizeof n);
    } else if (v.size == sizeof(float)) {
      const float f = static_cast<float>(n);
      std::memcpy(c.bytes, &f, sizeof f);
    } else {
      const int16_t i = static_cast<int16_t>(n);
      std::memcpy(c.bytes, &i, sizeof i);
    }
    if (!same(c, v)) return c;
  }
  return p;
}

// One slot a block: a drawing of more blocks measures the others' instances
// in full (some 700 bytes a slot, in every context that measures).
constexpr int kSlots = 64;

struct Summary {
  enum class State : int8_t { Empty, Unfit, Ready };
  State state = State::Empty;
  int32_t blockPosition = 0;
  int16_t style[4] = {};
  bool hasPoints = false;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  // What the block does to each carried value, as steps over the records'
  // bytes (see Step; planSteps).
  struct Step {
    enum class Kind : uint8_t { Set, Copy, Style } kind = Kind::Set;
    uint8_t record = 0;      // 0 the entity state, 1 the polyline state
    uint8_t fromRecord = 0;  // Copy: the record of the value copied
    uint16_t offset = 0;
    uint16_t size = 0;
    uint16_t from = 0;  // Copy: the offset of the value copied; Style: which style value
  };
  Step steps[kValueCount];
  int steps_ = 0;
  int16_t arcFollowsArc = 0;
  EntityState exit;
  PolylineState exitPolyline;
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
  // A summary is being made: an INSERT inside the block being read is
  // expanded as it comes.
  bool busy = false;
  Values entry;
  Values poisoned;
  Values left;
  // Of each carried value: set by the block (to exit's), handed on, or the
  // value the instance began with at another place.
  int8_t plan[kValueCount] = {};
  int16_t style[4] = {};
  int16_t poisonedStyle[4] = {};
};

constexpr int8_t kSet = -1;
constexpr int8_t kHandedOn = -2;
// kStyle - k: the instance's style value k (its BYBLOCK colour and line
// type, the colour and line type of its INSERT's layer).
constexpr int8_t kStyle = -3;

// The style values of an instance, as the entities of its block take them.
void styleOf(const InsertTransform& t, int16_t out[4]) {
  out[0] = t.blockColor;
  out[1] = t.blockLineType;
  out[2] = t.insertLayerColor;
  out[3] = t.insertLayerLineType;
}

// A BYBLOCK colour or line type is resolved once more when the instance's
// is BYLAYER: such instances are always expanded.
bool plainStyle(const InsertTransform& t) {
  return t.blockColor != kByLayer && t.blockLineType != kByLayer;
}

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
    case EntityType::Polyline: kind_ = Kind::Polyline; polylines_ = true; break;
    // A vertex lies in the plane of the polyline header before it.
    case EntityType::Vertex: kind_ = Kind::Vertex; qualifies_ = qualifies_ && polylines_; break;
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

void BlockWatch::end(const EntityState& e) {
  uint32_t needed = 0;
  switch (kind_) {
    // A 3D polyline or a mesh lies in space.
    case Kind::Polyline: qualifies_ = qualifies_ && (e.flags & (8 | 16 | 64)) == 0; break;
    case Kind::Vertex: needed = kFirstPoint; break;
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
         ctx.run.groupBudget <= 0 && ctx.nesting.depth >= 1 && !t.spatial && t.insideBlock == 1 &&
         ctx.run.errorCode == ErrorCode::None;
}

bool sameKey(const Summary& s, int32_t position, const int16_t style[4]);

// The slot of the block and style: its own, or the first empty one of the
// few from its hash on; null when those are all taken by others.
Summary* slotFor(InstanceSummaries& s, int32_t position, const int16_t style[4]) {
  uint32_t h = static_cast<uint32_t>(position) * 0x9E3779B1u;
  for (int i = 0; i < 4; ++i) h = (h ^ static_cast<uint16_t>(style[i])) * 0x85EBCA6Bu;
  for (uint32_t k = 0; k < 8; ++k) {
    Summary& slot = s.slots[((h >> 26) + k) % kSlots];
    if (slot.state == Summary::State::Empty || sameKey(slot, position, style)) return &slot;
  }
  return nullptr;
}

bool sameKey(const Summary& s, int32_t position, const int16_t style[4]) {
  return s.state != Summary::State::Empty && s.blockPosition == position &&
         std::memcmp(s.style, style, sizeof s.style) == 0;
}

// Where each carried value lies: its record (0 the entity state, 1 the
// polyline state), its offset and its size.
struct Place {
  uint8_t record = 0;
  uint16_t offset = 0;
  uint16_t size = 0;
};

static_assert(std::is_trivially_copyable_v<EntityState> &&
              std::is_trivially_copyable_v<PolylineState>);

class Locator {
 public:
  Locator(Place* out, uint8_t record, const void* base, int first)
      : out_(out), record_(record), base_(static_cast<const unsigned char*>(base)), index_(first) {}
  template <typename T>
  void operator()(const T& v) {
    if (index_ < kValueCount) {
      const auto* at = reinterpret_cast<const unsigned char*>(&v);
      out_[index_] = Place{record_, static_cast<uint16_t>(at - base_), sizeof(T)};
    }
    ++index_;
  }
  int next() const { return index_; }

 private:
  Place* out_;
  uint8_t record_;
  const unsigned char* base_;
  int index_;
};

const Place* places() {
  static const std::array<Place, kValueCount> table = [] {
    std::array<Place, kValueCount> t{};
    const EntityState e{};
    const PolylineState p{};
    Locator entity(t.data(), 0, &e, 0);
    forEachValue(e, entity);
    Locator polyline(t.data(), 1, &p, entity.next());
    forEachValue(p, polyline);
    return t;
  }();
  return table.data();
}

// The drawing's kinds read one carried value before they set it: a wide
// arc's join with the arc before it, set and cleared within one polyline.
// It is not poisoned, and an instance is passed over only when it holds
// what the summary's did. Its index among the values, found by its place.
int arcFollowsArcIndex() {
  static const int index = [] {
    const PolylineState p{};
    const auto offset = reinterpret_cast<const unsigned char*>(&p.arcFollowsArc) -
                        reinterpret_cast<const unsigned char*>(&p);
    const Place* at = places();
    int i = 0;
    while (i < kValueCount && !(at[i].record == 1 && at[i].offset == offset)) ++i;
    return i;
  }();
  return index;
}

// The plan as steps: each run of values the block sets one copy from the
// summary's records, then the values copied from another place and the
// style values.
void planSteps(Summary& m, const int8_t plans[kValueCount]) {
  const Place* at = places();
  m.steps_ = 0;
  for (int i = 0; i < kValueCount; ++i) {
    const int8_t plan = plans[i];
    if (plan == kHandedOn) continue;
    using Kind = Summary::Step::Kind;
    if (plan == kSet && i > 0 && plans[i - 1] == kSet && m.steps_ > 0 &&
        m.steps[m.steps_ - 1].kind == Kind::Set && m.steps[m.steps_ - 1].record == at[i].record) {
      Summary::Step& run = m.steps[m.steps_ - 1];
      run.size = static_cast<uint16_t>(at[i].offset + at[i].size - run.offset);
      continue;
    }
    Summary::Step step;
    step.record = at[i].record;
    step.offset = at[i].offset;
    step.size = at[i].size;
    if (plan >= 0) {
      step.kind = Kind::Copy;
      step.fromRecord = at[plan].record;
      step.from = at[plan].offset;
    } else if (plan <= kStyle) {
      step.kind = Kind::Style;
      step.from = static_cast<uint16_t>(kStyle - plan);
    }
    m.steps[m.steps_++] = step;
  }
}

// The instance passed over: the context as the expansion leaves it.
void applySummary(ConversionContext& ctx, const Summary& s) {
  unsigned char* const records[2] = {reinterpret_cast<unsigned char*>(&ctx.entity),
                                     reinterpret_cast<unsigned char*>(&ctx.polyline)};
  const unsigned char* const exits[2] = {reinterpret_cast<const unsigned char*>(&s.exit),
                                         reinterpret_cast<const unsigned char*>(&s.exitPolyline)};
  using Kind = Summary::Step::Kind;
  // The values copied from another place, as the instance began.
  unsigned char copied[kValueCount][sizeof(GroupText)];
  for (int i = 0; i < s.steps_; ++i) {
    const Summary::Step& step = s.steps[i];
    if (step.kind == Kind::Copy) std::memcpy(copied[i], records[step.fromRecord] + step.from, step.size);
  }
  int16_t style[4];
  styleOf(ctx.transform, style);
  for (int i = 0; i < s.steps_; ++i) {
    const Summary::Step& step = s.steps[i];
    unsigned char* to = records[step.record] + step.offset;
    switch (step.kind) {
      case Kind::Set: std::memcpy(to, exits[step.record] + step.offset, step.size); break;
      case Kind::Copy: std::memcpy(to, copied[i], step.size); break;
      case Kind::Style: std::memcpy(to, &style[step.from], sizeof(int16_t)); break;
    }
  }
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
  if (!flatten(ctx.entity, ctx.polyline, s.entry)) return false;
  const int arcFollowsArc = arcFollowsArcIndex();
  for (int i = 0; i < kValueCount; ++i) {
    s.poisoned[i] = i == arcFollowsArc ? s.entry[i] : poisonFor(s.entry[i], i);
  }
  const SavedRun saved(ctx);
  unflatten(s.poisoned, ctx.entity, ctx.polyline);
  InsertTransform& t = ctx.transform;
  // Style values unlike the instance's and unlike every poisoned value.
  styleOf(t, s.style);
  for (int k = 0; k < 4; ++k) {
    s.poisonedStyle[k] = static_cast<int16_t>(-30001 - k);
    if (s.poisonedStyle[k] == s.style[k]) s.poisonedStyle[k] = static_cast<int16_t>(-30011 - k);
  }
  t.blockColor = s.poisonedStyle[0];
  t.blockLineType = s.poisonedStyle[1];
  t.insertLayerColor = s.poisonedStyle[2];
  t.insertLayerLineType = s.poisonedStyle[3];
  t.offsetX = t.offsetY = t.offsetZ = 0.0f;
  t.scaleX = t.scaleY = t.scaleZ = 1.0f;
  t.rotation = 0.0f;
  ctx.measured = ExtentBox{};
  // No height is taken while this stays below 0.
  ctx.measured.maxHeight = -1.0f;
  BlockWatch watch;
  BlockWatch* const outer = ctx.blockWatch;
  ctx.blockWatch = &watch;
  bool read = false;
  try {
    read = readInstance(ctx, blockPosition);
  } catch (const ConversionError& error) {
    ctx.blockWatch = outer;
    saved.restore(ctx);
    if (error.report().code == ErrorCode::UserAbort) {
      s.busy = false;
      throw;
    }
    return false;
  }
  ctx.blockWatch = outer;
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
  flatten(ctx.entity, ctx.polyline, s.left);
  m.arcFollowsArc = saved.polyline.arcFollowsArc;
  saved.restore(ctx);
  return fit;
}

}  // namespace

InstanceProbe::InstanceProbe(ConversionContext& ctx, int32_t blockPosition) : ctx_(ctx) {
  if (!mayPassOver(ctx)) return;
  const InsertTransform& t = ctx.transform;
  // One summary a block, whatever the style of its instances.
  const int16_t style[4] = {};
  if (!plainStyle(t)) return;
  // Without the memory for the summaries the instance is expanded, as
  // without passing over: the measuring fails no more often than before.
  if (!ctx.instanceSummaries) ctx.instanceSummaries.reset(new (std::nothrow) InstanceSummaries);
  if (!ctx.instanceSummaries) return;
  InstanceSummaries& s = *ctx.instanceSummaries;
  if (s.busy) return;
  Summary* const found = slotFor(s, blockPosition, style);
  // The slots near its place are taken by other blocks or styles.
  if (found == nullptr) return;
  Summary& slot = *found;
  if (sameKey(slot, blockPosition, style)) {
    if (slot.state == Summary::State::Ready &&
        same(slot.arcFollowsArc, ctx.polyline.arcFollowsArc) &&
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
  s.busy = true;
  if (!measureBlock(ctx, s, blockPosition)) {
    s.busy = false;
    return;
  }
  s.slot = &slot;
  pending_ = true;
}

InstanceProbe::~InstanceProbe() {
  if (pending_) ctx_.instanceSummaries->busy = false;
}

void InstanceProbe::finish() {
  if (!pending_) return;
  pending_ = false;
  ConversionContext& ctx = ctx_;
  InstanceSummaries& s = *ctx.instanceSummaries;
  s.busy = false;
  Summary& m = s.made;
  const InsertTransform& t = ctx.transform;
  // The expansion read what the measure read, and ended where it ended.
  bool fit = ctx.run.errorCode == ErrorCode::None && same(m.baseX, t.baseX) &&
             same(m.baseY, t.baseY) && same(m.baseZ, t.baseZ) &&
             m.inputPosition == ctx.input.position() &&
             m.codeLinePosition == ctx.codeLinePosition &&
             m.valueLinePosition == ctx.valueLinePosition;
  // Each value the same after both readings is the block's own; one that
  // is, after each reading, what one value began with (the same or another)
  // is handed on; any other depends on what the block found, and the block
  // does not qualify.
  Values expanded;
  if (!flatten(ctx.entity, ctx.polyline, expanded)) fit = false;
  for (int i = 0; fit && i < kValueCount; ++i) {
    const Value& left = s.left[i];
    if (same(left, expanded[i])) {
      s.plan[i] = kSet;
      continue;
    }
    // Its own first: most values the block leaves alone.
    int from = same(left, s.poisoned[i]) ? i : -1;
    for (int j = 0; from < 0 && left.type != Value::Type::Flag && j < kValueCount; ++j) {
      if (same(left, s.poisoned[j])) from = j;
    }
    if (from < 0 && left.type == Value::Type::Number && left.size == sizeof(int16_t)) {
      // A copy of one of the instance's style values.
      int16_t l = 0;
      int16_t x = 0;
      std::memcpy(&l, left.bytes, sizeof l);
      std::memcpy(&x, expanded[i].bytes, sizeof x);
      int k = 0;
      while (k < 4 && !(l == s.poisonedStyle[k] && x == s.style[k])) ++k;
      if (k < 4) {
        s.plan[i] = static_cast<int8_t>(kStyle - k);
        continue;
      }
    }
    if (from < 0 || !same(expanded[i], s.entry[from])) {
      fit = false;
    } else if (from == i) {
      s.plan[i] = kHandedOn;
    } else {
      s.plan[i] = static_cast<int8_t>(from);
    }
  }
  Summary& slot = *s.slot;
  if (!fit) return;
  const int32_t position = slot.blockPosition;
  int16_t style[4];
  std::memcpy(style, slot.style, sizeof style);
  slot = m;
  slot.state = Summary::State::Ready;
  slot.blockPosition = position;
  std::memcpy(slot.style, style, sizeof style);
  slot.exit = ctx.entity;
  slot.exitPolyline = ctx.polyline;
  planSteps(slot, s.plan);
}

}  // namespace tarnovex
