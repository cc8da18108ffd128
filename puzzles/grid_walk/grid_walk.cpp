/*
 * Builds the grid walk copies and supplies the rules that Path_Walk calls on. At start-up
 * board_sound checks the scene values and parses the answer into ans_arr, with cnt_arr sized to
 * match. After a step, count marks the ball's cell and compares the visited cells per row and
 * column with the answer, while carry_on decides whether an unsolved walk goes on or starts over.
 * Counting relies on board_sound having run, since it walks both arrays by the same index.
 */
#include "puzzles/grid_walk/grid_walk.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

GridWalkData copy(const char* name) {
  GridWalkData d;
  d.name = name;
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions = "";
  return d;
}

const std::vector<GridWalkData>& copies() {
  static const std::vector<GridWalkData> t = {copy("swapp_many_posible1_G1_L2"), copy("swapp_many_posible1_G1_L7"),
                                              copy("swapp_many_posible1_G5_L2"), copy("swapp_many_posible1_G5_L10"),
                                              copy("swapp_many_posible1_G8_L3")};
  return t;
}

}  // namespace

swapp_many_posible1::swapp_many_posible1(const GridWalkData& d) : Path_Walk({0.15f, 0.3f}) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
}

void swapp_many_posible1::describe(Describe<swapp_many_posible1>& d) {
  d.field("answer", &swapp_many_posible1::answer)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("total_objects", &swapp_many_posible1::total_objects)
      .field("row_count", &swapp_many_posible1::row_count)
      .field("end_position", &swapp_many_posible1::end_position)
      .field("start_position", &swapp_many_posible1::start_position);
}

bool swapp_many_posible1::board_sound() {
  const std::string me = type_name() + ": ";
  bool ok = grid_sound(total_objects, row_count, kMaxCells);
  if (ok && (start_position < 1 || start_position > total_objects)) {
    log_error(me + "start_position " + std::to_string(start_position) + " outside 1.." + std::to_string(total_objects));
    ok = false;
  }
  // Only logged: the board stays playable, as no cell of it can then match the end cell.
  if (ok && (end_position < 0 || end_position > total_objects))
    log_error(me + "end_position " + std::to_string(end_position) + " names no cell");
  colmn_cnt = row_count > 0 ? total_objects / row_count : 0;
  const auto parsed = parse_int_list(answer);
  ans_arr = parsed.value_or(std::vector<int>{});
  // One count per answer entry. Entries beyond the rows and columns are never tallied, so they
  // match only if the answer has 0 there.
  cnt_arr.assign(ans_arr.size(), 0);
  answer_ok_ = false;
  if (!parsed) {
    // An unreadable answer does not make the board unsound; the ball still walks, and answer_ok_
    // alone keeps it from being solved.
    log_error(me + "answer \"" + answer + "\" is not a list of numbers; the walk never solves");
  } else if (ok && static_cast<int>(ans_arr.size()) < colmn_cnt + row_count) {
    log_error(me + "answer has " + std::to_string(ans_arr.size()) + " counts, the board " +
              std::to_string(colmn_cnt) + " rows and " + std::to_string(row_count) + " columns; the walk never solves");
  } else {
    answer_ok_ = ok;
  }
  return ok;
}

// Up, right, down, left: a neighbour on the board, neither cell blocked.
void swapp_many_posible1::fill_lists() { append_grid_moves(); }

// The start cell is visited, its neighbours glow.
void swapp_many_posible1::after_reset() {
  set_marked(start_position, true);
  Path_Walk::after_reset();
}

// Row r counts cells (r-1)R+1..rR at r-1, column c cells c, c+R, ..., (C-1)R+c
// at C+c-1; rows past R are not counted.
bool swapp_many_posible1::count(bool skipped) {
  std::fill(cnt_arr.begin(), cnt_arr.end(), 0);
  int matched = 0;
  std::string text;
  if (!skipped) {
    // The cell just reached must be marked before the tally, or the last step of a right walk
    // would be missed.
    set_marked(ball_cell(), true);
    if (answer_ok_) {
      const int r = row_count, c_rows = colmn_cnt;
      // With 5 cells to a row and 4 rows, visited cell 7 lies in row 2 and column 2, so it adds
      // one at index 1 and one at index 4 + 2 - 1 = 5.
      for (int c = 1; c <= r; ++c) {
        if (c <= c_rows)
          for (int i = (c - 1) * r + 1; i <= c * r; ++i) cnt_arr[static_cast<std::size_t>(c - 1)] += marked(i);
        for (int i = c; i <= c_rows * r; i += r) cnt_arr[static_cast<std::size_t>(c_rows + c - 1)] += marked(i);
      }
    }
    for (std::size_t i = 0; i < cnt_arr.size(); ++i) {
      text += std::to_string(cnt_arr[i]) + ",";
      if (cnt_arr[i] == ans_arr[i]) ++matched;
    }
  }
  log_info(text);
  log_info(std::to_string(ans_arr.size()) + "...cnt..." + std::to_string(matched));
  // Without answer_ok_ a list that failed to parse would count as solved, with 0 matches out of 0
  // entries.
  return answer_ok_ && matched == static_cast<int>(ans_arr.size());
}

// The end cell, a dead end or the reset cell sends the ball back.
void swapp_many_posible1::carry_on() {
  const int b = ball_cell();
  if (b == end_position) {
    log_info("end_position");
    reset_fun();
    return;
  }
  // light_moves runs first even on the reset cell, and false from it means a dead end.
  if (!light_moves(true) || b == kResetCell) reset_fun();
}

void register_grid_walk_components() {
  register_once([] {
    // The shared puzzle parts are registered ahead of the copies, and register_once keeps a
    // repeated call from adding them again.
    register_puzzle_common();
    register_copies(copies(), copies_of<swapp_many_posible1, GridWalkData>("swapp_many_posible1"));
  });
}

}  // namespace er
