#pragma once
// The TABLES section, the layer table and the line-type codes.

#include <cstdint>
#include <string_view>

namespace tarnovex {

struct ConversionContext;

// 0 continuous (and every unlisted name), 1 DOT, 2 HIDDEN, 3 DASHED,
// 4 DASHDOT, 5 DIVIDE, 8 BYBLOCK; names compared exactly, or with
// `ignoreCase` (-M) without regard to ASCII letter case ("Dashed" is DASHED,
// "ByBlock" BYBLOCK).
int16_t lineTypeCode(std::string_view name, bool ignoreCase = false);

// Whether `name` is BYLAYER in any ASCII letter case ("ByLayer", as current
// writers put it in group 6 of an entity that takes its layer's line type).
bool namesByLayer(std::string_view name);

// Reads the section after its group 2 "TABLES" up to its group 0 "ENDSEC":
// 1 there, -1 on a structure fault.
int16_t readTablesSection(ConversionContext& ctx);

// Appends a layer record; 1, or -1 with MemoryFailed.
int16_t addLayer(ConversionContext& ctx, std::string_view name, int16_t color, uint8_t lineType);

// Gives the colour and line type of the first layer of that name and returns
// 1; -1 when there is none (the results are left as they are). With -M, in a
// drawing without a LAYER table every name is a layer of colour 7, continuous.
int16_t findLayer(ConversionContext& ctx, std::string_view name, int16_t& color, int16_t& lineType);

}  // namespace tarnovex
