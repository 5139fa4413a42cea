#include "app/modern_extents.h"

#include <cstdint>
#include <exception>

#include "app/conversion_context.h"
#include "app/conversion_parts.h"
#include "app/side_pass.h"
#include "dxf/group_reader.h"
#include "orv/drawing_extents.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

bool findOrMeasureExtents(ConversionContext& ctx, ExtentBox& box) {
  ExtentSearch search;
  const bool countsGroups = ctx.run.traceFlag || ctx.run.groupBudget > 0;
  // The first part of the input (as the ENTITIES section is parted) is
  // read group by group: a header holds its extents well within it.
  if (!search.readOn(ctx, countsGroups ? INT64_MAX : partBytes(ctx))) {
    if (!mayNameExtents(*ctx.source, ctx.input.position())) {
      // The look can only end without extents now: measure first, and read
      // on only when the measuring cannot vouch for the rest of the input.
      bool readToEnd = false;
      std::exception_ptr stop;
      ExtentBox drawing;
      try {
        drawing = measureDrawing(ctx, &readToEnd);
      } catch (...) {
        // A stop, or no memory: the look, had it gone on first, may have
        // failed before it.
        stop = std::current_exception();
      }
      if (!readToEnd) search.readOn(ctx);
      if (stop) std::rethrow_exception(stop);
      rewindInput(ctx);
      box = drawing;
      return false;
    }
    search.readOn(ctx);
  }
  rewindInput(ctx);
  if (search.usableExtents(box)) return true;
  box = measureDrawing(ctx);
  return false;
}

}  // namespace tarnovex
