#pragma once
// Drawings in the style that current CAD programs write, for the tests of -M:
// LF line ends, handles (group 5), owners (330), subclass markers (100), the
// tables and sections an R12 reader does not know.

#include <string>
#include <vector>

#include "tests/conversion_fixture.h"

namespace tarnovex::test {

using Groups = std::vector<std::string>;

// The lines each ended by LF alone.
std::string lfText(const Groups& lines);

Groups joined(std::initializer_list<Groups> parts);

// unitScale() with -M: area code 7, unit factor 1 for the default extents.
RunSetup modernScale();

// One entity as current writers put it: the name, a handle, the owner, the
// entity subclass, `before` (67, 62, 6, ...), the layer, the entity's own
// subclass marker and its groups.
Groups modernEntity(const std::string& kind, const std::string& layer, const std::string& subclass,
                    const Groups& groups, const Groups& before = {});

// The same entity with group 67 1: in paper space.
Groups paperEntity(const std::string& kind, const std::string& layer, const std::string& subclass,
                   const Groups& groups);

// A block definition as current writers put it (base point 0, 0).
Groups modernBlock(const std::string& name, const Groups& entities);

// On layer 0: a LINE from the origin to (x1, 0); an INSERT of `block` at
// (x, y, 0) followed by `groups` (50, 41, 70, 44, ...).
Groups modernLineTo(const std::string& x1);
Groups modernInsert(const std::string& block, const std::string& x, const std::string& y,
                    const Groups& groups);

// A whole drawing in that style: a comment, the HEADER (with the extents
// (0, 0)-(extent, extent) and their z, or none when `extent` is 0), CLASSES,
// the TABLES VPORT, LTYPE, LAYER (these layers, header groups and entries
// with handles, owners, markers, plot and line-weight groups), STYLE, APPID,
// DIMSTYLE and BLOCK_RECORD, the BLOCKS *Model_Space, *Paper_Space and those
// given, the ENTITIES and OBJECTS.
Groups modernDrawing(const Groups& entities, const std::vector<LayerDef>& layers = {{"0", 7}},
                     const Groups& blocks = {}, double extent = 2500.0);

// Converts a modern drawing (LF line ends, -M, unit factor 1) and returns the
// records after the ORV header; the conversion must complete.
std::vector<Record> modernRecords(const Groups& entities,
                                  const std::vector<LayerDef>& layers = {{"0", 7}},
                                  const Groups& blocks = {}, RunSetup setup = modernScale());

}  // namespace tarnovex::test
