#pragma once
// The run's settings and its last failure.

#include <cstdint>

#include "app/error_codes.h"

namespace tarnovex {

struct RunState {
  int16_t circleSegments = 24;
  bool edgeFlag = false;
  bool unitsFlag = false;
  bool traceFlag = false;
  // -M: read the DXF written by current CAD programs (LF line ends, extra
  // sections and tables, LWPOLYLINE, ELLIPSE, ...).
  bool modern = false;
  // -M, the scale chosen automatically from the header's extents: an edge or
  // face that lies outside the ORV range in x or y ends this conversion, and
  // the drawing is converted again on its measured extents.
  bool remeasureOnDrop = false;
  ErrorCode errorCode = ErrorCode::None;
  // Work budget in groups read (0 = none); only the fuzz target and tests set
  // it. Exhausting it ends the conversion like ESC.
  int64_t groupBudget = 0;
  int64_t headerBytes = 0;  // bytes written by ORV headers, for checking the output
  // Threads that may convert parts of a large ENTITIES section at once (1:
  // one after the other), and the input bytes of one part (0: the default).
  int16_t threads = 1;
  int64_t chunkBytes = 0;
  // While measuring, instances of top-level INSERTs whose points cannot
  // widen the measured box are passed over (entities/instance_summary.h);
  // off only to compare the two.
  bool passOverInstances = true;
  // While measuring, arcs and circles of the drawing itself whose points
  // cannot widen the measured box are not computed (entities/arc_tessellation.cpp);
  // off only to compare the two.
  bool passOverArcs = true;
  // Without -M, inside block instances, an entity whose reading is kept from
  // an earlier instance is restored from it instead of read again
  // (entities/entity_replay.h); off only to compare the two.
  bool replayEntities = true;
  // While measuring, the arc and outline pieces of polylines of the drawing
  // itself whose points cannot widen the measured box are not computed; the
  // joins and the polyline state are (entities/polyline_arc_segments.cpp);
  // off only to compare the two.
  bool passOverPolylines = true;
  // While measuring, LINEs of the drawing itself whose ends cannot widen the
  // measured box are not handed on (entities/line_converter.cpp); off only to
  // compare the two.
  bool passOverLines = true;
  // While measuring, arcs and circles of block instances being expanded whose
  // points cannot widen the measured box are not computed either; off only
  // to compare the two.
  bool passOverInstanceArcs = true;
  // With -M, the handles, owners and subclass markers that begin an entity
  // and those right after its layer are passed over unseen, as those after
  // its handle are (entities/entity_reader.cpp); off only to compare the two.
  bool passOverMarkers = true;
  FailureReport failure;  // the cause of the failure that ended the run, if any
};

}  // namespace tarnovex
