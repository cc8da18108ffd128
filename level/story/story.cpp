/*
 * Answers whether a story was already viewed, registers the story components and clears the
 * pointers and other state their classes share.
 */
#include "level/story/story.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/story/cut_scene.h"
#include "level/story/popups.h"
#include "level/story/storytelling.h"
#include "platform/core/registry.h"

namespace er {

bool story_viewed(const std::string& name) {
  const auto& v = Global::story_viewed_arr;
  // Variant equality compares the held type first, so the name "7" does not match the story id 7.
  return std::find(v.begin(), v.end(), StoryEntry(name)) != v.end();
}

bool story_viewed(int id) {
  const auto& v = Global::story_viewed_arr;
  return std::find(v.begin(), v.end(), StoryEntry(id)) != v.end();
}

void register_story_components() {
  auto& r = component_registry();
  r.add<StorytellingSystem>();
  r.add<Story_Popup>();
  r.add<Popup_Manager>();
  r.add<Motion_Manager>();
  r.add<Text_message>();
}

void reset_story_program_state() {
  StorytellingSystem::reset_program_state();
  Story_Popup::Global = nullptr;
  Popup_Manager::reset_program_state();
  Motion_Manager::reset_program_state();
}

}  // namespace er
