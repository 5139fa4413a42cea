#pragma once
// The groups read while block instances are converted, kept by input
// position: every instance of an array reads its block again, and a group
// found here is handed out as the line reader would read it, without reading
// its lines again. Groups are kept in reading order in a ring, so that the
// groups of one instance after another are found one after the other; an
// index by position finds where a run starts. The ring takes memory as groups
// arrive: it starts small and doubles each time it is full, up to its size,
// so that a drawing whose blocks are small does not take and clear the
// megabytes of the whole ring (a conversion of -M takes several contexts).
// Memory that cannot be had leaves the memo as it was (std::bad_alloc).

#include <cstdint>
#include <memory>

#include "dxf/group_text.h"

namespace tarnovex {

class GroupMemo {
 public:
  struct Entry {
    int64_t position = -1;     // where the group's code line begins
    int32_t valueOffset = 0;   // its value line, from `position`
    int32_t length = 0;        // bytes of both lines
    int16_t code = 0;
    bool numberKnown = false;  // `number` holds the value's decimal value
    double number = 0.0;
    GroupText value;
  };

  // Keeps up to 2^entryBits groups (at most 2^15).
  explicit GroupMemo(uint32_t entryBits = kMaxEntryBits)
      : sizeBits_(entryBits < 1 ? 1 : entryBits < kMaxEntryBits ? entryBits : kMaxEntryBits),
        entryBits_(sizeBits_ < kFirstEntryBits ? sizeBits_ : kFirstEntryBits),
        entryMask_((uint32_t{1} << entryBits_) - 1) {}

  // The group kept for `position`, or nullptr.
  Entry* find(int64_t position) {
    if (!entries_) return nullptr;
    const uint32_t next = (last_ + 1) & entryMask_;
    if (entries_[next].position == position) return &entries_[last_ = next];
    const int32_t at = index_[indexSlot(position)];
    if (at < 0) return nullptr;
    Entry& entry = entries_[static_cast<size_t>(at)];
    if (entry.position == position) {
      last_ = static_cast<uint32_t>(at);
      return &entry;
    }
    return nullptr;
  }

  // The group kept for `position` when it is the entry after the one found
  // last, where find looks first, made the one found last; else nullptr,
  // and nothing changes (find may still find the group elsewhere).
  Entry* findFollowing(int64_t position) {
    if (!entries_) return nullptr;
    const uint32_t next = (last_ + 1) & entryMask_;
    if (entries_[next].position != position) return nullptr;
    last_ = next;
    return &entries_[next];
  }

  // The same without changing the memo, for readers on other threads while
  // nobody adds to it: `cursor` (the reader's own, 0 at first) finds the
  // groups of one instance after another.
  const Entry* peek(int64_t position, uint32_t& cursor) const {
    if (!entries_) return nullptr;
    const uint32_t next = (cursor + 1) & entryMask_;
    if (entries_[next].position == position) {
      cursor = next;
      return &entries_[next];
    }
    const int32_t at = index_[indexSlot(position)];
    if (at < 0 || entries_[static_cast<size_t>(at)].position != position) return nullptr;
    cursor = static_cast<uint32_t>(at);
    return &entries_[cursor];
  }

  // Whether the ring holds its whole size of groups: another one added takes
  // the place of the oldest.
  bool full() const { return filled_ == (uint32_t{1} << sizeBits_); }

  // Takes the memory of the ring's first size now; throws std::bad_alloc
  // when it cannot be had.
  void reserve() {
    if (!entries_) allocate();
  }

  // A new entry for the group at `position`, taking the place of the oldest
  // once the ring has its whole size.
  Entry& add(int64_t position) {
    if (!entries_) allocate();
    if (filled_ == entryMask_ + 1 && entryBits_ < sizeBits_) grow();
    if (filled_ <= entryMask_) ++filled_;
    const uint32_t at = cursor_;
    cursor_ = (cursor_ + 1) & entryMask_;
    Entry& entry = entries_[at];
    entry.position = position;
    entry.numberKnown = false;
    index_[indexSlot(position)] = static_cast<int32_t>(at);
    last_ = at;
    return entry;
  }

 private:
  static constexpr uint32_t kMaxEntryBits = 15;
  static constexpr uint32_t kFirstEntryBits = 10;

  // The index has twice as many slots as there are entries.
  size_t indexSlot(int64_t position) const {
    return static_cast<size_t>((static_cast<uint64_t>(position) * 0x9E3779B97F4A7C15ull) >>
                               (63 - entryBits_));
  }

  void allocate() { makeArrays(entryBits_, entries_, index_); }

  // The entries and the index for 2^bits groups into `entries` and `index`:
  // both or, when the memory cannot be had (std::bad_alloc), neither.
  static void makeArrays(uint32_t bits, std::unique_ptr<Entry[]>& entries,
                         std::unique_ptr<int32_t[]>& index) {
    const size_t slots = size_t{2} << bits;
    auto madeIndex = std::make_unique_for_overwrite<int32_t[]>(slots);
    auto madeEntries = std::make_unique<Entry[]>(size_t{1} << bits);
    for (size_t i = 0; i < slots; ++i) madeIndex[i] = -1;
    index = std::move(madeIndex);
    entries = std::move(madeEntries);
  }

  // Twice the entries, the kept groups first, oldest to newest (the ring is
  // full, so the oldest stands at the cursor), indexed anew; nothing kept is
  // lost. Without the memory for it the ring stays as it was.
  void grow() {
    const uint32_t count = entryMask_ + 1;
    std::unique_ptr<Entry[]> entries;
    std::unique_ptr<int32_t[]> index;
    makeArrays(entryBits_ + 1, entries, index);
    std::unique_ptr<Entry[]> old = std::move(entries_);
    entries_ = std::move(entries);
    index_ = std::move(index);
    const uint32_t oldest = cursor_;
    ++entryBits_;
    entryMask_ = (uint32_t{1} << entryBits_) - 1;
    for (uint32_t i = 0; i < count; ++i) {
      Entry& entry = entries_[i];
      entry = old[(oldest + i) & (count - 1)];
      index_[indexSlot(entry.position)] = static_cast<int32_t>(i);
    }
    cursor_ = count;
    last_ = count - 1;
  }

  uint32_t sizeBits_;  // the ring's whole size, 2^sizeBits_ entries
  uint32_t entryBits_;  // the entries it holds now
  uint32_t entryMask_;
  uint32_t filled_ = 0;  // entries in use, up to the number held
  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<int32_t[]> index_;
  uint32_t cursor_ = 0;
  uint32_t last_ = 0;
};

}  // namespace tarnovex
