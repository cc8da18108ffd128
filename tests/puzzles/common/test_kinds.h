#pragma once
// Small kinds on the puzzle contract, configured per test through their
// static rules and clue: a lock whose "ok" piece solves it, whose "near"
// piece checks without solving, whose "bad" piece is a wrong move and whose
// "mover" starts a two-step motion on itself and on a piece outside the
// board; and a board made of several dots.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {

// A per-level copy of the lock.
struct LockRecord {
  std::string name;
  PuzzleClue clue;
  int size = 1;  // a kind's own datum, at least 1
};

// Class-wide state a lock copy sets in its start-up.
struct LockCopyState {
  int setups = 0;
};

class Test_Lock : public Puzzle {
  ER_COMPONENT(Test_Lock, Puzzle)
 public:
  static inline PuzzleRules next_rules;
  static inline PuzzleClue next_clue;
  Test_Lock() {
    rules_ = next_rules;
    set_clue(next_clue);
  }
  explicit Test_Lock(const struct LockRecord& r);

  bool right = false;
  bool later_after_success = false;  // success schedules "board_enable" after 1.05 s
  int resets = 0, setups = 0, kept = 0, own_hand_overs = 0, enables = 0;
  float mover_scale_at_reset = -1;
  float outside_x_at_reset = 0;
  std::vector<std::string> pointer;  // "press:ok", "drag:near", "release:ok"
  GameObject* outside = nullptr;

  static void describe(Describe<Test_Lock>& d) {
    d.field("show_arr", &Puzzle::show_arr)
        .field("hide_arr", &Puzzle::hide_arr)
        .field("selfpuzzle", &Puzzle::self_puzzle)
        .field("seen_val", &Puzzle::seen_val)
        .op("board_enable", &Test_Lock::board_enable);
  }

  void check_fun() override {
    log_info("cnt..." + std::to_string(right ? 1 : 0));
    if (right && later_after_success) invoke("board_enable", 1.05f);
    finish_check(right);
  }
  void board_enable() { ++enables; }
  using Puzzle::reset_now;

 protected:
  void setup() override {
    ++setups;
    ++class_wide<LockCopyState>(*this).setups;
    if (Global* g = hub()) outside = g->game_object().find("outside");
  }
  void click_fun() override {
    const std::string& n = current_target->name();
    if (n == "bad") {
      wrong_move();
      return;
    }
    if (n == "mover") {
      GameObject* m = current_target;
      auto& tw = tweens();
      Sequence s = tw.sequence(m);
      s.append(tw.scale(m, 2.0f, 0.5f)).append(tw.scale(m, 1.0f, 0.5f));
      if (outside) tw.move_local_x(outside, outside->local_position().x + 300, 1.0f);
    }
    right = n == "ok";
    move = false;
    invoke("check_fun", 0.3f);
  }
  void reset_board() override {
    ++resets;
    right = false;
    if (GameObject* m = game_object().find("mover")) mover_scale_at_reset = m->local_scale().x;
    if (outside) outside_x_at_reset = outside->local_position().x;
  }
  void on_kept_hide() override { ++kept; }
  void outside_pieces(std::vector<GameObject*>& out) const override { out.push_back(outside); }
  void own_hand_over() override { ++own_hand_overs; }
  static std::string name_of(GameObject* o) { return o ? o->name() : "-"; }
  void pointer_pressed(GameObject* hit) override { pointer.push_back("press:" + name_of(hit)); }
  void pointer_dragged(GameObject* hit) override {
    if (pointer.empty() || pointer.back() != "drag:" + name_of(hit)) pointer.push_back("drag:" + name_of(hit));
  }
  void pointer_released(GameObject* hit) override { pointer.push_back("release:" + name_of(hit)); }
};

inline Test_Lock::Test_Lock(const LockRecord& r) : Test_Lock() { set_clue(r.clue); }

// One board of several dots (components on the children of one object):
// a tap on a dot checks after 0.3 s and passes for the dot named "d1".
class Test_Dot : public Puzzle {
  ER_COMPONENT(Test_Dot, Puzzle)
 public:
  static inline int resets = 0;
  Test_Dot() { rules_.board = PuzzleRules::BoardRoot::Parent; }
  void check_fun() override { finish_check(name() == "d1" && tapped_); }

 protected:
  void click_fun() override {
    if (current_target != &game_object()) return;
    tapped_ = true;
    move = false;
    invoke("check_fun", 0.3f);
  }
  void reset_board() override { ++resets; }
  bool tapped_ = false;
};

inline Json piece_json(const std::string& name, float x, float y = 0) {
  return {{"name", name},
          {"position", {x, y, 0}},
          {"components",
           {{{"type", "SpriteRenderer"}, {"size", {80, 80}}}, {{"type", "BoxCollider2D"}}, {{"type", "Property"}}}}};
}

inline Json lock_json(const std::string& type = "Test_Lock") {
  return {{"name", "lock"},
          {"components", {{{"type", type}}}},
          {"children",
           {piece_json("ok", 0), piece_json("near", -200), piece_json("bad", 200), piece_json("skipper", 400),
            piece_json("mover", -400)}}};
}

inline Json dots_json() {
  Json d1 = piece_json("d1", -100), d2 = piece_json("d2", 100);
  d1["components"].push_back({{"type", "Test_Dot"}});
  d2["components"].push_back({{"type", "Test_Dot"}});
  return {{"name", "dots"}, {"children", {d1, d2}}};
}

}  // namespace er::test
