#pragma once
// A line's texture flip-book: frame time gathers until 1/fps has passed,
// then the line shows the next of its frames (from the second on, wrapping)
// and the gathered time starts again.
#include <string>
#include <vector>

#include "platform/draw/effects.h"

namespace er {

// Gathers this frame's time; true when the next frame is due (the gathered
// time then starts again).
inline bool flip_book_due(float& gathered, float fps, float dt) {
  gathered += dt;
  if (fps <= 0 || gathered < 1.0f / fps) return false;
  gathered = 0;
  return true;
}

// The next of the frames on the line; nothing without frames or a line.
inline void flip_book_next(int& step, const std::vector<std::string>& frames, LineRenderer* line) {
  if (frames.empty() || !line) return;
  step = (step + 1) % static_cast<int>(frames.size());
  line->set_texture(frames[static_cast<std::size_t>(step)]);
}

}  // namespace er
