#pragma once
// Locks turned through a table of angles: a clock with two hands stepped a
// sixth of a turn per tap, a wheel of ten positions whose stops at a code
// light five lamps in order, and a clock whose hand is turned and whose
// angles are entered one after another as a code.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Image;
class Property;

// A hand or wheel that stands at the angles of its table `rot_arr` by index.
// A turn goes to the angle at the index (world z, the shorter way); an angle
// past a full turn is reached by way of 360 in two halves. Folding brings an
// index above `fold_above` back by `period`, so the next step starts within
// one turn.
struct IndexedWheel {
  IndexedWheel(int step_degrees, int entries, int fold_above, int period);

  std::vector<int> rot_arr;
  int fold_above;
  int period;

  // Turns `piece` to rot_arr[index] over `seconds`, then folds `index`.
  void turn(GameObject* piece, int& index, float seconds = 0.5f) const;
  // Stands `piece` at rot_arr[index] at once.
  void set(GameObject* piece, int index) const;
};

// Turns a piece's z angle to `angle` over `seconds` the shorter way, in
// world space or its own (local) frame.
void turn_piece_z(GameObject* piece, float angle, float seconds, bool local);

// What the three locks share: taps on their buttons (a Property with id
// "button") and on the skip, their departures from the contract (no tap
// sound or wrong move, "hint_false" for a refused gate, the door sound, a
// refused skip kept until the clue is seen, the board kept under an item
// close-up), and the turning piece `rot_mc`, which may lie outside the board.
class Wheel_Lock : public Puzzle {
  ER_COMPONENT(Wheel_Lock, Puzzle)
 public:
  Ref<GameObject> rot_mc;
  static void describe(Describe<Wheel_Lock>& d);

 protected:
  explicit Wheel_Lock(const PuzzleClue& clue);
  bool takes(const GameObject& hit) const override;
  void outside_pieces(std::vector<GameObject*>& out) const override;
};

// ------------------------------------------------------------ two-hand clock

// The winning step indexes of each hand.
struct TwoHandClockData {
  std::string name;
  PuzzleClue clue;
  int hand1 = 0;
  std::vector<int> hand2;
};
std::vector<std::string> two_hand_clock_faults(const TwoHandClockData& d);
const std::vector<TwoHandClockData>& two_hand_clock_copies();

// Buttons named "btn..." with Property.val 1 step hand 1, others hand 2,
// each a sixth of a turn; the lock opens with both hands at the copy's pair.
class Clock_two_sides : public Wheel_Lock {
  ER_COMPONENT(Clock_two_sides, Wheel_Lock)
 public:
  explicit Clock_two_sides(const TwoHandClockData& d);
  static void describe(Describe<Clock_two_sides>& d);

  // Indexes 0..6 at rest; 7 only while stepping on from 6.
  static const IndexedWheel wheel;
  int rot_val = 0;
  int rot_val2 = 0;
  Ref<GameObject> rot_mc2;

  void check_fun() override;
  bool winning() const;

 protected:
  void click_fun() override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

 private:
  const TwoHandClockData& data_;
};

// ------------------------------------------------------------ colour wheel

// frame_arr[i] (i = 1..5) is the wheel position that lights lamp "ans<i>".
struct ColourCodeData {
  std::string name;
  PuzzleClue clue;
  std::vector<int> frame_arr;
};
std::vector<std::string> colour_code_faults(const ColourCodeData& d);
const std::vector<ColourCodeData>& colour_code_copies();

class Rotate_Colour : public Wheel_Lock {
  ER_COMPONENT(Rotate_Colour, Wheel_Lock)
 public:
  static constexpr int kLamps = 5;
  static constexpr int kPositions = 10;

  explicit Rotate_Colour(const ColourCodeData& d);
  static void describe(Describe<Rotate_Colour>& d);

  static const IndexedWheel wheel;
  // The wheel's position, 0..9 at rest.
  int rot_val = 0;

  void check_fun() override;
  GameObject* lamp(int i) const;
  bool lit(int i) const;

 protected:
  void click_fun() override;
  void reset_board() override;

 private:
  const ColourCodeData& data_;
};

// ------------------------------------------------------------ code clock

using AngleCodeData = CopyRecord;
const std::vector<AngleCodeData>& angle_code_copies();

// The rotate button "rot" (Property.val 1) turns the hand on by rot_angle,
// the running angle kept in its Property.pro and wrapped at its
// Property.pos when that is set; an enter button records the angle. The
// recorded angles, each followed by ",", must spell out `answer` from its
// start, or the record starts over.
class Clock_rotate : public Wheel_Lock {
  ER_COMPONENT(Clock_rotate, Wheel_Lock)
 public:
  explicit Clock_rotate(const AngleCodeData& d);
  static void describe(Describe<Clock_rotate>& d);

  std::string answer;
  int current_val = 0;
  int total_buttons = 0;
  int rot_angle = 0;
  bool loader = false;

  // The recorded angles (class-wide).
  std::vector<int>& val_arr() const;
  // The recorded angles as the answer spells them.
  std::string entry_text() const;
  void check_fun() override;
  // The bar's progress (its Property.rot_val), or nullptr without a bar.
  Property* bar() const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  void rotate_tap(Property& p);
  void enter_tap();
  void bar_to(float progress, float seconds);
  Image* bar_image() const;
};

void register_clock_colour_wheels_components();

}  // namespace er
