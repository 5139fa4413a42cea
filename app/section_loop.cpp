/*
 * Walks the top level of a DXF file. Each turn of the loop reads a group 0 SECTION and the group 2
 * with its name, then passes the context to the reader of that section. A reader has to consume
 * its own ENDSEC, because the next turn accepts only SECTION or EOF. Faults end the loop through
 * the returned LoopEnd, and a fatal error may also leave it as an exception.
 */
#include "app/section_loop.h"

#include <string>

#include "app/conversion_context.h"
#include "dxf/active_viewport.h"
#include "dxf/block_index.h"
#include "dxf/group_reader.h"
#include "dxf/header_section.h"
#include "dxf/layer_table.h"
#include "entities/entity_reader.h"
#include "orv/file_header.h"

namespace tarnovex {

LoopEnd readSections(ConversionContext& ctx, int16_t& result) {
  GroupText value;
  for (;;) {
    if (const int16_t code = readGroup(ctx, value); code != 0) {
      result = structureError(ctx, "a group with code " + std::to_string(code) + " (" +
                                       quoted(value.view()) + ") stands where a section should begin");
      return LoopEnd::Stopped;
    }
    if (value == "EOF") return LoopEnd::EndOfFile;
    if (!(value == "SECTION")) {
      result = structureError(ctx, "the group 0 " + quoted(value.view()) +
                                       " stands where a SECTION or EOF should be");
      return LoopEnd::Stopped;
    }
    if (const int16_t code = readGroup(ctx, value); code != 2) {
      result = structureError(ctx, "a SECTION is followed by a group with code " +
                                       std::to_string(code) + " instead of its name (group 2)");
      return LoopEnd::Stopped;
    }
    if (value == "HEADER") {
      // `result` keeps the caller's value here and for BLOCKS, while TABLES sets it to -1, so
      // callers must go by the LoopEnd.
      if (readHeaderSection(ctx) == -1) return LoopEnd::Stopped;
      const HeaderValues& h = ctx.header;
      // A direction of 0, 0, 0 points nowhere, so with -M a replacement is sought before
      // writeFileHeader runs. A measuring pass keeps no output and does without it.
      if (ctx.run.modern && !ctx.measuring && h.viewDirX == 0.0f && h.viewDirY == 0.0f &&
          h.viewDirZ == 0.0f) {
        takeActiveViewDirection(ctx);
      }
      writeFileHeader(ctx);
    } else if (value == "TABLES") {
      if (readTablesSection(ctx) == -1) {
        result = -1;
        return LoopEnd::Stopped;
      }
    } else if (value == "BLOCKS") {
      if (readBlocksSection(ctx) == -1) return LoopEnd::Stopped;
    } else if (value == "ENTITIES") {
      beginEntities(ctx);
    } else if (ctx.run.modern) {
      // CLASSES, OBJECTS, THUMBNAILIMAGE, ACDSDATA, ...: nothing to draw.
      skipToGroup(ctx, 0, "ENDSEC");
    } else {
      result = laterVersionError(ctx, "the section " + quoted(value.view()) + " is not read");
      return LoopEnd::Stopped;
    }
  }
}

}  // namespace tarnovex
