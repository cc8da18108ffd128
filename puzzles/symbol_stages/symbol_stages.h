#pragma once
// Symbol pairs in eight stages: nine symbols b1..b9, of which 4/7, 5/8 and
// 6/9 share a place and a page button switches between them. Each stage
// shows a hint; the player selects the stage's two symbols and presses the
// check button. A right pair lights the stage's lamp and shows the next
// hint; anything else flashes a "wrong" mark. Solved after the eighth stage.
#include <array>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

using SymbolStagesData = CopyRecord;

class Match_Symbol_G3_L13 : public Puzzle {
  ER_COMPONENT(Match_Symbol_G3_L13, Puzzle)
 public:
  explicit Match_Symbol_G3_L13(const SymbolStagesData& d);
  static void describe(Describe<Match_Symbol_G3_L13>& d);

  static constexpr int total_objects = 9;
  static constexpr int stages = 8;
  // Row r: the two symbols of stage r + 1, in either order.
  static constexpr std::array<std::array<int, 2>, 8> ans_arr = {
      {{1, 7}, {2, 6}, {3, 5}, {2, 4}, {3, 9}, {1, 5}, {2, 8}, {1, 7}}};

  // Stages solved; the current stage is solved_num + 1.
  int solved_num = 0;

  bool playing() const { return playing_; }
  bool selected(int k) const;

  void check_fun() override;
  void move_enab_fun() { move = true; }

 protected:
  void setup() override;
  void click_fun() override;

 private:
  GameObject* symbol(int k) const;
  GameObject* below(const std::string& path) const;
  void check();
  void switch_page();
  void flash_wrong();

  bool playing_ = false;
};

void register_symbol_stages_components();

}  // namespace er
