// The piece fitting board: drops that fit and drops that go home, claims of
// a placed piece, the seventh fit and the hand-over, home places by
// orientation, the skip and its latch, closing mid-drag, a release while
// input is off, what a close keeps, and the scene solved by drags.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/piece_fit/piece_fit.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/piece_fit_drops.h"

namespace er::test {
namespace {

using Piece = Piece_Fit2_G3_L18;
constexpr const char* kCopy = "Piece_Fit2_G3_L18";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

Vec2 screen(Vec3 w) {
  const Vec3 s = Camera::main()->world_to_screen(w);
  return {s.x, s.y};
}

class PieceFit : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_piece_fit_components();
    h.set_dt(1.0f / 30.0f);
  }
  bool open(Json board = view_board(kCopy)) {
    if (!load_level(board)) return false;
    open_view(1);
    return true;
  }
  GameObject* piece(int k) const { return find(std::string(kBoard) + "/" + numbered("b", k)); }
  GameObject* cell(int n) const { return find(std::string(kBoard) + "/" + numbered("c", n)); }
  Piece* comp(int k) const { return piece(k)->get_component<Piece>(); }
  Property* prop(GameObject* o) const { return o->get_component<Property>(); }
  // Presses the piece at its anchor and lets go with the anchor over `to`.
  void drag(int k, Vec3 to, bool settle = true) {
    h.world().service<Input>().drag(screen(piece(k)->position()), screen(to), 8);
    h.step(11);
    if (settle) run(0.35f);
  }
  void place(int k, int c) { drag(k, cell(c)->position()); }
  // Between two cells' centres, `t` of the way from a to b.
  Vec3 between(int a, int b, float t) const {
    return cell(a)->position() + (cell(b)->position() - cell(a)->position()) * t;
  }
  bool at_home(int k) const { return piece(k)->local_position() == piece(k)->get_component<Property>()->position; }
};

TEST_F(PieceFit, ADropStaysOnlyWhereItCoversItsOwnFreeCells) {
  struct Case {
    const char* what;
    int blocked;  // a cell made blocked in the scene, or 0
    int piece;
    int anchor_cell;  // 0: dropped between cells 1 and 2 (anchor over none)
    bool fits;
    const char* log;
  };
  // Piece 5 (4 squares) belongs with its anchor on cell 10; with it on cell
  // 1, two of its parts fall off the board's left edge.
  const Case cases[] = {
      {"its own cells", 0, 5, 10, true, "4..count...4"},
      {"the anchor over no cell", 0, 5, 0, false, "4..count...0"},
      {"a part off the board", 0, 5, 1, false, "zeroo"},
      {"a part on a blocked cell", 14, 5, 10, false, "zeroo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_piece_fit_components();
    Json board = view_board(kCopy);
    if (c.blocked)
      for (Json& k : board["children"])
        if (k["name"] == numbered("c", c.blocked)) k["components"][2]["pro"] = 1;
    ASSERT_TRUE(open(board));
    drag(c.piece, c.anchor_cell ? cell(c.anchor_cell)->position() : between(1, 2, 0.5f));
    EXPECT_TRUE(log::contains(c.log));
    EXPECT_EQ(prop(piece(c.piece))->pos, c.fits ? c.anchor_cell : 0);
    EXPECT_EQ(at_home(c.piece), !c.fits);
    if (c.fits) {
      EXPECT_EQ(piece(c.piece)->local_position(), cell(c.anchor_cell)->local_position());
    }
    EXPECT_FALSE(comp(c.piece)->dragging());
    EXPECT_FALSE(piece(c.piece)->find_child("hit")->get_component<BoxCollider2D>()->enabled());
    for (int n = 1; n <= 25; ++n) {
      const GameObject* holder = prop(cell(n))->clip_mc.get();
      EXPECT_TRUE(holder == nullptr || (c.fits && holder == piece(c.piece))) << n;
    }
  }
}

TEST_F(PieceFit, ClaimedCellsKeepTheirPieceAndAPieceTakenOffCountsNoMore) {
  ASSERT_TRUE(open());
  place(4, 11);  // D on cells 11, 16, 17, 21
  ASSERT_EQ(prop(piece(4))->pos, 11);
  place(3, 7);  // C beside it on 7, 12, 13
  EXPECT_EQ(prop(piece(3))->pos, 7);
  // F with its anchor on 17 covers 17 and 21, held by D, and 22.
  drag(6, cell(17)->position());
  EXPECT_EQ(prop(piece(6))->pos, 0);
  EXPECT_TRUE(at_home(6));
  EXPECT_EQ(prop(piece(4))->pos, 11);
  for (int n : {11, 16, 17, 21}) EXPECT_EQ(prop(cell(n))->clip_mc.get(), piece(4)) << n;
  EXPECT_EQ(comp(4)->hitted_obj_arr.size(), 4u);
  // D picked up again and dropped where it does not fit goes home, its cells free.
  drag(4, cell(2)->position());
  EXPECT_EQ(prop(piece(4))->pos, 0);
  EXPECT_TRUE(at_home(4));
  for (int n : {11, 16, 17, 21}) EXPECT_EQ(prop(cell(n))->clip_mc.get(), nullptr) << n;
  EXPECT_EQ(comp(1)->placed_count(), 1);
}

TEST_F(PieceFit, TheSeventhFitSolvesAndHandsOverASecondLater) {
  ASSERT_TRUE(open());
  for (auto [k, c] : piece_fit_drops()) drag(k, cell(c)->position(), false);
  EXPECT_TRUE(log::contains("cnt...7"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.8f);
  EXPECT_FALSE(played("Dooropen_snd"));
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(PieceFit, HomeFollowsTheOrientation) {
  ASSERT_TRUE(open());
  struct Case {
    int pro;
    Vec3 home;
  };
  const Case cases[] = {{0, {2, 3, 0.5f}}, {90, {2, 1.6f, 0}}, {180, {3.4f, 1.6f, 0}}, {270, {3.4f, 3, 0}},
                        {45, {7, 7, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pro);
    GameObject* o = piece(1);
    o->set_local_position({7, 7, 7});
    prop(o)->position = {2, 3, 0.5f};
    prop(o)->pro = c.pro;
    comp(1)->hitted_obj_arr.push_back(cell(1));
    comp(1)->move_fun(*o);
    EXPECT_TRUE(comp(1)->hitted_obj_arr.empty());
    run(0.35f);
    EXPECT_NEAR(o->local_position().x, c.home.x, 1e-4f);
    EXPECT_NEAR(o->local_position().y, c.home.y, 1e-4f);
    EXPECT_NEAR(o->local_position().z, c.home.z, 1e-4f);
  }
}

TEST_F(PieceFit, ARefusedSkipFreesTheLatchAndAPaidOneSolvesWithoutPieces) {
  ASSERT_TRUE(open());
  run(0.6f);  // the skip button slides in
  refused_then_paid_skip([&] {
    EXPECT_EQ(log::count("Low..Coin"), 1u);
    EXPECT_FALSE(comp(1)->skip_static());
  });
  EXPECT_TRUE(comp(1)->skip_static());
  EXPECT_FALSE(Global::mouse_enabled);
  int skipped = 0;
  for (int k = 1; k <= 7; ++k) skipped += comp(k)->skip_val;
  EXPECT_EQ(skipped, 1);
  run(0.15f);
  EXPECT_EQ(log::count("success"), 1u);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(comp(1)->placed_count(), 0);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(comp(1)->skip_static());

  // A skip the close cuts short, before its check, frees the latch: the next
  // tap on the skip is taken and solves.
  fresh();
  ASSERT_TRUE(open());
  run(0.6f);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(comp(1)->skip_static());
  close_view();
  run(0.3f);
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(comp(1)->skip_static());
  open_view(1);
  run(0.6f);
  tap("Canvas/Menu/skip");
  run(0.15f);
  EXPECT_TRUE(Global::code_arr[1]);
}

TEST_F(PieceFit, AClosedOrCoveredViewKeepsPlacedPiecesAndSendsADraggedOneHome) {
  ASSERT_TRUE(open());
  const auto& drops = piece_fit_drops();
  for (std::size_t i = 0; i < 4; ++i) place(drops[i].first, drops[i].second);
  // Closed mid-drag: the held piece goes home and is not placed.
  Input& in = h.world().service<Input>();
  in.drag(screen(piece(5)->position()), screen(cell(10)->position()), 8);
  h.step(6);
  close_view();
  h.step(6);
  EXPECT_FALSE(comp(5)->dragging());
  EXPECT_TRUE(at_home(5));
  EXPECT_EQ(prop(piece(5))->pos, 0);
  open_view(1);
  EXPECT_EQ(comp(1)->placed_count(), 4);
  for (std::size_t i = 0; i < 4; ++i) {
    auto [k, c] = drops[i];
    EXPECT_EQ(piece(k)->local_position(), cell(c)->local_position()) << k;
  }
  cover();
  uncover();
  EXPECT_EQ(comp(1)->placed_count(), 4);
  // Released while input is off: home, not placed.
  Global::mouse_enabled = false;
  place(5, 10);
  EXPECT_EQ(prop(piece(5))->pos, 0);
  EXPECT_TRUE(at_home(5));
  Global::mouse_enabled = true;
  for (std::size_t i = 4; i < drops.size(); ++i) place(drops[i].first, drops[i].second);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

using PieceFitScene = KindView<register_piece_fit_components>;

TEST_F(PieceFitScene, DragsFitEveryPieceInItsScene) {
  open_copy(kCopy);
  for (auto [k, c] : piece_fit_drops()) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    LevelPlay(h).drag_between(part(numbered("b", k)), part(numbered("c", c)));
    ASSERT_EQ(part(numbered("b", k))->get_component<Property>()->pos, c) << k;
    h.run_seconds(0.25f);
  }
  h.run_seconds(0.3f);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
