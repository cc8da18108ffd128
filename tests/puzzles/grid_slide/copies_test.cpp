// Every grid slide copy in its own view scene: the board laid out as its
// record says (walls drawn as walls, blocks on their starts, each target
// marked in its block's colour), then solved by taps in its default mode,
// with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/grid_slide_search.h"

namespace er::test {
namespace {

using Move = GridSlideMove;
using Copy = GridSlideMoves;

// ------------------------------------------------------------ the copies

const std::vector<Copy>& copies() { return grid_slide_moves(); }

// An unknown name fails the test but still yields a reference that stays valid, because the empty
// record is static.
const GridSlideData& record(const std::string& name) {
  if (const GridSlideData* d = grid_slide_record(name)) return *d;
  static const GridSlideData none;
  ADD_FAILURE() << "no record " << name;
  return none;
}

class GridSlideCopy : public KindViewWithParam<register_grid_slide_components, Copy> {
 protected:
  // A part without a SpriteRenderer gives an empty name, so the comparison fails with a readable
  // message.
  std::string sprite(const std::string& rel) {
    auto* s = part(rel)->get_component<SpriteRenderer>();
    return s ? s->sprite : "";
  }
  Vec3 cell_at(int n) { return part(numbered("h", n))->local_position(); }
};

TEST_P(GridSlideCopy, SolvesByTapsInItsOwnScene) {
  const Copy& c = GetParam();
  const GridSlideData& r = record(c.name);
  // The copy's name decides its kind: Arrow for the slide board, One_Row for the rotor, and tilt
  // for the rest. The kind sets the marker names, the arrows' first state and the waits below.
  const bool slide = c.name.find("Arrow") != std::string::npos;
  const bool rotor = c.name.find("One_Row") != std::string::npos;
  open_copy(c.name);
  auto* b = board_as<Grid_Slide>();
  ASSERT_NE(b, nullptr);
  // Only tilt boards have these two modes. They must agree with the copy's entry, since the
  // solution played below is worked out from that same entry.
  if (auto* tilt = dynamic_cast<Move_Row_Col_Multi1*>(b)) {
    EXPECT_EQ(tilt->move_one, c.move_one);
    EXPECT_EQ(tilt->pos_fixed, c.pos_fixed);
  }
  // The layout: walls drawn as walls, blocks home, targets marked.
  for (int n = 1; n <= r.total_boxes; ++n) {
    const bool wall = std::find(r.walls.begin(), r.walls.end(), n) != r.walls.end();
    EXPECT_EQ(sprite(numbered("h", n)), wall ? "walk_block" : "walk_tile") << n;
  }
  const int blocks = b->total_objects;
  // Blocks count from 1, and so do the entries read from the record's start and target arrays.
  for (int k = 1; k <= blocks; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(part(numbered("b", k))->local_position(), cell_at(r.b_pos_arr[i])) << k;
    const std::string mark = numbered(slide || rotor ? "goal" : "hint", k);
    EXPECT_EQ(part(mark)->local_position(), cell_at(r.ans_pos_arr[i])) << mark;
    // Dropping the four characters of gem_ leaves the colour, so a block drawn as gem_red needs
    // the marker socket_red_ring.
    const std::string colour = sprite(numbered("b", k)).substr(4);  // gem_<colour>
    EXPECT_EQ(sprite(mark), "socket_" + colour + "_ring") << k;
  }
  // The slide board hides its arrows until a block is selected; the other kinds show them from the
  // start.
  EXPECT_EQ(part("arrow_mc")->active_self(), !slide);
  if (rotor) {
    EXPECT_EQ(sprite("round"), "wheel_btn");
    EXPECT_EQ(sprite("b1/glow"), "gem_halo");
  }

  const std::vector<Move> moves = grid_slide_solution(c);
  ASSERT_EQ(moves.size(), c.fewest);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before move " << i;
    const std::string btn = numbered("arrow_mc/btn", moves[i].d);
    // Block 0 stands for a move without a selecting tap, where the arrow alone is pressed.
    if (moves[i].block) tap_part(numbered("b", moves[i].block));
    ASSERT_TRUE(part(btn)->active_in_hierarchy()) << "move " << i;
    tap_part(btn);
    // The rotor needs 1.25 s between moves before it takes the next tap; after its last move, as
    // on the other boards, 0.5 s is enough.
    h.run_seconds(rotor && i + 1 < moves.size() ? 1.25f : 0.5f);
  }
  for (int k = 1; k <= blocks; ++k) EXPECT_EQ(b->block_cell(k), r.ans_pos_arr[static_cast<std::size_t>(k)]) << k;
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(blocks)));
  expect_solved_and_handed_over();
}

// The copy's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Copies, GridSlideCopy, ::testing::ValuesIn(copies()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace er::test
