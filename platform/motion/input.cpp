/*
 * Turns the screen feed and a queue of scripted events into pointer and key state, one frame at a
 * time. The scripting calls only queue events, in one batch per frame; sample, hooked to the Input
 * phase, clears the one-frame flags, reads ScreenInput, then plays the front batch on top. A
 * scripted call therefore takes effect at the next sample, not at once.
 */
#include "platform/motion/input.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "platform/motion/camera.h"
#include "platform/core/log.h"
#include "platform/motion/screen_input.h"

namespace er {

bool parse_key(std::string_view name, Key& out) {
  std::string k;
  // tolower is undefined for negative values, which a plain char may hold, hence the cast.
  for (char c : name) k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (k == "back" || k == "escape") out = Key::Back;
  else if (k == "left" || k == "leftarrow") out = Key::Left;
  else if (k == "right" || k == "rightarrow") out = Key::Right;
  else if (k == "up" || k == "uparrow") out = Key::Up;
  else if (k == "down" || k == "downarrow") out = Key::Down;
  else if (k == "space") out = Key::Space;
  else {
    log_error("input: unknown key \"" + std::string(name) + "\"");
    return false;
  }
  return true;
}

Input::Input(World& w) : world_(w) {
  w.add_phase_hook(Phase::Input, [this] { sample(); });
}

// Batch 0 is the one the next sample plays. Calls made before that sample share batches and append
// in call order.
std::vector<Input::Event>& Input::batch(std::size_t ahead) {
  while (script_.size() <= ahead) script_.emplace_back();
  return script_[ahead];
}

void Input::press(Vec2 s) { batch(0).push_back({Kind::Press, s, Key::Back}); }
void Input::move_to(Vec2 s) { batch(0).push_back({Kind::Move, s, Key::Back}); }
void Input::release() { batch(0).push_back({Kind::Release, {}, Key::Back}); }
void Input::press_key(Key k) { batch(0).push_back({Kind::KeyPress, {}, k}); }
void Input::release_key(Key k) { batch(0).push_back({Kind::KeyRelease, {}, k}); }

void Input::tap(Vec2 s) {
  batch(0).push_back({Kind::Press, s, Key::Back});
  // Released one batch later, so that one frame sees the pointer held.
  batch(1).push_back({Kind::Release, {}, Key::Back});
}

void Input::drag(Vec2 from, Vec2 to, int frames) {
  if (frames < 1) frames = 1;
  batch(0).push_back({Kind::Press, from, Key::Back});
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    // From x = 0 to 100 in 4 frames, the moves are 25, 50, 75 and 100 in batches 1 to 4, with the
    // release in 5. The last one uses the end point itself, free of rounding.
    Vec2 p = i == frames ? to : from + (to - from) * t;
    batch(static_cast<std::size_t>(i)).push_back({Kind::Move, p, Key::Back});
  }
  batch(static_cast<std::size_t>(frames) + 1).push_back({Kind::Release, {}, Key::Back});
}

void Input::stroke(const std::vector<Vec2>& points, int frames_per_leg) {
  if (points.empty()) return;
  if (frames_per_leg < 1) frames_per_leg = 1;
  batch(0).push_back({Kind::Press, points.front(), Key::Back});
  // Runs on across the legs: three points at 2 frames per leg move in batches 1 to 4 and release
  // in 5. A single point is a press and a release one frame later.
  std::size_t frame = 0;
  for (std::size_t leg = 1; leg < points.size(); ++leg) {
    const Vec2 from = points[leg - 1], to = points[leg];
    for (int i = 1; i <= frames_per_leg; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frames_per_leg);
      Vec2 p = i == frames_per_leg ? to : from + (to - from) * t;
      batch(++frame).push_back({Kind::Move, p, Key::Back});
    }
  }
  batch(frame + 1).push_back({Kind::Release, {}, Key::Back});
}

void Input::sample_screen() {
  const ScreenInput* screen = world_.find_service<ScreenInput>();
  if (!screen) return;
  // The feed acts only while it has something to say, so scripted input
  // stays in charge otherwise.
  const ScreenInput::Pointer& p = screen->pointer();
  // screen_down_ holds the feed's state from the last sample. It lets one more frame through after
  // contact ends, so held_ is cleared even without a release flag.
  if (p.pressed || p.released || p.down || screen_down_) {
    pos_ = p.position;
    if (p.pressed && !held_) {
      down_ = true;
      // Keeps the jump from the previous contact to this one out of delta_.
      last_pos_ = pos_;
    }
    // down_ covers a press and release within one frame, when held_ was never set.
    if (p.released && (held_ || down_)) up_ = true;
    held_ = p.down;
  }
  screen_down_ = p.down;
  // Most frames no key is down anywhere: nothing below would change.
  if (screen->keys_idle() && std::none_of(std::begin(screen_keys_), std::end(screen_keys_), [](bool k) { return k; }))
    return;
  // The same index selects the entry in keys_, so the names must stand in the order of the Key
  // values.
  static const char* const names[] = {"back", "left", "right", "up", "down", "space"};
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
    KeyState& k = keys_[i];
    bool held = screen->key_held(names[i]);
    bool pressed = screen->key_pressed(names[i]);
    // Leaves alone a key the feed neither reports now nor held last time, so a scripted hold is
    // not ended here.
    if (!held && !pressed && !screen_keys_[i]) continue;
    if (pressed && !k.held) k.down = true;
    if (k.held && !held) k.up = true;
    if (pressed && !held) k.up = true;  // down and up between two frames
    k.held = held;
    screen_keys_[i] = held;
  }
}

void Input::sample() {
  down_ = up_ = false;
  for (auto& k : keys_) k.down = k.up = false;
  // Taken before either source moves the pointer, so delta_ spans the whole frame.
  last_pos_ = pos_;
  sample_screen();
  if (!script_.empty()) {
    std::vector<Event> events = std::move(script_.front());
    script_.pop_front();
    for (const Event& e : events) {
      switch (e.kind) {
        case Kind::Press:
          pos_ = e.pos;
          // A fresh press starts at its own spot and gives no delta; a press while already held
          // counts as a move.
          last_pos_ = held_ ? last_pos_ : pos_;
          if (!held_) down_ = true;
          held_ = true;
          break;
        case Kind::Move: pos_ = e.pos; break;
        case Kind::Release:
          if (held_) up_ = true;
          held_ = false;
          break;
        case Kind::KeyPress: {
          KeyState& k = keys_[idx(e.key)];
          // Pressing a key that is already held gives no second down.
          if (!k.held) k.down = true;
          k.held = true;
          break;
        }
        case Kind::KeyRelease: {
          KeyState& k = keys_[idx(e.key)];
          if (k.held) k.up = true;
          k.held = false;
          break;
        }
      }
    }
  }
  delta_ = pos_ - last_pos_;
}

float Input::axis(std::string_view name) const {
  if (name == "Mouse X") return delta_.x * axis_sensitivity;
  if (name == "Mouse Y") return delta_.y * axis_sensitivity;
  log_error("input: unknown axis \"" + std::string(name) + "\"");
  return 0;
}

Vec3 Input::pointer_world_position() const {
  Camera* cam = Camera::main();
  // Without a main camera the pixel position is returned unconverted.
  if (!cam) return {pos_.x, pos_.y, 0};
  Vec3 w = cam->screen_to_world({pos_.x, pos_.y, 0});
  return {w.x, w.y, 0};
}

void Input::set_cursor(std::string image, Vec2 hotspot, int mode) {
  cursor_ = std::move(image);
  cursor_hotspot_ = hotspot;
  cursor_mode_ = mode;
  // Rises on each call, even when the cursor set is the same as before.
  ++cursor_changes_;
}

}  // namespace er
