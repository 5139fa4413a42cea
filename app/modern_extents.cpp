#include "app/modern_extents.h"

#include <cstdint>
#include <exception>

#include "app/conversion_context.h"
#include "app/conversion_parts.h"
#include "app/part_thread.h"
#include "app/side_pass.h"
#include "dxf/group_reader.h"
#include "orv/drawing_extents.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

namespace {

// The bytes of one piece of the input looked at for the two names.
struct NamePiece {
  ByteSource* source = nullptr;
  int64_t from = 0;
  int64_t to = 0;
  bool mayName = true;
};

void lookAtPiece(void* piece) {
  auto* p = static_cast<NamePiece*>(piece);
  p->mayName = mayNameExtents(*p->source, p->from, p->to);
}

// mayNameExtents from `from` to the input's end, in pieces of at least 16
// parts (8 MB) on the run's threads: the look reads the whole rest of the
// input (some 12 ms for 70 MB on one thread) before the measuring in parts
// can begin. A piece whose thread cannot be had is looked at on this one.
bool mayNameExtentsOnThreads(ConversionContext& ctx, int64_t from) {
  const int64_t kPieceBytes = 16 * partBytes(ctx);
  constexpr int kMostPieces = 64;
  const int64_t end = ctx.source->size();
  int pieces = ctx.run.threads < kMostPieces ? ctx.run.threads : kMostPieces;
  if (end > from && (end - from) / kPieceBytes < pieces) {
    pieces = static_cast<int>((end - from) / kPieceBytes);
  }
  if (!mayConvertInParts(ctx) || end <= from || pieces < 2) {
    return mayNameExtents(*ctx.source, from);
  }
  NamePiece piece[kMostPieces];
  PartThread thread[kMostPieces];
  for (int i = 0; i < pieces; ++i) {
    piece[i].source = ctx.source;
    piece[i].from = from + (end - from) / pieces * i;
    // The last piece reaches to the end, whatever the size says later.
    piece[i].to = i + 1 < pieces ? from + (end - from) / pieces * (i + 1) : INT64_MAX;
  }
  for (int i = 1; i < pieces; ++i) {
    if (!thread[i].start(&lookAtPiece, &piece[i], smallThreadStackBytes())) lookAtPiece(&piece[i]);
  }
  lookAtPiece(&piece[0]);
  bool mayName = false;
  for (int i = 0; i < pieces; ++i) {
    thread[i].join();
    mayName = mayName || piece[i].mayName;
  }
  return mayName;
}

}  // namespace

bool findOrMeasureExtents(ConversionContext& ctx, ExtentBox& box) {
  ExtentSearch search;
  const bool countsGroups = ctx.run.traceFlag || ctx.run.groupBudget > 0;
  // The first part of the input (as the ENTITIES section is parted) is
  // read group by group: a header holds its extents well within it.
  if (!search.readOn(ctx, countsGroups ? INT64_MAX : partBytes(ctx))) {
    if (!mayNameExtentsOnThreads(ctx, ctx.input.position())) {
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
