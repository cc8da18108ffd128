#pragma once
// What the desktop program reports about the pointer and keys each frame:
// pointer position in screen pixels (origin bottom-left, y up) and button
// state, and the keys the game reads. The input service samples it.
//
// A frame sees at most one press or release of the pointer: what is fed
// after one, before the frame has run, waits for the next frame. So a press
// is seen where it was made even when the pointer moved on before the frame
// (a quick flick on a slow frame), and a tap made between two frames is a
// press in one frame and a release in the next.
#include <cstddef>
#include <deque>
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
  // The pointer as the coming (or current) frame sees it.
  const Pointer& pointer() const { return pointer_; }
  // The pointer moved, or its button (or a touch) went down or up.
  void feed_pointer(Vec2 screen, bool down);
  // Reports waiting for later frames (moves between two of them merged).
  std::size_t pending_pointer() const { return later_.size(); }
  static constexpr std::size_t kMaxPendingPointer = 64;

  // Keys by name: "back" (Escape, Backspace, the Android back key), "left",
  // "right", "up", "down", "space".
  void feed_key(const std::string& key, bool down);
  bool key_held(const std::string& key) const { return held_.count(key) > 0; }
  bool key_pressed(const std::string& key) const { return pressed_.count(key) > 0; }
  // No key held, none pressed since the last frame.
  bool keys_idle() const { return held_.empty() && pressed_.empty(); }

 private:
  struct Report {
    Vec2 position;
    bool down;
  };
  void apply(const Report& r);
  void end_frame();
  Pointer pointer_;
  std::deque<Report> later_;
  std::set<std::string> held_, pressed_;
};

}  // namespace er
