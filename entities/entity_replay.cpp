#include "entities/entity_replay.h"

#include <new>

namespace tarnovex {

namespace {

struct FieldTable {
  uint32_t bit[72];
  constexpr FieldTable() : bit() {
    bit[2] = kReplayName;
    bit[8] = kReplayLayer;
    for (int i = 0; i < 4; ++i) {
      bit[10 + i] = kReplayX0 << i;
      bit[20 + i] = kReplayY0 << i;
    }
    bit[40] = kReplayRadius;
    bit[41] = kReplay41;
    bit[42] = kReplay42;
    bit[43] = kReplay43;
    bit[44] = kReplay44;
    bit[45] = kReplay45;
    bit[50] = kReplay50;
    bit[51] = kReplay51;
    bit[70] = kReplay70;
    bit[71] = kReplay71;
  }
};
constexpr FieldTable kFields;

}  // namespace

uint32_t replayFieldOf(int16_t code) { return code >= 0 && code < 72 ? kFields.bit[code] : 0; }

EntityRecord* EntityReplays::slotFor(int64_t start, uint8_t type) {
  if (!slots_) {
    slots_.reset(new (std::nothrow) EntityRecord[size_t{1} << kFirstBits]);
    if (!slots_) return nullptr;
    bits_ = kFirstBits;
    mask_ = (uint32_t{1} << bits_) - 1;
  }
  // Kept at most half full while the table may grow, so that a record is
  // found within a few slots of its own.
  if (used_ * 2 >= mask_ + 1 && bits_ < maxBits_) grow();
  const uint32_t home = slotOf(start);
  EntityRecord* free = nullptr;
  uint32_t at = home;
  for (uint32_t probe = 0; probe < kProbes; ++probe, at = (at + 1) & mask_) {
    EntityRecord& record = slots_[at];
    if (record.start == start && record.type == type) {
      record.start = -1;
      return &record;
    }
    if (record.start < 0 && free == nullptr) free = &record;
  }
  if (free != nullptr) {
    // Counted as used while it is filled: a reading that fails leaves a
    // free slot counted, which only makes the table grow sooner.
    ++used_;
    return free;
  }
  // Every slot where it may stand holds another record: the one at home
  // gives way.
  slots_[home].start = -1;
  return &slots_[home];
}

bool EntityReplays::grow() {
  const uint32_t count = mask_ + 1;
  std::unique_ptr<EntityRecord[]> old = std::move(slots_);
  slots_.reset(new (std::nothrow) EntityRecord[size_t{count} * 2]);
  if (!slots_) {
    slots_ = std::move(old);
    return false;
  }
  ++bits_;
  mask_ = (uint32_t{1} << bits_) - 1;
  used_ = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (old[i].start < 0) continue;
    uint32_t at = slotOf(old[i].start);
    for (uint32_t probe = 0; probe < kProbes; ++probe, at = (at + 1) & mask_) {
      if (slots_[at].start < 0) {
        slots_[at] = old[i];
        ++used_;
        break;
      }
    }
  }
  return true;
}

}  // namespace tarnovex
