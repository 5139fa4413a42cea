#pragma once
// The named records a drawing defines: layers (TABLES) and blocks (BLOCKS).
// Records are only ever appended; a search by name finds the first record of
// that name. Names are kept whole and compared byte for byte, or (-M) without
// regard to ASCII letter case, as CAD programs compare them: then of two
// records whose names differ only in case the first is found, as if a CAD
// program had merged them into one.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnovex {

enum class StoreKind : int16_t { Layers = 0, Blocks = 1 };

struct LayerRecord {
  std::string name;
  int16_t color = 0;     // group 62 as read; negative when the layer is off
  uint8_t lineType = 0;  // line-type code of group 6
};

struct BlockRecord {
  std::string name;
  int32_t position = 0;  // input position right after the group 0 "BLOCK"
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// `name` with the ASCII capitals A to Z in small letters; every other byte
// (digits, signs, the bytes of UTF-8 letters) as it is.
inline char foldedChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
inline std::string foldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = foldedChar(c);
  return folded;
}

// One list of records with an index from each name to its first record.
template <typename Record>
class NamedList {
 public:
  // From now on names compare without regard to ASCII letter case: the index
  // holds each name case-folded. Set while the list is empty.
  void ignoreCase(bool on) { ignoreCase_ = on; }

  // Appends the record; false when memory runs out (the list is unchanged).
  bool append(const Record& record) {
    try {
      records_.push_back(record);
      try {
        firstByName_.try_emplace(ignoreCase_ ? foldedName(record.name) : record.name,
                                 records_.size() - 1);
      } catch (...) {
        records_.pop_back();
        throw;
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // The first record with this name, or nullptr.
  const Record* find(std::string_view name) const {
    const int64_t index = indexOf(name);
    return index < 0 ? nullptr : &records_[static_cast<size_t>(index)];
  }
  size_t size() const { return records_.size(); }
  const Record& at(size_t i) const { return records_[i]; }
  // Index of the first record with this name, or -1.
  int64_t indexOf(std::string_view name) const {
    if (!ignoreCase_) return indexIn(name);
    // Names read from groups are short: fold them without taking memory.
    char folded[64];
    if (name.size() > sizeof folded) return indexIn(foldedName(name));
    for (size_t i = 0; i < name.size(); ++i) folded[i] = foldedChar(name[i]);
    return indexIn(std::string_view(folded, name.size()));
  }
  void clear() {
    records_.clear();
    records_.shrink_to_fit();
    firstByName_.clear();
  }

 private:
  int64_t indexIn(std::string_view key) const {
    auto it = firstByName_.find(key);
    return it == firstByName_.end() ? -1 : static_cast<int64_t>(it->second);
  }

  std::vector<Record> records_;
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> firstByName_;
  bool ignoreCase_ = false;
};

// The records found for the layer names looked up last: up to 16 names, each
// in the slot its last bytes and length choose, with the index of the first
// record of that name (-1: none). What it holds is for one list of one size:
// a list that grew may hold a record for a name it lacked.
class LayerCache {
 public:
  static constexpr size_t kMaxName = 47;

  // The index kept for `name`, or -2 when the name is not kept (or was kept
  // for a list of another size).
  int64_t find(std::string_view name, size_t listSize) const {
    if (listSize != listSize_ || name.size() > kMaxName) return -2;
    const Slot& slot = slots_[slotOf(name)];
    if (slot.index == -2 || slot.length != name.size()) return -2;
    for (size_t i = 0; i < name.size(); ++i) {
      if (slot.name[i] != name[i]) return -2;
    }
    return slot.index;
  }
  // Keeps `index` for `name` in a list of `listSize` records; a list of
  // another size than the one kept for empties the cache first.
  void keep(std::string_view name, size_t listSize, int64_t index) {
    if (listSize != listSize_) {
      clear();
      listSize_ = listSize;
    }
    if (name.size() > kMaxName) return;
    Slot& slot = slots_[slotOf(name)];
    for (size_t i = 0; i < name.size(); ++i) slot.name[i] = name[i];
    slot.length = static_cast<uint8_t>(name.size());
    slot.index = index;
  }
  void clear() {
    for (Slot& slot : slots_) slot.index = -2;
  }

 private:
  struct Slot {
    char name[kMaxName] = {};
    uint8_t length = 0;
    int64_t index = -2;
  };
  static size_t slotOf(std::string_view name) {
    const size_t n = name.size();
    const unsigned last = n > 0 ? static_cast<unsigned char>(name[n - 1]) : 0u;
    const unsigned before = n > 1 ? static_cast<unsigned char>(name[n - 2]) : 0u;
    return (last ^ (before << 2) ^ (static_cast<unsigned>(n) << 4)) & 15u;
  }

  Slot slots_[16];
  size_t listSize_ = 0;
};

struct NameStore {
  NamedList<LayerRecord> layers;
  NamedList<BlockRecord> blocks;
  // A conversion of part of the ENTITIES section on a thread of its own looks
  // names up in the lists of the run it belongs to (which nobody changes
  // meanwhile); its own lists stay empty.
  const NameStore* readFrom = nullptr;
  const NameStore& lists() const { return readFrom != nullptr ? *readFrom : *this; }
  // Whether a LAYER table has been read (with -M, a drawing without one puts
  // its entities on layers of colour 7, continuous).
  bool layerTableRead = false;
  // The layers looked up last, since the entities of a drawing name a few
  // layers again and again.
  LayerCache layerCache;
};

struct ConversionContext;

// Empties both lists, whose names compare without regard to ASCII letter
// case when the run reads with -M; 1 (memory is taken as records arrive).
int16_t initNameStore(ConversionContext& ctx);
// Drops every record; 1.
int16_t releaseNameStore(ConversionContext& ctx);

}  // namespace tarnovex
