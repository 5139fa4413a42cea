#include "entities/insert_converter.h"

#include "app/conversion_context.h"
#include "dxf/block_index.h"
#include "dxf/group_reader.h"
#include "entities/arbitrary_axis.h"
#include "entities/block_transform.h"
#include "entities/entity_reader.h"
#include "entities/instance_parts.h"
#include "entities/instance_summary.h"
#include "entities/tilted_insert.h"

namespace tarnovex {

namespace {

constexpr double kDegreesToRadians = 0.0174532;

// What one INSERT level owns while it expands its block: the group that
// followed the INSERT, where the input stood after it, and the transform of
// the enclosing level.
struct SavedLevel {
  int16_t groupCode;
  GroupText groupValue;
  int32_t position;
  int64_t codeLinePosition;
  int64_t valueLinePosition;
  InsertTransform transform;
};

SavedLevel saveLevel(const ConversionContext& ctx) {
  return SavedLevel{ctx.entity.groupCode,  ctx.entity.groupValue, inputPosition(ctx),
                    ctx.codeLinePosition,  ctx.valueLinePosition, ctx.transform};
}

void restoreLevel(ConversionContext& ctx, const SavedLevel& saved) {
  ctx.transform = saved.transform;
  ctx.entity.groupCode = saved.groupCode;
  ctx.entity.groupValue = saved.groupValue;
  ctx.codeLinePosition = saved.codeLinePosition;
  ctx.valueLinePosition = saved.valueLinePosition;
  seekInput(ctx, saved.position);
}

// A block that is being expanded by an enclosing INSERT would insert itself
// without end; so would a chain of distinct blocks deeper than the nesting
// record holds. Either way the INSERT is treated like one of a missing block.
bool mayExpand(const InsertNesting& nesting, int32_t blockPosition) {
  if (nesting.depth >= InsertNesting::kMaxDepth) return false;
  for (int level = 0; level < nesting.depth; ++level) {
    if (nesting.expanding[level] == blockPosition) return false;
  }
  return true;
}

float product(float a, float b) { return static_cast<float>(static_cast<double>(a) * b); }
float sum(float a, float b) { return static_cast<float>(static_cast<double>(a) + b); }

// Moves the transform from the end of a column to the start of the next: the
// column step from the column's start, whose y every column along the x axis
// shares; a turned array's columns start one column step apart in x and y.
void nextColumn(InsertTransform& t, const InstanceArray& array) {
  if (array.turned) {
    t.offsetX = sum(t.columnStartX, array.columnStep);
    t.offsetY = sum(t.columnStartY, array.columnStepY);
    return;
  }
  t.offsetX = sum(t.offsetX, array.columnStep);
  t.offsetY = t.columnStartY;
}

// A large array of a top-level INSERT goes in parts on several threads once
// its first instance has shown what one instance costs.
void expandInstances(ConversionContext& ctx, const InstanceArray& array) {
  if (!mayExpandInParts(ctx, array)) {
    expandInstancesFrom(ctx, array, 0);
    return;
  }
  const int64_t groupsBefore = ctx.groupsRead;
  const int64_t bytesBefore = ctx.output->size();
  int64_t next = 0;
  expandInstancesFrom(ctx, array, 0, 1, &next);
  const InstanceCost cost{ctx.groupsRead - groupsBefore, ctx.output->size() - bytesBefore};
  if (!expandInstancesInParts(ctx, array, next, cost)) {
    expandInstancesFrom(ctx, array, next);
  }
}

}  // namespace

int16_t expandInstancesFrom(ConversionContext& ctx, const InstanceArray& array, int64_t first,
                            int64_t end, int64_t* next) {
  EntityState& e = ctx.entity;
  InsertTransform& t = ctx.transform;
  const int64_t count = array.count();
  if (next != nullptr) *next = count;
  // No rows: nothing to draw, and no reason to step through the columns.
  if (array.rows <= 0) return 1;
  const bool topLevel = ctx.nesting.depth == 1;
  for (int column = static_cast<int>(first / array.rows); column < array.columns; ++column) {
    int row = column == first / array.rows ? static_cast<int>(first % array.rows) : 0;
    if (row == 0) {
      t.columnStartY = t.offsetY;
      if (array.turned) t.columnStartX = t.offsetX;
    }
    for (; row < array.rows; ++row) {
      const int64_t instance = int64_t{column} * array.rows + row;
      if (instance >= end) {
        if (next != nullptr) *next = instance;
        return 1;
      }
      if (instance >= ctx.instanceLimit && topLevel &&
          ctx.chunkBoundary->reached(ctx, instance)) {
        return kChunkEnd;
      }
      // ESC is noticed at every instance, also when its block header fails
      // and no entity of it is read.
      checkUserAbort(ctx);
      // While measuring, an instance that cannot widen the box is passed
      // over; the first of its block may be summarised from its expansion.
      InstanceProbe probe(ctx, array.blockPosition);
      if (probe.passedOver()) {
        t.offsetY = sum(t.offsetY, array.rowStep);
        if (array.turned) t.offsetX = sum(t.offsetX, array.rowStepX);
        continue;
      }
      seekInput(ctx, array.blockPosition);
      e.pointX[0] = 0.0f;
      e.pointY[0] = 0.0f;
      // With -M the header is read as the BLOCK entity it is: its base point's
      // z is the base height.
      if (ctx.run.modern) e.groupValue.assign("BLOCK");
      // An unknown layer on the header gives up the rest of this column only.
      if (readEntityGroups(ctx) == -1) break;
      t.baseX = e.pointX[0];
      t.baseY = e.pointY[0];
      t.baseZ = e.elevation;
      // A structure fault ends this instance; the next one reads the block anew.
      dispatchEntities(ctx);
      probe.finish();
      t.offsetY = sum(t.offsetY, array.rowStep);
      if (array.turned) t.offsetX = sum(t.offsetX, array.rowStepX);
    }
    nextColumn(t, array);
  }
  return 1;
}

void placeAtInstance(ConversionContext& ctx, const InstanceArray& array, int64_t from,
                     int64_t to) {
  InsertTransform& t = ctx.transform;
  if (array.rows <= 0 || to <= from) return;
  int64_t row = from % array.rows;
  if (to / array.rows != from / array.rows) {
    for (int64_t column = from / array.rows; column < to / array.rows; ++column) {
      nextColumn(t, array);
      // The next column's start, as its first instance notes it.
      if (array.turned) {
        t.columnStartX = t.offsetX;
        t.columnStartY = t.offsetY;
      }
    }
    row = 0;
  }
  for (; row < to % array.rows; ++row) {
    t.offsetY = sum(t.offsetY, array.rowStep);
    if (array.turned) t.offsetX = sum(t.offsetX, array.rowStepX);
  }
}

int16_t convertInsert(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  InsertTransform& t = ctx.transform;
  e.startAngle = 0.0f;
  e.insertScaleX = 1.0f;
  e.insertScaleY = 1.0f;
  e.insertScaleZ = 1.0f;
  e.columnCount = 1;
  e.rowCount = 1;
  e.columnSpacing = 0.0f;
  e.rowSpacing = 0.0f;
  if (readEntityGroups(ctx) == -1) return -1;

  // Taken now: every block header read for an instance overwrites group 70's
  // field with its own flags. The array runs along the drawing's axes, so
  // the steps take the enclosing scales but no rotation; with -M, as CAD
  // programs lay it out, the steps turn with the INSERT's rotation and the
  // enclosing one (an unrotated array stays on the axes, bit for bit).
  InstanceArray array{0, e.columnCount, e.rowCount, product(e.columnSpacing, t.scaleX),
                      product(e.rowSpacing, t.scaleY)};
  // With -M an INSERT on a tilted plane, or inside an instance of one, places
  // its instances within its own plane: the steps are its own there.
  const bool inItsPlane = ctx.run.modern && (t.spatial || entityPlane(e).tilted);
  const InsertTransform unplaced;
  if (inItsPlane) {
    array.columnStep = e.columnSpacing;
    array.rowStep = e.rowSpacing;
  }
  if (ctx.run.modern && (e.startAngle != 0.0f || (t.rotation != 0.0f && !inItsPlane))) {
    const TurnedSteps steps =
        turnedArraySteps(inItsPlane ? unplaced : t, e.columnSpacing, e.rowSpacing, e.startAngle);
    array.turned = true;
    array.columnStep = steps.columnX;
    array.columnStepY = steps.columnY;
    array.rowStepX = steps.rowX;
    array.rowStep = steps.rowY;
  }

  const SavedLevel saved = saveLevel(ctx);

  if (inItsPlane) {
    double shift[3];
    originShift(ctx, entityPlane(e), shift);
    placeTiltedInsert(t, e, shift);
  } else {
    // The insertion point of a nested INSERT is carried into drawing
    // coordinates on a copy: EntityState keeps the values read.
    float x[1] = {e.pointX[0]};
    float y[1] = {e.pointY[0]};
    float z = e.elevation;
    float thickness = 0.0f;
    if (t.insideBlock != 0) transformPoints(t, x, y, z, thickness, 1);
    t.offsetX = x[0];
    t.offsetY = y[0];
    t.offsetZ = z;
    // Inside an instance that mirrors (enclosing scales of opposite signs) a
    // nested rotation turns the other way in the drawing, as a mirror image
    // does: with -M the levels then compose exactly whenever the enclosing
    // scales are equal in size, mirrored or not.
    double turn = static_cast<double>(e.startAngle) * kDegreesToRadians;
    if (ctx.run.modern && (t.scaleX < 0.0f) != (t.scaleY < 0.0f)) turn = -turn;
    t.scaleX = product(e.insertScaleX, t.scaleX);
    t.scaleY = product(e.insertScaleY, t.scaleY);
    t.scaleZ = product(e.insertScaleZ, t.scaleZ);
    t.rotation = static_cast<float>(static_cast<double>(t.rotation) + turn);
  }
  t.insideBlock = 1;
  t.blockColor = e.color;
  t.blockLineType = e.lineType;
  t.insertLayerColor = e.layerColor;
  t.insertLayerLineType = e.layerLineType;

  int32_t blockPosition = 0;
  InsertNesting& nesting = ctx.nesting;
  if (findBlock(ctx, e.name.view(), blockPosition) == 1 && mayExpand(nesting, blockPosition)) {
    nesting.expanding[nesting.depth++] = blockPosition;
    array.blockPosition = blockPosition;
    expandInstances(ctx, array);
    --nesting.depth;
  }

  restoreLevel(ctx, saved);
  return 1;
}

}  // namespace tarnovex
