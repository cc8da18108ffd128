#include "platform/motion/screen_input.h"

namespace er {

ScreenInput::ScreenInput(World& w) { w.add_phase_hook(Phase::EndOfFrame, [this] { end_frame(); }); }

void ScreenInput::feed_pointer(Vec2 screen, bool down) {
  pointer_.position = screen;
  if (down && !pointer_.down) pointer_.pressed = true;
  if (!down && pointer_.down) pointer_.released = true;
  pointer_.down = down;
}

void ScreenInput::feed_key(const std::string& key, bool down) {
  if (down) {
    if (held_.insert(key).second) pressed_.insert(key);
  } else {
    held_.erase(key);
  }
}

void ScreenInput::end_frame() {
  pointer_.pressed = pointer_.released = false;
  pressed_.clear();
}

}  // namespace er
