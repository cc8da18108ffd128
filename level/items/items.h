#pragma once
// Registration of the item components: collectables, the inventory strip,
// item pictures and targets, boards and lenses.
namespace er {

// Registers them (lens copies under their own names); safe to call more than once.
void register_item_components();
// Puts their class-wide state back to its program-start value.
void reset_item_program_state();

}  // namespace er
