#include "platform/motion/screen_input.h"

namespace er {

ScreenInput::ScreenInput(World& w) { w.add_phase_hook(Phase::EndOfFrame, [this] { end_frame(); }); }

void ScreenInput::apply(const Report& r) {
  pointer_.position = r.position;
  if (r.down && !pointer_.down) pointer_.pressed = true;
  if (!r.down && pointer_.down) pointer_.released = true;
  pointer_.down = r.down;
}

void ScreenInput::feed_pointer(Vec2 screen, bool down) {
  if (later_.empty() && !pointer_.pressed && !pointer_.released) return apply({screen, down});
  // A press or release is already this frame's: the rest waits. Moves with
  // the button unchanged merge; past the cap the newest report replaces the
  // last one waiting, so a flood cannot grow the queue.
  const bool same = later_.empty() ? down == pointer_.down : down == later_.back().down;
  if ((same && !later_.empty()) || later_.size() >= kMaxPendingPointer)
    later_.back() = {screen, down};
  else
    later_.push_back({screen, down});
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
  // The next frame's reports: up to and including its one press or release.
  while (!later_.empty() && !pointer_.pressed && !pointer_.released) {
    apply(later_.front());
    later_.pop_front();
  }
}

}  // namespace er
