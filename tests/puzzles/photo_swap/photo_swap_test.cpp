// The photo boards on a small level: the records, the deal, selecting with
// the pulse and the raised layer, swapping any pair, the solved count, the
// clue gate and the skip, and hiding the board mid-pulse and mid-swap.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "platform/motion/physics2d.h"
#include "platform/draw/sprite.h"
#include "puzzles/photo_swap/photo_swap.h"
#include "tests/puzzles/photo_swap/board_doc.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
const char* kFive3 = "Photo_5_3_G1_L15";
const char* kFive4 = "Photo_5_4_G1_L17";

class PhotoSwap : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_photo_swap_components();
    h.set_dt(1.0f / 30.0f);
  }
  void TearDown() override {
    Global::set_random_source(nullptr);
    PuzzleScene::TearDown();
  }
  // The deal: draw k of the shuffle is f(k).
  void deal_by(std::function<int(int k, int n)> f) {
    auto k = std::make_shared<int>(0);
    Global::set_random_source([k, f](int n) { return f((*k)++ % n, n); });
  }
  void deal_home() { deal_by([](int k, int) { return k; }); }
  void deal_mixed() { deal_by([](int k, int n) { return (k * 7 + 3) % n; }); }

  // The board, its tiles at local z `z`.
  Photo_Swap* open(const std::string& type, int rows, Json fields = Json::object(), float z = 0) {
    Json doc = photo_board_doc(type, rows, std::move(fields));
    for (Json& t : doc["children"]) t["position"][2] = z;
    if (!load_level(doc)) return nullptr;
    open_view(1);
    run(0.05f);
    board = find(kBoard)->get_component<Photo_Swap>();
    return board;
  }
  GameObject* tile(int i) const { return find(std::string(kBoard) + "/b" + std::to_string(i)); }
  Property* prop(int i) const { return tile(i)->get_component<Property>(); }
  int val(int i) const { return prop(i)->val; }
  SpriteMask* mask(int i) const { return tile(i)->get_component<SpriteMask>(); }
  int bg_order(int i) const { return tile(i)->find_child("bg")->get_component<SpriteRenderer>()->sorting_order; }
  // The tile standing at place p.
  int at_place(int p) const {
    for (int i = 1; i <= board->total_objects; ++i)
      if (val(i) == p) return i;
    return 0;
  }
  void swap(int a, int b) {
    tap(tile(a));
    tap(tile(b));
    run(0.35f);
  }
  // Swaps tiles home one by one until a single swap is left; returns its pair.
  std::pair<int, int> all_but_last() {
    for (;;) {
      int wrong = 0, n = 0;
      for (int i = 1; i <= board->total_objects; ++i)
        if (val(i) != i) wrong = wrong ? wrong : i, ++n;
      if (n <= 2) return {wrong, wrong ? at_place(wrong) : 0};
      swap(wrong, at_place(wrong));
    }
  }
  // Tile i stands at place p: at the recorded start of tile bp, at z `z`.
  void expect_at(int i, int p, float z = 0) const {
    EXPECT_EQ(val(i), p);
    const Vec3 home = prop(p)->position;
    EXPECT_EQ(tile(i)->local_position(), (Vec3{home.x, home.y, z})) << "tile " << i;
  }
  void expect_at_rest(int i) const {
    EXPECT_EQ(tile(i)->local_scale(), prop(i)->scale) << "tile " << i;
    EXPECT_EQ(bg_order(i), prop(i)->pos) << "tile " << i;
    EXPECT_EQ(mask(i)->back_sorting_order, prop(i)->pos - 1) << "tile " << i;
    EXPECT_EQ(mask(i)->front_sorting_order, prop(i)->pos + 1) << "tile " << i;
  }

  Photo_Swap* board = nullptr;
};

TEST_F(PhotoSwap, RecordsNeedThreeOrFourRowsAndEveryCopyIsRegistered) {
  for (auto [rows, sound] : std::vector<std::pair<int, bool>>{{3, true}, {4, true}, {2, false}, {5, false}, {0, false}})
    EXPECT_EQ(photo_swap_faults({"Photo_T", {}, rows}).empty(), sound) << rows;
  ASSERT_EQ(photo_swap_copies().size(), 25u);
  for (const auto& c : photo_swap_copies()) {
    EXPECT_TRUE(component_registry().has(c.name)) << c.name;
    EXPECT_EQ(c.rows, c.name.rfind("Photo_5_4", 0) == 0 ? 4 : 3) << c.name;
    EXPECT_TRUE(c.clue.self_puzzle) << c.name;
  }
}

// The deal, a selection (repeated), a swap of two far tiles with taps in the
// swap ignored, and a whole solve, on both sizes; the success is seen only
// when the last tile comes home, and hands over 1.8 s after its swap began.
// The tiles stand raised off the board's plane; a swapped pair lands on it,
// the second tile on the raised layer too while the pair slides.
TEST_F(PhotoSwap, DealsSwapsAnyPairAndSolvesWithEveryTileHome) {
  for (auto [type, rows] : std::vector<std::pair<const char*, int>>{{kFive3, 3}, {kFive4, 4}}) {
    SCOPED_TRACE(type);
    fresh();
    deal_mixed();
    constexpr float kRaisedZ = 2;
    ASSERT_NE(open(type, rows, Json::object(), kRaisedZ), nullptr);
    const int n = 5 * rows;
    ASSERT_EQ(board->total_objects, n);
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(prop(i)->pos, photo_tile_order(i));
      expect_at(i, board->change_arr[static_cast<std::size_t>(i - 1)], kRaisedZ);
      EXPECT_NE(tile(i)->get_component<BoxCollider2D>(), nullptr);
    }
    // Select the tile at place 1 twice: one selection, raised and pulsing.
    const int a = at_place(1), b = at_place(n);
    tap(tile(a));
    EXPECT_TRUE(played("clk_snd"));
    tap(tile(a));
    EXPECT_EQ(board->mclip1.get(), tile(a));
    EXPECT_TRUE(board->pulsing());
    EXPECT_EQ(bg_order(a), prop(a)->pos + 100);
    EXPECT_EQ(mask(a)->front_sorting_order, prop(a)->pos + 101);
    tap(tile(b));
    EXPECT_TRUE(played("move_btn_snd"));
    EXPECT_FALSE(board->move);
    for (int t : {a, b}) {
      EXPECT_EQ(bg_order(t), prop(t)->pos + 100) << "tile " << t;
      EXPECT_EQ(mask(t)->front_sorting_order, prop(t)->pos + 101) << "tile " << t;
    }
    tap(tile(at_place(2)));  // inside the swap's 0.3 s
    run(0.3f);
    expect_at(a, n);
    expect_at(b, 1);
    expect_at_rest(a);
    expect_at_rest(b);
    EXPECT_EQ(board->mclip1.get(), nullptr);
    EXPECT_TRUE(board->move);
    auto [x, y] = all_but_last();
    ASSERT_NE(x, 0);
    EXPECT_FALSE(Global::code_arr[1]);
    EXPECT_EQ(log::count("sucesss"), 0u);
    tap(tile(x));
    tap(tile(y));
    const double began = h.world().time().time;
    run(0.35f);
    EXPECT_EQ(log::count("cnt..." + std::to_string(n)), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    EXPECT_FALSE(Global::mouse_enabled);
    tap(tile(1));
    EXPECT_EQ(board->mclip1.get(), nullptr);
    run(1.3f);
    EXPECT_TRUE(FakeZoomTouch::calls.empty());
    run(0.3f);
    ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_NEAR(FakeZoomTouch::calls[0].time - began, 1.8, 0.1);
    EXPECT_TRUE(played("Dooropen_snd"));
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

TEST_F(PhotoSwap, AnAllHomeDealWaitsForASwapAwayAndBack) {
  deal_home();
  ASSERT_NE(open(kFive3, 3), nullptr);
  run(1);
  EXPECT_FALSE(Global::code_arr[1]);
  swap(3, 9);
  EXPECT_FALSE(Global::code_arr[1]);
  swap(9, 3);
  EXPECT_TRUE(Global::code_arr[1]);
}

// selfpuzzle false: no skip button, a solve without the clue is refused and
// stays playable; seen, a swap away and back solves, marks the further clue
// and removes no item the scene names.
TEST_F(PhotoSwap, TheClueGateRefusesUntilSeen) {
  deal_home();
  ASSERT_NE(open(kFive3, 3, {{"selfpuzzle", false}, {"saw_another_hint", 7}, {"iobj_remove", "3"},
                             {"iobj_conditions", "0"}}),
            nullptr);
  Global::inv_arr = {3, 0, 0, 0, 0};
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);
  swap(1, 2);
  swap(2, 1);
  EXPECT_EQ(log::count("Please Watch Hint....1", LogLevel::Error), 1u);
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(board->move);
  Global::seen_arr[1] = true;
  swap(1, 2);
  EXPECT_FALSE(Global::code_arr[1]);
  swap(2, 1);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(Global::seen_arr[7]);
  run(2);
  EXPECT_EQ(Global::inv_arr[0], 3);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// The skip button slides in; a skip with a tile selected checks 0.1 s later
// and hands over 1.5 s after that.
TEST_F(PhotoSwap, ASkipSucceedsAfterItsCheck) {
  deal_mixed();
  ASSERT_NE(open(kFive3, 3), nullptr);
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -600);
  tap(tile(4));
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(board->move);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(board->mclip1.get(), tile(4));
  run(1.3f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.3f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// Closed or covered mid-pulse: the tile back at its recorded scale and rest
// layer, nothing selected, the same deal on reopening. Mid-swap: the swap
// ends at once (places and vals exchanged, input back), its check finds
// nothing left to exchange on reopening.
TEST_F(PhotoSwap, HidingMidPulseOrMidSwapLeavesAWholeBoard) {
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "covered" : "closed");
    fresh();
    deal_mixed();
    ASSERT_NE(open(kFive3, 3), nullptr);
    auto hide = [&] { covered ? cover() : close_view(); };
    auto show = [&] { covered ? uncover() : open_view(1); };
    std::vector<int> dealt;
    for (int i = 1; i <= 15; ++i) dealt.push_back(val(i));
    tap(tile(5));
    run(0.25f);
    ASSERT_NE(tile(5)->local_scale(), prop(5)->scale);
    hide();
    run(1);
    EXPECT_FALSE(board->pulsing());
    expect_at_rest(5);
    show();
    EXPECT_EQ(board->mclip1.get(), nullptr);
    for (int i = 1; i <= 15; ++i) expect_at(i, dealt[static_cast<std::size_t>(i - 1)]);

    const int p6 = val(6), p11 = val(11);
    tap(tile(6));
    tap(tile(11));
    run(0.1f);
    hide();
    expect_at(6, p11);
    expect_at(11, p6);
    expect_at_rest(6);
    expect_at_rest(11);
    EXPECT_TRUE(board->move);
    run(1);
    EXPECT_EQ(log::count("cnt..."), 0u);
    show();
    run(0.1f);
    EXPECT_EQ(log::count("cnt..."), 1u);
    expect_at(6, p11);
    expect_at(11, p6);
    EXPECT_TRUE(board->move);
  }
}

// The last swap hidden before its check: the success waits for the view and
// marks it.
TEST_F(PhotoSwap, TheLastSwapHiddenSucceedsWhenTheViewShowsAgain) {
  deal_mixed();
  ASSERT_NE(open(kFive3, 3), nullptr);
  auto [x, y] = all_but_last();
  tap(tile(x));
  tap(tile(y));
  close_view();
  run(1);
  EXPECT_FALSE(Global::code_arr[1]);
  open_view(1);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  run(1.6f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 1);
}

}  // namespace
}  // namespace er::test
