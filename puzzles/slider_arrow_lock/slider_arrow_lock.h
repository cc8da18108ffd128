#pragma once
// Four three-height sliders b1..b4, linked so that a press moves the slider
// and its partners one height down (the bottom wraps to the top), and three
// release arrows: Arrow1 drops while every slider stands at the top, Arrow2
// in the middle, Arrow3 at the bottom. All three down solve the view.
#include <array>
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using SliderArrowLockData = CopyRecord;

class Arrow_Puzzle : public Puzzle {
  ER_COMPONENT(Arrow_Puzzle, Puzzle)
 public:
  explicit Arrow_Puzzle(const SliderArrowLockData& d);
  static void describe(Describe<Arrow_Puzzle>& d);

  static constexpr int total_objects = 4;
  static constexpr int kArrows = 3;
  static constexpr float kTop = 1.25f;
  static constexpr float kMiddle = 0.0f;
  static constexpr float kBottom = -1.25f;
  static constexpr float kDropped = -8.0f;
  // The sliders a press on b<k> moves, in order, at k-1.
  static const std::vector<std::vector<int>>& links();
  // The height a slider at local y goes to when it moves.
  static float next_height(float y);

  // The refusal shake (scene fields).
  float strength = 0.1f;
  int vibrato = 10;
  float randomness = 0;

  void check_fun() override;
  void move_enable_fun() { move = true; }

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* slider(int n) const;
  GameObject* arrow(int n) const;
  void arrow_press(GameObject& a, const Property& p);
  void slider_press(GameObject& s);
};

void register_slider_arrow_lock_components();

}  // namespace er
