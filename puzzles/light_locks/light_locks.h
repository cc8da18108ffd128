#pragma once
// The light locks of a close-up view.
//
// Light_Order: a panel of numbered buttons "b1".."bN" (each with a "glow"
// sprite), two replay buttons "on1" and "on2" and two lamps "light1" and
// "light2" (each with a "red" and a "green" face). A replay lights the six
// buttons of that lamp's sequence one after another; the player repeats
// them, and six right presses turn the lamp green. Both lamps green solve
// the lock.
//
// click_lock_pz: switches "b1".."bN" (each with a "glow" shown while on)
// and lamps "light1".. that light when the switches show their pattern; the
// switches go off 0.5 s after a lamp lights, and the lock is solved once
// lamps 1..total_lights are lit. Every board value comes from the scene.
#include <array>
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class SpriteRenderer;

// ------------------------------------------------------------ watch and repeat

constexpr int kSequenceLength = 6;
using LightSequence = std::array<int, kSequenceLength>;

struct LightOrderData {
  std::string name;
  PuzzleClue clue;
  int total_objects = 0;
  // Row n (1 or 2) is lamp n's sequence; row 0 is never read.
  std::array<LightSequence, 3> glow_Arr{};
};

std::vector<std::string> light_order_faults(const LightOrderData& d);

class Light_Order : public Puzzle {
  ER_COMPONENT(Light_Order, Puzzle)
 public:
  explicit Light_Order(const LightOrderData& d);

  const LightOrderData& data() const { return data_; }
  int total_objects = 0;

  // The lamp last replayed (0: none yet); it survives the view closing.
  int current_num = 0;
  // The buttons entered so far for lamp 1 and lamp 2.
  std::vector<int> click_arr1, click_arr2;

  GameObject* button(int i) const { return buttons_.at(i); }
  // Glow alpha of button i (0 dark, 1 lit; 0 for a missing one).
  float glow(int i) const;
  bool green(int lamp) const;

  static void describe(Describe<Light_Order>& d);

  void light_fun(int light_num);
  void move_enab_fun();
  void check_fun() override;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  SpriteRenderer* glow_sprite(int i) const;
  void set_glow(GameObject* b, float alpha) const;
  void darken_all() const;
  std::vector<int>& entries(int lamp) { return lamp == 1 ? click_arr1 : click_arr2; }
  GameObject* lamp_face(int lamp, const char* face) const;
  void set_lamp(int lamp, bool is_green) const;
  void press_button();

  LightOrderData data_;
  NumberedCells buttons_;
  Tween tween_Sequence;
};

// Registers the copies; safe to call more than once.
void register_light_order_components();
const std::vector<LightOrderData>& light_order_copies();

// ------------------------------------------------------------ lamp switches

constexpr int kMaxLamps = 14;
constexpr int kMaxSwitches = 64;

class click_lock_pz : public Puzzle {
  ER_COMPONENT(click_lock_pz, Puzzle)
 public:
  explicit click_lock_pz(const CopyRecord& r);

  // Scene values.
  int total_objects = 9;
  int total_lights = 2;
  std::vector<std::string> ans_arr;
  bool solve_any_order = false;

  // The lamp flags of this copy: entry i is set once lamp i has lit (entry 0
  // is no lamp's). Renewed when a level scene begins to load.
  using LampFlags = std::array<bool, kMaxLamps + 1>;
  LampFlags& solve_arr() const { return class_wide<LampFlags>(*this); }

  GameObject* switch_at(int i) const { return switches_.at(i); }
  GameObject* lamp(int i) const;
  bool on(int i) const;
  // The switches' states as the lamps' patterns are written: "0,1,0,".
  std::string pattern() const;
  int lit_count() const;

  static void describe(Describe<click_lock_pz>& d);

  void check_fun() override;
  void reset_fun();

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  // Lamps the presses are tried against: the entries of ans_arr, at most kMaxLamps.
  int lamp_count() const;
  bool clue_seen() const;

  NumberedCells switches_;
};

void register_click_lock_components();
// The registered copies' names.
const std::vector<CopyRecord>& click_lock_copies();

// Both kinds.
void register_light_lock_components();

}  // namespace er
