#pragma once
// A short message over the app's pages: one line on a dark strip near the
// foot of the frame, over every page. It is made on first use as the main
// canvas's child "Notice"; a new message replaces the one shown.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace er {

class Notice : public Component {
  ER_COMPONENT(Notice, Component)
 public:
  static constexpr const char* kName = "Notice";
  static constexpr float kSeconds = 3;

  // Shows `text` for `seconds` of game time; nothing without a main canvas.
  static void show(World& w, const std::string& text, float seconds = kSeconds);
  // Hides the notice now if it shows `text`.
  static void hide(const std::string& text);
  // The text shown, or empty when none is.
  static std::string shown_text();

 private:
  static Notice* find_or_make(World& w);
  Routine hide_after(float seconds);
};

}  // namespace er
