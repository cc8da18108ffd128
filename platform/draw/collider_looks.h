#pragma once
// Tells the colliders how sprites and UI widgets are drawn: their size and
// their sorting layer and order (see ColliderLooks in motion/physics2d.h).
namespace er {

void install_collider_looks();

}  // namespace er
