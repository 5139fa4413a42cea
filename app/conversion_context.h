#pragma once
// Everything one conversion owns: the single records of the run, the input
// reader and the output sink. Every operation receives it, so each test can
// start from a fresh run.

#include <cstdint>
#include <memory>
#include <string>

#include "app/console.h"
#include "app/run_state.h"
#include "dxf/group_memo.h"
#include "dxf/header_section.h"
#include "dxf/line_reader.h"
#include "dxf/name_store.h"
#include "entities/arbitrary_axis.h"
#include "entities/arc_tessellation.h"
#include "entities/block_transform.h"
#include "entities/entity_replay.h"
#include "entities/entity_state.h"
#include "entities/instance_summary.h"
#include "entities/mesh_store.h"
#include "entities/polyline_state.h"
#include "orv/drawing_origin.h"
#include "orv/drawing_scale.h"
#include "orv/output_sink.h"

namespace tarnovex {

// The blocks being expanded by the INSERT levels around the current entity,
// so that a block that inserts itself draws nothing instead of recursing.
struct InsertNesting {
  static constexpr int kMaxDepth = 64;
  int32_t expanding[kMaxDepth] = {};
  int depth = 0;
};

class ChunkBoundary;

struct ConversionContext {
  ConversionContext(ByteSource& source, OutputSink& sink, Console& console);
  // A context converting one part of the ENTITIES section on a thread of its
  // own: it keeps few input pages and few groups of block instances.
  struct Compact {};
  ConversionContext(ByteSource& source, OutputSink& sink, Console& console, Compact);

  // The records below up to `valueLinePosition` are what one entity hands on
  // to the next (app/carried_state.h names each of them).
  RunState run;
  DrawingScale scale;
  HeaderValues header;
  NameStore names;
  EntityState entity;
  InsertTransform transform;
  PolylineState polyline;
  InsertNesting nesting;
  int16_t chainOpen = 0;  // the last record written by emitEdge is an open chain's
  ArcAngleCache arcAngles;
  MeshStore mesh;  // what the mesh being converted keeps; nothing carries over
  // The tilted plane the entity being drawn lies in (set by its converter
  // while it draws, entities/arbitrary_axis.h): the edge and face writers
  // draw in it. Never set between entities.
  EntityPlane plane;
  // While measuring (-M with unusable extents), the writers widen `measured`
  // by every x and y they are handed instead of writing anything.
  bool measuring = false;
  ExtentBox measured;
  // While measuring: the summaries of blocks whose instances may be passed
  // over, and the watch over the entities of a block being summarised.
  std::unique_ptr<InstanceSummaries, void (*)(InstanceSummaries*)> instanceSummaries{
      nullptr, releaseInstanceSummaries};
  BlockWatch* blockWatch = nullptr;

  LineReader input;
  GroupMemo groupMemo;  // groups of block instances, by position
  GroupMemo::Entry* lastMemoEntry = nullptr;  // the kept group read last, if any
  // A part of an INSERT array converted on a thread of its own also finds the
  // groups in the memo of the context that read the first instance (nobody
  // changes it meanwhile).
  const GroupMemo* sharedMemo = nullptr;
  const GroupMemo::Entry* lastSharedEntry = nullptr;  // found there for the group read last
  uint32_t sharedMemoCursor = 0;
  EntityReplays replays;  // readings of block entities kept for later instances
  int64_t groupCounter = 0;  // groups read while tracing; never reset
  int64_t groupsRead = 0;    // every group read, for the work budget
  int64_t codeLinePosition = 0;   // where the last group's code line began
  int64_t valueLinePosition = 0;  // where its value line began
  uint32_t abortPolls = 0;
  int64_t groupsAtLastPoll = 0;  // groupsRead when the keyboard was last asked

  // Converting one part of a conversion in parts: the top-level dispatcher
  // asks `chunkBoundary` about each entity that begins at or past
  // `chunkLimit`; the top-level INSERT about each instance from
  // `instanceLimit` on.
  int64_t chunkLimit = INT64_MAX;
  int64_t instanceLimit = INT64_MAX;
  ChunkBoundary* chunkBoundary = nullptr;

  OutputSink* output;
  Console* console;
  ByteSource* source;
};

// Stores `code` and ends the conversion: throws the ConversionError that only
// `convert` catches. `position` is the input offset of the line the fault was
// found on, or -1.
[[noreturn]] void fatal(ConversionContext& ctx, ErrorCode code, std::string cause,
                        int64_t position = -1);
// The same with a whole report (a failure handed on from another pass).
[[noreturn]] void fatal(ConversionContext& ctx, FailureReport report);
// An edge or face lies outside the ORV range in x or y while the run converts
// on the header's extents (remeasureOnDrop): ends this conversion, and
// `convert` converts the drawing again on its measured extents.
[[noreturn]] void measureAgain(ConversionContext& ctx);

// A structure fault found at the current group: stores BadStructure and the
// report (the line of the group's value), returns -1.
int16_t structureError(ConversionContext& ctx, std::string cause);
// A structure fault that drawings of later DXF versions cause (a section or
// table this reading does not know): as structureError, and the diagnostic
// adds that -M reads such drawings.
int16_t laterVersionError(ConversionContext& ctx, std::string cause);
// A reader stops without storing a code (the steps say so); keeps the report
// for the diagnostic and returns -1.
int16_t quietFailure(ConversionContext& ctx, std::string cause);

// Ends the conversion with UserAbort when ESC has been pressed, Ctrl-C or
// SIGTERM has arrived, or the work budget is used up. The keyboard itself is
// asked only every few hundred calls.
void checkUserAbort(ConversionContext& ctx);
// Asks the console now whether the conversion is to stop: Ctrl-C or SIGTERM
// has arrived (Interrupt) or ESC is waiting on the keyboard (Escape).
enum class StopRequest { None, Escape, Interrupt };
StopRequest stopRequested(ConversionContext& ctx);
// Ends the conversion with UserAbort, in the words of the request.
[[noreturn]] void stopConversion(ConversionContext& ctx, StopRequest request);

// The text of a group value for a diagnostic: quoted, as read.
std::string quoted(std::string_view text);

}  // namespace tarnovex
