#pragma once
// The level's story parts: what they share (the viewed list) and their registration.
#include <string>

namespace er {

// Whether the viewed list (Global::story_viewed_arr) holds that object name, or that story id.
bool story_viewed(const std::string& name);
bool story_viewed(int id);

// Registers the story components; safe to call more than once.
void register_story_components();
// Puts the story components' class-wide state back to its program-start value.
void reset_story_program_state();

}  // namespace er
