#pragma once
// Pointer and key input, sampled once per frame in Phase::Input.
//
// The pointer is the primary mouse button or the first touch. Positions are
// screen pixels with the origin at the bottom-left of the window, y up.
// The desktop program's feed (ScreenInput) is read at each input phase;
// events fed here between two frames (by a test) take effect at the next
// frame's input phase, scripted batches (tap, drag) one batch per frame.
//
// Axes "Mouse X" and "Mouse Y": the pointer's movement during the last frame
// in screen pixels, times axis_sensitivity (0.1 by default, so 10 pixels of
// movement read as 1). Other axis names log an error and read 0.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

enum class Key { Back, Left, Right, Up, Down, Space, Count };
// "back" / "escape", "left", "right", "up", "down", "space" (case ignored).
bool parse_key(std::string_view name, Key& out);

class Input : public Service {
 public:
  explicit Input(World& w);

  // This frame's state.
  bool pointer_down() const { return down_; }  // went down this frame
  bool pointer_up() const { return up_; }      // went up this frame
  bool pointer_held() const { return held_; }
  Vec2 pointer_position() const { return pos_; }
  Vec2 pointer_delta() const { return delta_; }
  int touch_count() const { return held_ ? 1 : 0; }
  // The pointer at depth 0 in the world, through the main camera (the screen
  // position itself when there is no camera).
  Vec3 pointer_world_position() const;
  float axis(std::string_view name) const;
  float axis_sensitivity = 0.1f;

  bool key_down(Key k) const { return keys_[idx(k)].down; }
  bool key_held(Key k) const { return keys_[idx(k)].held; }
  bool key_up(Key k) const { return keys_[idx(k)].up; }

  // Cursor image: recorded for the window backend (and tests).
  // mode: 0 automatic, 1 drawn in software.
  void set_cursor(std::string image, Vec2 hotspot = {0, 0}, int mode = 0);
  const std::string& cursor_image() const { return cursor_; }
  Vec2 cursor_hotspot() const { return cursor_hotspot_; }
  int cursor_mode() const { return cursor_mode_; }
  int cursor_changes() const { return cursor_changes_; }

  // Feeding, for the next frame.
  void press(Vec2 screen);
  void move_to(Vec2 screen);
  void release();
  void press_key(Key k);
  void release_key(Key k);
  // Scripts over the coming frames: a tap presses in the next frame and
  // releases in the one after; a drag presses at `from`, moves in `frames`
  // equal steps (one per frame) to `to`, then releases.
  void tap(Vec2 screen);
  void drag(Vec2 from, Vec2 to, int frames);
  // A stroke: presses at the first point, moves to each next one in
  // `frames_per_leg` equal steps, then releases (nothing for no points).
  void stroke(const std::vector<Vec2>& points, int frames_per_leg);
  // Frames of script still to play.
  std::size_t pending_frames() const { return script_.size(); }

  void sample();

 private:
  enum class Kind { Press, Move, Release, KeyPress, KeyRelease };
  struct Event {
    Kind kind;
    Vec2 pos;
    Key key;
  };
  struct KeyState {
    bool down = false, held = false, up = false;
  };
  static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
  std::vector<Event>& batch(std::size_t frame_ahead);
  void sample_screen();

  World& world_;
  std::deque<std::vector<Event>> script_;
  bool down_ = false, up_ = false, held_ = false;
  Vec2 pos_{0, 0}, last_pos_{0, 0}, delta_{0, 0};
  KeyState keys_[static_cast<std::size_t>(Key::Count)];
  bool screen_down_ = false;                               // the feed's pointer, last frame
  bool screen_keys_[static_cast<std::size_t>(Key::Count)] = {};  // the feed's keys, last frame
  std::string cursor_;
  Vec2 cursor_hotspot_{0, 0};
  int cursor_mode_ = 0;
  int cursor_changes_ = 0;
};

}  // namespace er
