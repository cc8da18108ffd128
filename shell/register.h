#pragma once
// Registration of the app shell's component types, and the shell's
// class-wide state as it is at program start.
namespace er {

// Registers GameManager, UI_Controller and the other shell components; safe to call more than once.
void register_shell_components();
// Puts every class-wide value of the shell back to its program-start value.
void reset_shell_program_state();

}  // namespace er
