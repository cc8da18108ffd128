#pragma once
// Engine-free pieces of the dial locks: the angle arithmetic of a dragged
// knob and an entry line typed towards an answer (the stepped values are in
// puzzles/common/capped_step.h).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "puzzles/common/capped_step.h"

namespace er::dial {

// t folded into 0..360.
inline float repeat_angle(float t) { return std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f); }

// The signed shortest turn from a to b, -180..180.
inline float delta_angle(float a, float b) {
  const float d = repeat_angle(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

// The angle of the point (px, py) around the centre (cx, cy), 0..360: 0
// straight above, growing counter-clockwise (y grows upwards).
inline float angle_around(float cx, float cy, float px, float py) {
  float a = std::fmod(std::atan2(py - cy, px - cx) * 57.29578f - 90.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

// A line of typed text: appended to, shortened by one character, and
// compared with an answer once it is long enough. Lengths count characters
// (UTF-8 code points), not bytes.
class EntryLine {
 public:
  EntryLine() = default;
  explicit EntryLine(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  std::size_t length() const { return characters(text_); }
  bool empty() const { return text_.empty(); }

  void append(std::string_view s) { text_ += s; }
  void clear() { text_.clear(); }
  // Takes the last character away; false when there was none.
  bool remove_last() {
    if (text_.empty()) return false;
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    return true;
  }
  // At least n characters: the point at which the entry is compared.
  bool due(std::size_t n) const { return length() >= n; }
  bool matches(std::string_view answer) const { return text_ == answer; }

  static std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  }

 private:
  std::string text_;
};

}  // namespace er::dial
