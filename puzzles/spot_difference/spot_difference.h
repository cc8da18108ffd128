#pragma once
// Spot-the-difference boards. Each difference i (1..N) has a spot on each
// picture, "b<i>" and "a<i>", direct children of the board, each with a ring
// "circle" (a UI image whose fill amount is its mark). One engine, four ways:
// - Plain: a tap on either spot of a difference fills both rings; solved with
//   every "a" ring full.
// - Grouped: as Plain without groups (sum_of_cnt empty); with groups the "b"
//   spots fall in consecutive groups of the given sizes, a found spot fills
//   its own ring and 1/size of its group marker's ("a<g>"), and the board is
//   solved with every "b" ring full.
// - HideShow: a found spot's "b" hides and its "a" shows in its place with a
//   burst ("effect") and its ring filling; groups play as Grouped.
// - Toggle: a tap flips a spot between its picture ("b" sprite on, "glow"
//   off, "a" hidden) and its switched look (picture off, glow on, "a"
//   shown), with a burst ("effect1") at its "a"; solved with every "a" shown
//   at once. With groups, solved once every spot has been tapped.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Image;
class Property;

enum class SpotMode { Plain, Grouped, HideShow, Toggle };

struct SpotDifferenceData {
  std::string name;
  PuzzleClue clue;
  SpotMode mode = SpotMode::Plain;
  bool log_hits = false;    // each hit that goes on to click_fun logs its name first
  bool log_groups = false;  // the group assignment logs each spot's group
};

// The copies' records.
const std::vector<SpotDifferenceData>& spot_difference_copies();

class Find_The_Difference : public Puzzle {
  ER_COMPONENT(Find_The_Difference, Puzzle)
 public:
  static constexpr int kMaxSpots = 100;

  explicit Find_The_Difference(const SpotDifferenceData& d);

  // Scene values: N, whether the "a" spots take taps, the group sizes.
  int total_differences = 6;
  bool two_side_differences = true;
  std::vector<int> sum_of_cnt;
  // Running spot and group numbers of the group assignment.
  int temp1 = 0;
  int temp2 = 0;

  static void describe(Describe<Find_The_Difference>& d);
  void check_fun() override;
  void move_enab_fun() { move = true; }

  SpotMode mode() const { return mode_; }
  bool grouped() const { return mode_ != SpotMode::Plain && !sum_of_cnt.empty(); }
  // Spot <side><i> below the board, its ring and its first Property, or nullptr.
  GameObject* spot(char side, int i) const;
  Image* ring(char side, int i) const;
  Property* prop(char side, int i) const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  int spot_number(const GameObject& clip) const;
  void fill(char side, int i, float amount, float seconds) const;
  void burst(const char* effect, const GameObject* at) const;
  void park(const char* effect) const;
  // Adds 1/size to group g's marker; false when g names no group.
  bool add_to_group(int g, float& now);
  void plain_tap(int n);
  void group_tap(int n);
  void hide_show_tap(int n);
  void toggle_tap(int n);
  void toggle_group_tap(int n);
  void toggle_look(int n, bool switched);

  SpotMode mode_;
  bool log_hits_;
  bool log_groups_;
  int n_ = 0;                   // spots prepared at start-up
  std::vector<bool> tapped_;    // toggle with groups: spots tapped since the last reset
};

// The grouped, hide-and-show and toggle ways: their group sizes are a scene value.
class Find_The_Difference_001 : public Find_The_Difference {
  ER_COMPONENT(Find_The_Difference_001, Find_The_Difference)
 public:
  explicit Find_The_Difference_001(const SpotDifferenceData& d) : Find_The_Difference(d) {}
  static void describe(Describe<Find_The_Difference_001>& d);
};

// Registers every copy under its own name; safe to call more than once.
void register_spot_difference_components();

}  // namespace er
