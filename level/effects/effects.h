#pragma once
// Registration of the effect components.
namespace er {

// Registers them; safe to call more than once.
void register_effect_components();
// Puts their class-wide state back to its program-start value.
void reset_effect_program_state();

}  // namespace er
