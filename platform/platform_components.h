#pragma once
// The engine's own component types and the links between its layers.
namespace er {

// Registers the engine's own component types by the names scenes use, and
// tells the colliders how sprites and widgets are drawn; safe to call more
// than once. The headless driver calls it before its world exists.
void register_platform_components();

}  // namespace er
