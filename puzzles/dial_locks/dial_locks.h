#pragma once
// Dial locks: meter dials turned in pairs under a selector light, segments
// turned by their own buttons within limits, a knob dragged round and
// snapped to stops whose texts build a code, and a keypad.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/ui.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/dial_locks/turns.h"

namespace er {

// Meter dials "b1".. and selector lights "light1"..: a tap on a dial turns
// it by rot_angle and its partner (by the selected light's table) by the
// partner's angle; each dial at its answer angle opens its shutter, and all
// open solve the view.
class metter_puzzle_G0_L0 : public Puzzle {
  ER_COMPONENT(metter_puzzle_G0_L0, Puzzle)
 public:
  explicit metter_puzzle_G0_L0(const CopyRecord& d);
  static void describe(Describe<metter_puzzle_G0_L0>& d);

  static constexpr int kMaxPieces = 100;
  using Pair = std::array<int, 2>;  // partner dial, its angle

  // Scene fields.
  std::string answer;  // answer angles, "90,180,270" (one trailing comma allowed)
  int total_objects = 3;
  int total_lights = 3;
  int rot_angle = 0;  // a tapped dial's step; 0: nothing turns
  std::vector<std::string> rot_arr;  // per light: "p=a,p=a,..", pair k for a tap on dial k
  // The parsed tables, "pairs<L>" in light order.
  std::vector<std::pair<std::string, std::vector<Pair>>> pairsDictionary;
  int current_light_num = 1;
  std::vector<int> answer_arr;

  void check_fun() override;
  void ParsePairs();
  void rotate_fun(GameObject* dial, int angle);
  void reset_fun();

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;
  // The view's clue (unless self_puzzle), and need_conditions in any case.
  bool clue_holds() const override;

 private:
  GameObject* part(const std::string& path) const;
  void select_light(int n);
  void compare(const std::vector<int>& angles);
  // Every dial stood at its answer: the check is on its way.
  bool matched_ = false;
  bool answer_ok_ = true;
};

// Segments (b_mc) each turned one step left or right by the buttons of its
// "rot_btns" group; a button's `pro` is the count its turn may not reach.
// The counts in order, "1,-2,0,", solve the view.
class Deer_Puzzle_G0_L0 : public Puzzle {
  ER_COMPONENT(Deer_Puzzle_G0_L0, Puzzle)
 public:
  explicit Deer_Puzzle_G0_L0(const CopyRecord& d);
  static void describe(Describe<Deer_Puzzle_G0_L0>& d);

  std::string answer;
  int rot_angle = 30;
  std::vector<Ref<GameObject>> b_mc;
  std::vector<int> init_rotation;

  void check_fun() override;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

 private:
  void start_angle(std::size_t i) const;
};

// A knob dragged round by any press while its view is open, between
// minRotation and maxRotation; released, it glides to the nearest stop,
// whose text the label type_txt shows. The enter control (text_entry)
// appends that text to ans_txt; four characters are compared with answer.
class RotatorWithStops : public Puzzle {
  ER_COMPONENT(RotatorWithStops, Puzzle)
 public:
  explicit RotatorWithStops(const CopyRecord& d);
  static void describe(Describe<RotatorWithStops>& d);

  static constexpr std::size_t kEntryLength = 4;
  static constexpr float kNear = 5.0f;  // degrees within which a stop's text shows

  std::string answer;
  Ref<GameObject> target;
  Ref<Text> ans_txt;
  Ref<Text> type_txt;
  float minRotation = 0;
  float maxRotation = 180;
  std::vector<float> stopAngles;
  std::vector<std::string> stopText;
  float snapSpeed = 10;
  bool isDragging = false;
  float currentAngle = 0;
  float offsetAngle = 0;
  bool isSnapping = false;
  float targetAngle = 0;

  void update() override;
  void check_fun() override;
  void text_entry();
  void SnapToClosestAngle();
  void CheckNearStopPoint(float angle);
  void SetLocalZRotation(float angle);
  // The pointer's angle around the knob's centre on the screen; 0 without a camera.
  float pointer_angle() const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override {}
  void pointer_pressed(GameObject* hit) override;
  void pointer_released(GameObject* hit) override;
  void outside_pieces(std::vector<GameObject*>& out) const override;
};

// A keypad: keys "b1".. type their Property.id into the entry shown on the
// child "Text"; "remove" takes a character away; "enter" (or, without
// enter_button, the entry reaching the answer's length) compares it with ans.
class Text_Puzzle : public Puzzle {
  ER_COMPONENT(Text_Puzzle, Puzzle)
 public:
  explicit Text_Puzzle(const CopyRecord& d);
  static void describe(Describe<Text_Puzzle>& d);

  static constexpr float kCheckDelay = 0.07f;
  static constexpr float kPressTime = 0.3f;

  std::string ans;
  bool click_eff = true;
  bool enter_button = true;
  int total_objects = 10;
  dial::EntryLine output;

  void on_enable() override;
  void check_fun() override;
  void click_fun() override;
  void click_normal_pos();

 protected:
  void setup() override;
  void reset_board() override;

 private:
  void effect();
  void show(const std::string& text) const;
  // The key the press feedback is on.
  Ref<GameObject> pressed_;
};

void register_dial_lock_components();

}  // namespace er
