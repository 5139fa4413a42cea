#pragma once
// The readings of entities inside block instances, kept for the instances
// after them. Inside an instance, what reading an entity's groups leaves is
// a function of the groups at its input position, of the kind of entity its
// group 0 names (with -M), of the unit factor and of four values of the
// instance: the INSERT's layer colour and
// line type (for a group 8 naming layer "0") and its BYBLOCK colour and line
// type. A record keeps what the groups set, before those four are applied,
// and where the reading leaves the input; a later instance of the block
// restores it and applies the four as reading does, without reading a group.
// Records are found by the input position the entity's groups begin at, in a
// table that takes memory as records arrive (up to its 4,096 records); memory
// that cannot be had leaves the table as it was, and reading goes on the
// general way.

#include <cstdint>
#include <memory>

#include "dxf/group_text.h"

namespace tarnovex {

// The fields of EntityState that the groups of one code set, as bits: a
// record restores only the fields its groups set (every other keeps what it
// held, as after reading). Colour, line type, elevation and thickness are
// reset per entity and always restored.
enum ReplayField : uint32_t {
  kReplayName = 1u << 0,     // group 2
  kReplayLayer = 1u << 1,    // group 8: the layer's colour and line type
  kReplayX0 = 1u << 2,       // groups 10 to 13: kReplayX0 << i
  kReplayY0 = 1u << 6,       // groups 20 to 23: kReplayY0 << i
  kReplayRadius = 1u << 10,  // group 40
  kReplay41 = 1u << 11,      // group 41: end width, x scale
  kReplay42 = 1u << 12,      // group 42: bulge, y scale
  kReplay43 = 1u << 13,      // group 43: z scale
  kReplay44 = 1u << 14,      // group 44: column spacing
  kReplay45 = 1u << 15,      // group 45: row spacing
  kReplay50 = 1u << 16,      // group 50: start angle
  kReplay51 = 1u << 17,      // group 51: end angle
  kReplay70 = 1u << 18,      // group 70: flags, column count
  kReplay71 = 1u << 19,      // group 71: row count
};

// The ReplayField bit of a group code (0 for a code that sets nothing kept:
// 6, 38, 39 and 62 set the fields restored always).
uint32_t replayFieldOf(int16_t code);

struct EntityRecord {
  int64_t start = -1;  // where the entity's first group after its group 0 begins; -1: free
  int64_t end = 0;     // where the input stands after the group 0 that ends it
  int64_t codeLinePosition = 0;  // of that group 0
  int64_t valueLinePosition = 0;
  int64_t groups = 0;           // groups read, that group 0 included
  uint32_t unitFactorBits = 0;  // the unit factor the values were read at
  uint32_t set = 0;             // ReplayField bits of the fields its groups set
  // Its last group 8 named layer "0": the layer values are the INSERT's.
  bool layerOfInsert = false;
  int16_t lineType = 0;  // before BYBLOCK and BYLAYER are resolved
  int16_t color = 0;
  int16_t layerColor = 0;
  int16_t layerLineType = 0;
  int16_t flags = 0;
  int16_t columnCount = 0;
  int16_t rowCount = 0;
  float pointX[4] = {};
  float pointY[4] = {};
  float elevation = 0.0f;
  float thickness = 0.0f;
  float radius = 0.0f;
  float endWidth = 0.0f;
  float bulge = 0.0f;
  float insertScaleX = 0.0f;
  float insertScaleY = 0.0f;
  float insertScaleZ = 0.0f;
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  float columnSpacing = 0.0f;
  float rowSpacing = 0.0f;
  GroupText name;
  GroupText next;  // the value of the group 0 that ends it
  // With -M: the kind its group 0 named (its EntityType) and the values
  // only -M reads; none of them in a plane seen from below.
  uint8_t type = 0;
  bool hasElevation = false;
  int16_t faceVertices[4] = {};
  float pointZ[4] = {};
  float constantWidth = 0.0f;
  double extrusionX = 0.0, extrusionY = 0.0, extrusionZ = 1.0;
  double ellipseRatio = 0.0;
  double ellipseStart = 0.0;
  double ellipseEnd = 0.0;
};

class EntityReplays {
 public:
  // A table of up to 2^maxBits records (at most 2^kMaxBits); a context
  // converting a part of the drawing keeps fewer, being one of many, and a
  // thread converting parts keeps its own, lent to the part it converts.
  static constexpr uint32_t kCompactBits = 8;
  static constexpr uint32_t kThreadBits = 9;
  explicit EntityReplays(uint32_t maxBits = kMaxBits)
      : maxBits_(maxBits < kFirstBits ? kFirstBits : maxBits < kMaxBits ? maxBits : kMaxBits) {}

  // The record of the entity whose groups begin at `start`, read as the kind
  // `type` (with -M; a POLYLINE header read again after its vertices were
  // scanned is read as the kind the scan's last group 0 named) at the unit
  // factor of `unitFactorBits`, or nullptr.
  const EntityRecord* find(int64_t start, uint8_t type, uint32_t unitFactorBits) const {
    if (!slots_) return nullptr;
    for (uint32_t probe = 0, at = slotOf(start); probe < kProbes; ++probe, at = (at + 1) & mask_) {
      const EntityRecord& record = slots_[at];
      if (record.start == start && record.type == type && record.unitFactorBits == unitFactorBits) {
        return &record;
      }
    }
    return nullptr;
  }

  // A record to fill for the entity at `start` read as `type` (its `start`
  // still -1: the caller sets it once the reading is complete), or nullptr
  // when no memory can be had for the table. Takes the place of an older
  // record when the slots where `start` may stand are in use.
  EntityRecord* slotFor(int64_t start, uint8_t type);

 private:
  static constexpr uint32_t kFirstBits = 8;
  static constexpr uint32_t kMaxBits = 12;
  static constexpr uint32_t kProbes = 4;

  uint32_t slotOf(int64_t start) const {
    return static_cast<uint32_t>((static_cast<uint64_t>(start) * 0x9E3779B97F4A7C15ull) >>
                                 (64 - bits_));
  }
  // Twice the slots, the records kept placed anew; false without the memory.
  bool grow();

  std::unique_ptr<EntityRecord[]> slots_;
  uint32_t maxBits_;
  uint32_t bits_ = 0;
  uint32_t mask_ = 0;
  uint32_t used_ = 0;
};

}  // namespace tarnovex
