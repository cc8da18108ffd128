/*
 * A walk over a fixed graph, built on Path_Walk. fill_lists feeds the successor table into the
 * move lists, stepping marks the cell the ball leaves, and count decides whether the marks and the
 * ball's place make a win. The marks are the state they share: stepping and count both set them,
 * and count adds them up.
 */
#include "puzzles/graph_walk/graph_walk.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"

namespace er {

// Each entry is one-way, so a path open in both directions needs one in both lists, as 4 and 5
// have. No list names cell 1, so the ball cannot come back to its start.
const std::vector<std::vector<int>>& swapp_many_posible::successors() {
  static const std::vector<std::vector<int>> t = {
      {2},                  // 1
      {3},                  // 2
      {2, 4, 13, 14},       // 3
      {3, 5, 6},            // 4
      {4, 7},               // 5
      {4, 9, 10, 13},       // 6
      {8, 9},               // 7
      {7, 11},              // 8
      {6, 7, 10},           // 9
      {6, 9, 11},           // 10
      {8, 10},              // 11
      {13, 31},             // 12
      {3, 6, 12, 20},       // 13
      {3, 15, 16},          // 14
      {14, 16, 17},         // 15
      {14, 15, 17, 18, 19}, // 16
      {15, 16, 18, 24},     // 17
      {16, 17, 19, 25},     // 18
      {16, 18, 20, 22},     // 19
      {13, 19, 21},         // 20
      {20, 22, 31},         // 21
      {19, 21, 30},         // 22
      {28, 27, 25},         // 23
      {17, 25, 26},         // 24
      {18, 24, 26, 23, 27}, // 25
      {24, 25, 27},         // 26
      {23, 25, 26, 28, 33}, // 27
      {23, 27, 29, 32},     // 28
      {28, 30},             // 29
      {22, 29, 31},         // 30
      {12, 21, 30},         // 31
      {28, 33, 34, 35},     // 32
      {27, 32},             // 33
      {32, 35},             // 34
      {32, 35},             // 35
  };
  return t;
}

swapp_many_posible::swapp_many_posible(const GraphWalkData& d) : Path_Walk({0.5f, 0.6f}) {
  set_clue(d.clue);
  logs_lookup_ = true;
  // No clue gate, no test_fun, the skip's check at once.
  rules_.gate = PuzzleRules::Gate::None;
  rules_.opening_test_fun = false;
  rules_.skip_check_delay = 0;
}

void swapp_many_posible::fill_lists() {
  const auto& t = successors();
  for (int k = 1; k <= total_objects; ++k)
    for (int s : t[static_cast<std::size_t>(k - 1)]) append_move(k, s);
}

// The cell being left is marked (the start cell so, the others on arrival).
void swapp_many_posible::stepping(int) {
  if (auto* p = mclip2 ? mclip2->get_component<Property>() : nullptr) set_marked(p->val, true);
}

bool swapp_many_posible::count(bool skipped) {
  int n = 0;
  if (!skipped) {
    // Marks the cell under the ball before adding up, so that the last step counts itself: with 34
    // cells marked and the ball arriving on the remaining one, n reaches 35.
    set_marked(ball_cell(), true);
    for (int i = 1; i <= total_objects; ++i) n += marked(i);
  }
  log_info("");
  log_info("cnt..." + std::to_string(n));
  // A skip leaves n at 0, so the result is false for it. A full set of marks also fails while the
  // ball stands anywhere but on kGoal.
  return n >= total_objects && ball_cell() == kGoal;
}

void swapp_many_posible::carry_on() {
  if (!light_moves(true)) reset_fun();
}

void register_graph_walk_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<GraphWalkData> copies = {{"swapp_many_posible", PuzzleClue{}}};
    register_copies(copies, copies_of<swapp_many_posible, GraphWalkData>("swapp_many_posible"));
  });
}

}  // namespace er
