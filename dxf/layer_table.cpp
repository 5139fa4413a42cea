#include "dxf/layer_table.h"

#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"

namespace tarnovex {

namespace {

// An ASCII small letter as a capital; every other byte as it is.
char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// The values of one layer entry while it is read; they carry over from one
// entry to the next within a table.
struct LayerEntry {
  GroupText name;
  int16_t color = 0;
  uint8_t lineType = 0;
  bool frozen = false;
};

// Reads the groups of one entry up to the group 0 that ends it.
void readLayerEntry(ConversionContext& ctx, LayerEntry& entry, GroupText& value) {
  for (;;) {
    const int16_t code = readGroup(ctx, value);
    switch (code) {
      case 0:
        return;
      case 2:
        entry.name = value;
        break;
      case 6:
        entry.lineType = static_cast<uint8_t>(lineTypeCode(value.view(), ctx.run.modern));
        break;
      case 62:
        entry.color = leadingInteger(value.view());
        break;
      case 70:
        entry.frozen = (leadingInteger(value.view()) & 1) != 0;
        break;
      default: {
        // Current writers add handles, owners, subclass markers, plot and
        // line-weight settings to every entry: -M passes over them.
        if (ctx.run.modern) break;
        FailureReport report{ErrorCode::BadStructure,
                             "a layer entry holds a group with code " + std::to_string(code) +
                                 " (only 2, 6, 62 and 70 are read)",
                             ctx.codeLinePosition};
        report.laterDxfHint = true;
        fatal(ctx, std::move(report));
      }
    }
  }
}

// A layer that is not entered draws none of its entities: a frozen one, and
// with -M one that is off (a negative colour), as the CAD program hides both.
bool hiddenLayer(const ConversionContext& ctx, const LayerEntry& entry) {
  return entry.frozen || (ctx.run.modern && entry.color < 0);
}

// -M: the table's own groups (handle, owner, subclass markers, the count)
// stand in any order before the first entry; the count is not needed, the
// entries end at "ENDTAB".
int16_t readModernLayerTable(ConversionContext& ctx) {
  GroupText value;
  while (readGroup(ctx, value) != 0) {
  }
  LayerEntry entry;
  while (value == "LAYER") {
    readLayerEntry(ctx, entry, value);
    if (!hiddenLayer(ctx, entry)) addLayer(ctx, entry.name.view(), entry.color, entry.lineType);
  }
  if (value == "ENDTAB") return 1;
  return structureError(ctx, "the LAYER table holds the group 0 " + quoted(value.view()));
}

int16_t readLayerTable(ConversionContext& ctx) {
  const NumberGroup count = readPlainGroup(ctx);
  if (count.code != 70) {
    return quietFailure(ctx, "the LAYER table begins with a group with code " +
                                 std::to_string(count.code) + " instead of its entry count (group 70)");
  }
  GroupText value;
  if (const int16_t code = readGroup(ctx, value); code != 0) {
    return quietFailure(ctx, "the LAYER table's first entry begins with a group with code " +
                                 std::to_string(code) + " instead of a group 0");
  }
  LayerEntry entry;
  for (double i = 0; i < static_cast<double>(count.value); i += 1.0) {
    if (!(value == "LAYER")) {
      return quietFailure(ctx, "the LAYER table holds the group 0 " + quoted(value.view()) +
                                   " where a layer entry should begin");
    }
    readLayerEntry(ctx, entry, value);
    if (!hiddenLayer(ctx, entry)) addLayer(ctx, entry.name.view(), entry.color, entry.lineType);
    if (value == "ENDTAB") return 1;
    if (!(value == "LAYER")) {
      return structureError(ctx, "the LAYER table holds the group 0 " + quoted(value.view()));
    }
  }
  return 1;
}

}  // namespace

int16_t lineTypeCode(std::string_view name, bool ignoreCase) {
  if (ignoreCase) {
    // Current writers name line types in mixed case; the listed names are
    // capitals. A longer name is none of them.
    char capitals[8];
    if (name.size() > sizeof capitals) return 0;
    for (size_t i = 0; i < name.size(); ++i) capitals[i] = capital(name[i]);
    return lineTypeCode(std::string_view(capitals, name.size()), false);
  }
  if (name == "DOT") return 1;
  if (name == "HIDDEN") return 2;
  if (name == "DASHED") return 3;
  if (name == "DASHDOT") return 4;
  if (name == "DIVIDE") return 5;
  if (name == "BYBLOCK") return 8;
  return 0;
}

bool namesByLayer(std::string_view name) {
  constexpr std::string_view kName = "BYLAYER";
  if (name.size() != kName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (capital(name[i]) != kName[i]) return false;
  }
  return true;
}

int16_t readTablesSection(ConversionContext& ctx) {
  GroupText value;
  for (;;) {
    if (const int16_t code = readGroup(ctx, value); code != 0) {
      return structureError(ctx, "the TABLES section holds a group with code " +
                                     std::to_string(code) + " (" + quoted(value.view()) +
                                     ") where a table should begin");
    }
    if (value == "ENDSEC") return 1;
    if (!(value == "TABLE")) {
      return structureError(ctx, "the TABLES section holds the group 0 " + quoted(value.view()));
    }
    if (const int16_t code = readGroup(ctx, value); code != 2) {
      return structureError(ctx, "a TABLE is followed by a group with code " +
                                     std::to_string(code) + " instead of its name (group 2)");
    }
    if (value == "LAYER") {
      ctx.names.layerTableRead = true;
      if ((ctx.run.modern ? readModernLayerTable(ctx) : readLayerTable(ctx)) == -1) return -1;
    } else if (value == "LTYPE" || value == "STYLE" || value == "VIEW" || ctx.run.modern) {
      // -M passes over every other table too (VPORT, APPID, UCS, DIMSTYLE,
      // BLOCK_RECORD, ...).
      skipToGroup(ctx, 0, "ENDTAB");
    } else {
      return laterVersionError(ctx, "the table " + quoted(value.view()) + " is not read");
    }
  }
}

int16_t addLayer(ConversionContext& ctx, std::string_view name, int16_t color, uint8_t lineType) {
  if (!ctx.names.layers.append(LayerRecord{std::string(name), color, lineType})) {
    ctx.run.errorCode = ErrorCode::MemoryFailed;
    return -1;
  }
  return 1;
}

int16_t findLayer(ConversionContext& ctx, std::string_view name, int16_t& color, int16_t& lineType) {
  NameStore& store = ctx.names;
  const NamedList<LayerRecord>& layers = store.lists().layers;
  int64_t index = store.layerCache.find(name, layers.size());
  if (index == -2) {
    index = layers.indexOf(name);
    store.layerCache.keep(name, layers.size(), index);
  }
  if (index < 0) {
    // -M: a drawing that defines no layers (no LAYER table before its
    // entities, as many exporters of 3D models write) draws every entity, on
    // a layer as CAD programs make one for a name the drawing lacks: colour
    // 7, continuous.
    if (!ctx.run.modern || store.lists().layerTableRead) return -1;
    color = 7;
    lineType = 0;
    return 1;
  }
  const LayerRecord& layer = layers.at(static_cast<size_t>(index));
  color = layer.color;
  lineType = layer.lineType;
  return 1;
}

}  // namespace tarnovex
