#pragma once
// Cupboard press-order locks. Buttons "b1".."bN", each with a resting look
// "top" and a pressed look "bot", are pressed in the order the scene's
// `answer` gives ("3,1,4,"); an optional ring "bg/loader" fills with each
// right press, and a wrong press starts the order over. The open-in-place
// form then shows `collect_obj` where the lock was and marks the level flag
// code_arr[100]; the view-closing form marks its view solved and closes it.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Image;
class Property;
class SpriteRenderer;

struct CupboardData {
  std::string name;
  PuzzleClue clue;
  bool closing = false;      // the view-closing form
  float check_delay = 0.5f;  // open-in-place: the check after a press
  bool final_mc = false;     // the completing press shows final_mc, not the button's "ball"
};

// The copies' records.
const std::vector<CupboardData>& cupboard_lock_copies();

// The level flag an open-in-place cupboard marks solved.
inline constexpr int kCupboardFlag = 100;

class Cupboard_Lock : public Puzzle {
  ER_COMPONENT(Cupboard_Lock, Puzzle)
 public:
  explicit Cupboard_Lock(const CupboardData& d);

  // Scene values.
  std::string answer;
  bool loader = false;
  // The pressed buttons' numbers since the order last started over.
  std::vector<std::string> val_get_arr;
  int total_buttons = 0;

  static void describe(Describe<Cupboard_Lock>& d);
  void mouse_enabled_fun();
  void on_enable() override;
  void on_disable() override;
  void check_fun() override;

  // The pressed list in the answer's form: each number followed by ",".
  std::string entry_text() const;
  GameObject* button(int n) const;
  Image* ring() const;
  Property* ring_prop() const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

  // Open-in-place: the lock gone and collect_obj in its place once solved.
  virtual bool shows_solved() { return false; }
  // Presses are recorded and compared with the answer.
  virtual bool records() const { return true; }
  virtual void press_look(GameObject& b, bool complete) = 0;
  virtual float check_delay(bool complete) const = 0;
  void rest_looks();
  void flash(GameObject& b, SpriteRenderer* top, SpriteRenderer* bot, bool back);
  void start_over();

  const CupboardData& data_;
};

// The open-in-place form.
class caboard_puzzle : public Cupboard_Lock {
  ER_COMPONENT(caboard_puzzle, Cupboard_Lock)
 public:
  explicit caboard_puzzle(const CupboardData& d);

  bool order_click = true;
  bool click_eff = true;
  Ref<GameObject> final_mc;
  Ref<GameObject> collect_obj;

  static void describe(Describe<caboard_puzzle>& d);

 protected:
  void setup() override;
  void reset_board() override;
  bool shows_solved() override;
  bool records() const override { return order_click; }
  void press_look(GameObject& b, bool complete) override;
  float check_delay(bool) const override { return data_.check_delay; }
  void own_hand_over() override;

 private:
  Ref<GameObject> top_renderer_;
  Ref<GameObject> bot_renderer_;
};

// The view-closing form.
class caboard_puzzle_closing : public Cupboard_Lock {
  ER_COMPONENT(caboard_puzzle_closing, Cupboard_Lock)
 public:
  explicit caboard_puzzle_closing(const CupboardData& d);

  bool order_click_blink_effect = false;

  static void describe(Describe<caboard_puzzle_closing>& d);

 protected:
  void setup() override;
  void press_look(GameObject& b, bool complete) override;
  float check_delay(bool complete) const override { return complete ? 0 : 0.2f; }
};

// Registers every copy under its own name; safe to call more than once.
void register_cupboard_lock_components();

}  // namespace er
