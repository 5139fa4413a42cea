#include "dxf/active_viewport.h"

#include <cmath>
#include <string_view>

#include "app/conversion_context.h"
#include "dxf/group_values.h"

namespace tarnovex {

namespace {

// The groups of the look-ahead, read straight from the lines: no -T count,
// no work budget, no kept groups.
struct LookAhead {
  ConversionContext& ctx;
  GroupText value;
  int16_t next() {
    const int16_t code = ctx.input.readCodeLine(value, true);
    ctx.input.readLine(value, true);
    return code;
  }
};

bool isActive(const GroupText& name) {
  constexpr std::string_view kName = "*ACTIVE";
  const std::string_view text = name.view();
  if (text.size() != kName.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - ('a' - 'A')) : text[i];
    if (c != kName[i]) return false;
  }
  return true;
}

// Reads the VPORT entries after the table's group 2 up to its ENDTAB; true
// when the first *Active entry was read, its direction in `direction`.
bool readViewports(LookAhead& in, double direction[3]) {
  int16_t code = in.next();
  for (;;) {
    while (code != 0) code = in.next();
    if (!(in.value == "VPORT")) return false;  // ENDTAB, or a table cut short
    bool active = false;
    double found[3] = {0.0, 0.0, 0.0};
    for (code = in.next(); code != 0; code = in.next()) {
      if (code == 2) active = isActive(in.value);
      if (code == 16 || code == 26 || code == 36) found[(code - 16) / 10] = decimalValue(in.value);
    }
    if (active) {
      for (int i = 0; i < 3; ++i) direction[i] = found[i];
      return true;
    }
  }
}

// Scans from the end of the HEADER section: the sections up to the first one
// that is neither TABLES nor another that draws nothing before the entities.
bool findActiveDirection(LookAhead& in, double direction[3]) {
  for (;;) {
    int16_t code = in.next();
    if (code == 999) continue;
    if (code != 0 || !(in.value == "SECTION")) return false;
    if (in.next() != 2) return false;
    if (!(in.value == "TABLES") && !(in.value == "CLASSES")) return false;
    const bool tables = in.value == "TABLES";
    for (;;) {
      code = in.next();
      if (code != 0) continue;
      if (in.value == "ENDSEC") break;
      // A section that does not end before the next: the conversion stops
      // there; the look-ahead reads no further.
      if (in.value == "SECTION" || in.value == "EOF") return false;
      if (tables && in.value == "TABLE") {
        if (in.next() == 2 && in.value == "VPORT" && readViewports(in, direction)) return true;
      }
    }
  }
}

}  // namespace

void takeActiveViewDirection(ConversionContext& ctx) {
  const int64_t start = ctx.input.position();
  const int64_t codeLine = ctx.codeLinePosition;
  const int64_t valueLine = ctx.valueLinePosition;
  LookAhead in{ctx, GroupText{}};
  double direction[3] = {0.0, 0.0, 0.0};
  bool found = false;
  try {
    found = findActiveDirection(in, direction);
  } catch (const ConversionError& error) {
    // A drawing cut short: the conversion meets its end and reports it there.
    if (!error.report().endOfInput) throw;
  }
  ctx.input.seek(start);
  ctx.codeLinePosition = codeLine;
  ctx.valueLinePosition = valueLine;
  if (!found) return;
  // Kept as a unit vector: what the eye point is made of.
  const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                  direction[2] * direction[2]);
  if (!(length > 0.0) || !std::isfinite(length)) return;
  ctx.header.viewDirX = static_cast<float>(direction[0] / length);
  ctx.header.viewDirY = static_cast<float>(direction[1] / length);
  ctx.header.viewDirZ = static_cast<float>(direction[2] / length);
}

}  // namespace tarnovex
