#pragma once
// Registration of the level's component types, and the level's class-wide
// state as it is at program start.
namespace er {

// Registers Global, Property, AudioManager and the other level components; safe to call more than once.
void register_level_components();
// Puts every class-wide value of the level back to its program-start value.
void reset_level_program_state();

}  // namespace er
