#pragma once
// The parallel projections orvview draws with: a model point (x, y, height) is
// seen along the direction towards the viewer, the height axis pointing up on
// the page wherever that direction allows.

#include "tools/orv_reader.h"

namespace tarnovex::tools {

enum class ViewKind { Top, Iso, Eye };

struct Vec3 {
  double x = 0.0, y = 0.0, height = 0.0;
};

struct Projection {
  Vec3 right;  // unit vector along the page's x axis
  Vec3 up;     // unit vector along the page's upward axis
};

// A page point: x to the right, y upwards (model units).
struct PagePoint {
  double x = 0.0, y = 0.0;
};

// The projection for looking along -`towardsViewer`. Straight down (or up)
// the page's up is the model's y axis. A zero direction looks straight down.
Projection projectionTowards(Vec3 towardsViewer);

// top: straight down the height axis; iso: the isometric view from the
// -x, -y side; eye: from the header's eye point towards its view centre
// (centre x, centre y, view size as height). `header` is used by eye only and
// must then be given.
Projection viewProjection(ViewKind view, const OrvHeader* header);

PagePoint project(const Projection& p, Vec3 point);

}  // namespace tarnovex::tools
