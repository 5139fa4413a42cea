#pragma once
// With -M, an INSERT whose extrusion is tilted (a block inserted on a slope
// or a wall), and every INSERT inside an instance of one: the transform
// places the block's points within the INSERT's own plane and carries them
// into drawing coordinates by an affine map (InsertTransform::plane).

namespace tarnovex {

struct EntityState;
struct InsertTransform;

// Sets up `t`, the enclosing transform, for the instances of the INSERT in
// `e`: `plane` becomes the enclosing transform (its plane after its placing
// fields, when inside a block) followed by the INSERT's object axes; the
// placing fields become the INSERT's own: the insertion point as read (its
// object coordinates), its scales and its rotation; `spatial` is set. The
// block's base point, colours and the array are left to the caller.
// `shift` (originShift of the INSERT's plane) is added to the map's offset.
void placeTiltedInsert(InsertTransform& t, const EntityState& e, const double shift[3]);

}  // namespace tarnovex
