#pragma once
// The listed-path swap board: the configurable swap board whose scene lists,
// for each slot, the slots a piece standing there may move to (one-way). The
// number of entries is the number of pieces; the empty cells are the last
// pieces. A tap on "view" turns over the pieces standing in the selected
// piece's listed slots.
#include <string>
#include <vector>

#include "puzzles/swap_all_in_one/swap_board.h"

namespace er {

class Old_Swap_All_in_One : public Swap_Board {
  ER_COMPONENT(Old_Swap_All_in_One, Swap_Board)
 public:
  Old_Swap_All_in_One();

  // Scene fields (how_many_empty too: the last E pieces are empty cells).
  std::vector<std::string> path_arr;  // entry i - 1: the slots slot i leads to, "a,b,c"

  // The listed slots by slot (index 1..N).
  std::vector<std::vector<int>> main_arr;

  // Lists index a table of 80 entries: with lists a board has at most 79 pieces.
  static constexpr int kMaxListedPieces = 79;

  static void describe(Describe<Old_Swap_All_in_One>& d);

 protected:
  bool start_up() override;
  bool joined(int from, int to) const override;
  int tested() const override;
  bool enough(int count) const override;
  bool empty_counts() const override { return false; }
  bool has_shine() const override { return false; }
  void view_tapped() override;
  void selected(int k) override;

 private:
  void neighbour_flip(int k);
};

// Registers the listed-path swap board; safe to call more than once.
void register_old_swap_all_in_one_components();

}  // namespace er
