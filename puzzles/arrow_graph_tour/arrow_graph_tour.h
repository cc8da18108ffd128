#pragma once
// A tour over twelve nodes joined by one-way arrows: the first press picks
// any node, each later one must follow an arrow to a node not yet visited.
// Visiting all twelve and ending on node 12 solves the view; a dead end or
// an early arrival at node 12 wipes the tour a second later. The graph is
// the class's; the scene gives the nodes, their marks and `Skip`.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using ArrowGraphTourData = CopyRecord;

class arrow_puzzle_G5_L4 : public Puzzle {
  ER_COMPONENT(arrow_puzzle_G5_L4, Puzzle)
 public:
  explicit arrow_puzzle_G5_L4(const ArrowGraphTourData& d);
  static void describe(Describe<arrow_puzzle_G5_L4>& d);

  static constexpr int total_objects = 12;
  static constexpr int kGoal = 12;
  // Successors of node k at k-1, in stored order.
  static const std::vector<std::vector<int>>& successors();

  // The node visited last; none before the first press of a tour.
  Ref<GameObject> mclip1;

  void check_fun() override;
  // The wipe after a failed tour: the fresh board.
  void reset();
  // Takes presses again (for the scene's bindings; the board never calls it).
  void move_enab_fun() { move = true; }

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* node(int k) const;
  GameObject* mark(int k, const char* which) const;
  bool mark_shown(int k, const char* which) const;
  void show_mark(int k, const char* which, bool on) const;
  void visit(GameObject& n, const Property& p);
  void flip();

  bool path_available_ = false;
};

void register_arrow_graph_tour_components();

}  // namespace er
