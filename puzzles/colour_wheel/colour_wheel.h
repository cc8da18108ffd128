#pragma once
// A wheel of six segments turned by buttons in sixths of a turn; after each
// turn the segment of the wheel's new position flips between its two looks.
// All six in look 1 shows the mark "red", all six in look 2 the mark
// "blue"; a mark once shown stays, and both shown solve the view.
#include <array>
#include <string>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

using ColourWheelData = CopyRecord;

class Rotate_Colour_arrow_G3_L10 : public Puzzle {
  ER_COMPONENT(Rotate_Colour_arrow_G3_L10, Puzzle)
 public:
  explicit Rotate_Colour_arrow_G3_L10(const ColourWheelData& d);
  static void describe(Describe<Rotate_Colour_arrow_G3_L10>& d);

  static constexpr int total_objects = 6;
  // The largest turn a button may give: the folded position must stay in 0..6.
  static constexpr int kMaxTurn = 6;
  // The z angle of wheel position i, and the segment that flips there.
  static constexpr std::array<int, 18> rot_arr = {0,   60,  120, 180, 240, 300, 360, 420, 480,
                                                  540, 600, 660, 720, 780, 840, 900, 960, 1020};
  static constexpr std::array<int, 7> val_arr = {1, 2, 3, 4, 5, 6, 1};

  // The wheel's current position: 0 at the start, 1..6 after a turn.
  int rot_val = 0;
  // The wheel (scene field; the child "rot_mc" when not set).
  Ref<GameObject> rot_mc;

  void check_fun() override;
  void move_enab_fun() { move = true; }

 protected:
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* wheel() const;
  GameObject* segment_look(int n, const char* look) const;
  bool look_shown(int n, const char* look) const;
  void stepped_turn(int steps, int v, float check_delay);
  void direct_turn(int v);
  void set_angle(int position) const;
  void fold();
};

void register_colour_wheel_components();

}  // namespace er
