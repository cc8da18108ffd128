#pragma once
// What the desktop program reports about the pointer and keys each frame:
// pointer position in screen pixels (origin bottom-left, y up) and button
// state, and the keys the game reads. The input service samples it.
#include <set>
#include <string>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

class ScreenInput : public Service {
 public:
  explicit ScreenInput(World& w);

  struct Pointer {
    Vec2 position;
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
  };
  const Pointer& pointer() const { return pointer_; }
  // The pointer moved, or its button (or a touch) went down or up.
  void feed_pointer(Vec2 screen, bool down);

  // Keys by name: "back" (Escape, Backspace, the Android back key), "left",
  // "right", "up", "down", "space".
  void feed_key(const std::string& key, bool down);
  bool key_held(const std::string& key) const { return held_.count(key) > 0; }
  bool key_pressed(const std::string& key) const { return pressed_.count(key) > 0; }

 private:
  void end_frame();
  Pointer pointer_;
  std::set<std::string> held_, pressed_;
};

}  // namespace er
