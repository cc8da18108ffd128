#pragma once
// Registration of the hint system and the clue gadgets.

namespace er {

// Registers the components of this folder; safe to call more than once.
void register_hint_components();
// Puts their class-wide state back to its program-start value.
void reset_hint_program_state();

}  // namespace er
