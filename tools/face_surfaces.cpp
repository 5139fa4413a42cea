#include "tools/face_surfaces.h"

#include <cmath>

namespace tarnovex::tools {

namespace {

Vec3 corner(ModelPoint p, int lift) {
  return Vec3{double(p.x), double(p.y), double(p.height) + lift};
}

// Newell's normal: exact for any planar polygon, whatever its shape or the
// corner it starts at, and zero for one without area.
void addPolygon(std::vector<SurfacePolygon>& out, std::vector<Vec3> corners) {
  if (corners.size() < 3) return;
  Vec3 n;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec3& a = corners[i];
    const Vec3& b = corners[(i + 1) % corners.size()];
    n.x += (a.y - b.y) * (a.height + b.height);
    n.y += (a.height - b.height) * (a.x + b.x);
    n.height += (a.x - b.x) * (a.y + b.y);
  }
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.height * n.height);
  if (!(length > 0.0)) return;
  out.push_back(
      SurfacePolygon{std::move(corners), Vec3{n.x / length, n.y / length, n.height / length}});
}

}  // namespace

std::vector<SurfacePolygon> faceSurfaces(const Face& face) {
  std::vector<SurfacePolygon> out;
  std::vector<Vec3> base, top;
  for (const ModelPoint& p : face.corners) {
    base.push_back(corner(p, 0));
    top.push_back(corner(p, face.extrusion));
  }
  addPolygon(out, base);
  if (face.extrusion == 0 || base.size() < 2) return out;
  addPolygon(out, top);
  // Two corners make one wall, not the same wall twice.
  const size_t walls = base.size() == 2 ? 1 : base.size();
  for (size_t i = 0; i < walls; ++i) {
    const size_t j = (i + 1) % base.size();
    addPolygon(out, {base[i], base[j], top[j], top[i]});
  }
  return out;
}

}  // namespace tarnovex::tools
