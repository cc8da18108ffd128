#pragma once
// The letter ring: ten lettered balls b0..b9 stand in ten slots around a
// rotator that points at one slot at a time. Two buttons turn it; a tap on
// the ball in its slot lifts that ball into the rotator's display, and a tap
// on the display puts it back at the slot the rotator points at, the balls
// between closing up by one. Solved when every ball stands in its answer slot.
#include <array>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using LetterRingData = CopyRecord;

class Letter_Arrange_G3_L10 : public Puzzle {
  ER_COMPONENT(Letter_Arrange_G3_L10, Puzzle)
 public:
  explicit Letter_Arrange_G3_L10(const LetterRingData& d);
  static void describe(Describe<Letter_Arrange_G3_L10>& d);

  static constexpr int total_objects = 10;
  static constexpr std::array<int, 10> letter_arr = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  static constexpr std::array<int, 10> ans_arr = {6, 1, 7, 9, 8, 0, 4, 2, 3, 5};

  // The rotator (scene field; the child "rotator" when not set).
  Ref<GameObject> rotator;
  // The ball lifted out of the ring, or none.
  Ref<GameObject> mclip1;

  // The slot list: entry s is the number of the ball in slot s (nine
  // entries while a ball is lifted). Class-wide.
  std::vector<int>& pos_arr() const;
  // The board's pieces are all there.
  bool playing() const { return playing_; }
  GameObject* ball(int i) const;
  // The slot the rotator points at (-1 without a rotator).
  int rotator_slot() const;

  void check_fun() override;
  void rotate_fun();
  void insert_ball_fun();

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* rot() const;
  Property* rot_prop() const;
  GameObject* display() const;
  void show_display_letter(int n, bool on) const;
  void turn_to(int slot);
  void lift(GameObject& b);
  void start_order() const;

  std::array<Ref<GameObject>, 10> balls_{};
  std::array<Vec3, 10> slot_pos_{};
  bool playing_ = false;
};

void register_letter_ring_components();

}  // namespace er
