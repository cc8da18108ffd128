// Every cupboard in its own view scene: the poster shows the order, then the
// buttons are pressed in it. The open-in-place cupboards show what they held
// with their view left open; the view-closing ones hand over to the room.
#include <gtest/gtest.h>

#include "puzzles/common/scene_values.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

// Takes the names from the cupboard table itself, so a cupboard added there gets its own test
// case.
std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& c : cupboard_lock_copies()) v.push_back(c.name);
  return v;
}

using CupboardCopy = KindViewWithParam<register_cupboard_lock_components, std::string>;

TEST_P(CupboardCopy, OpensByTapsInItsOwnScene) {
  const std::string& name = GetParam();
  const CupboardData& d = *std::find_if(cupboard_lock_copies().begin(), cupboard_lock_copies().end(),
                                        [&](const CupboardData& c) { return c.name == name; });
  enter_room(name);
  see_clue();
  open_board();
  // A fatal failure inside a helper only ends that helper, so the test has to stop here before it
  // uses the board.
  if (HasFatalFailure()) return;
  auto* lock = board_as<Cupboard_Lock>();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->type_name(), name);
  // The last character is cut before parsing, as the answer ends in a separator: "3,1,4," gives 3,
  // 1, 4.
  auto order = parse_int_list(lock->answer.substr(0, lock->answer.size() - 1));
  ASSERT_TRUE(order.has_value()) << lock->answer;
  for (std::size_t i = 0; i < order->size(); ++i) {
    ASSERT_TRUE(Global::mouse_enabled) << "before press " << i + 1;
    ASSERT_FALSE(Global::code_arr[1] || Global::code_arr[kCupboardFlag]) << "solved before press " << i + 1;
    tap_part("b" + std::to_string((*order)[i]));
    // Each press's check must land and give input back before the next one. The last press skips
    // the wait, so the closing branch can follow the hand-over from its start.
    if (i + 1 < order->size()) h.run_seconds(1.6f);
  }
  if (d.closing) {
    expect_solved_and_handed_over(false, "sucessss...zoom...1");
    return;
  }
  h.run_seconds(1.2f);
  EXPECT_TRUE(Global::code_arr[kCupboardFlag]);
  auto rec = read_record(name);
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->code_arr[kCupboardFlag]);
  EXPECT_TRUE(shown("Canvas/zoom_container/zoom1/collect"));
  EXPECT_FALSE(shown(kBoard));
  EXPECT_TRUE(shown(view(1)));
  EXPECT_TRUE(Global::zoom);
  EXPECT_TRUE(Global::mouse_enabled);
  // Without a final_mc, the last pressed button's ball must be showing: b4/ball for the order 3,
  // 1, 4.
  if (d.final_mc)
    EXPECT_TRUE(obj("Canvas/zoom_container/zoom1/final")->active_self());
  else
    EXPECT_TRUE(part("b" + std::to_string(order->back()) + "/ball")->active_self());
  // Warnings fail the test as well as errors; view-closing cupboards have returned before this.
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Copies, CupboardCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
