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
  // The last layer looked up, since consecutive entities mostly share a
  // layer: its name, the record found (-1: none) and the list size then.
  std::string lastLayerName;
  int64_t lastLayerIndex = -2;
  size_t lastLayerListSize = 0;
};

struct ConversionContext;

// Empties both lists, whose names compare without regard to ASCII letter
// case when the run reads with -M; 1 (memory is taken as records arrive).
int16_t initNameStore(ConversionContext& ctx);
// Drops every record; 1.
int16_t releaseNameStore(ConversionContext& ctx);

}  // namespace tarnovex
