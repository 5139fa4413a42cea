/*
 * Writes the text and word table that open the output, in fixed order. Everything goes through the
 * writers of output_primitives, which end the conversion on failure, so no result is checked here.
 * The area code must be settled beforehand, since it is printed as it stands.
 */
#include "orv/file_header.h"

#include <cmath>
#include <string>

#include "app/conversion_context.h"
#include "orv/coordinates.h"
#include "orv/output_primitives.h"
#include "orv/record_format.h"

namespace tarnovex {

EyePoint eyePoint(const HeaderValues& h) {
  double dx = h.viewDirX;
  double dy = h.viewDirY;
  double dz = h.viewDirZ;
  double length = std::sqrt(dz * dz + (dy * dy + dx * dx));
  if (length == 0.0) {
    // No view direction in the drawing: look straight down.
    dx = 0.0;
    dy = 0.0;
    dz = 1.0;
    length = 1.0;
  }
  // Dividing by the length makes the distance independent of the vector's size: direction (0, 0,
  // 2) with viewSize 500 gives height 3500 before clamping.
  EyePoint eye{static_cast<float>(h.viewCenterX + dx * 3000.0 / length),
               static_cast<float>(h.viewCenterY + dy * 3000.0 / length),
               static_cast<float>(h.viewSize + dz * 3000.0 / length)};
  clampCoordinate(eye.x);
  clampCoordinate(eye.y);
  clampCoordinate(eye.z);
  return eye;
}

void writeFileHeader(ConversionContext& ctx) {
  const int64_t start = ctx.output->size();
  writeText(ctx, orv::kSignature);
  writeByte(ctx, orv::kSignatureEnd);
  writeText(ctx, "\r\n");
  writeText(ctx, "\r\n");

  const int16_t area = ctx.scale.areaCode;
  writeText(ctx, std::to_string(area));
  writeByte(ctx, ',');
  writeText(ctx, area >= 0 && area < 8 ? areaNames[area] : "?");
  writeLine(ctx, ctx.run.unitsFlag ? ",1" : ",0");

  writeLine(ctx, orv::kSetupLine4);
  writeLine(ctx, orv::kSetupLine5);

  const HeaderValues& h = ctx.header;
  const EyePoint eye = eyePoint(h);
  // Height stands between x and y, for the centre as for the eye, as in the vertex records.
  const float view[6] = {h.viewCenterX, h.viewSize, h.viewCenterY, eye.x, eye.z, eye.y};
  for (int i = 0; i < 6; ++i) {
    writeText(ctx, std::to_string(truncateToInt16(view[i])));
    if (i < 5) writeByte(ctx, ',');
  }
  writeLine(ctx, orv::kViewLineTail);

  for (const char* line : orv::kFixedLines) writeLine(ctx, line);

  // Counted with a float, as the format's own writer does: exactly 60 passes.
  for (float counter = 1.0f; counter <= 60.0f; counter += 1.0f) {
    writeByte(ctx, 0);
    writeByte(ctx, 128);
  }
  // Taken as a difference, so bytes already in the output are not counted.
  ctx.run.headerBytes += ctx.output->size() - start;
}

}  // namespace tarnovex
