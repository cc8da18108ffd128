#pragma once
// The swap boards' shipped view scenes, played as a player does: from the
// title page through the room's hotspot into the view, the board solved by
// taps along moves a small search finds, then the hand-over to the room.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "level/hub/property.h"
#include "platform/draw/pictures.h"
#include "puzzles/old_swap_all_in_one/old_swap_all_in_one.h"
#include "puzzles/swap_all_in_one/swap_board.h"
#include "puzzles/swap_all_in_one/swap_check.h"
#include "tests/level/rooms_fixture.h"
#include "tests/puzzles/swap_all_in_one/swap_board_scene.h"
#include "tests/support/source_dirs.h"

namespace er::test {

// One move: piece `a` goes to where piece `b` stands (b: the other piece, the
// hole or an empty cell).
struct SwapMove {
  int a, b;
};

// The board as the search sees it: its pieces' slots, ids and kinds.
struct SwapBoardModel {
  int n = 0, empty = 0, hole = 0, tested = 0;
  bool empty_counts = true;
  std::vector<int> answer;
  std::vector<std::string> ids;
  std::vector<int> pro;
  std::function<bool(int, int)> joined;

  bool solved(const std::vector<int>& vals) const {
    std::vector<swap_all_in_one::TestedPiece> t;
    for (int k = 0; k < tested; ++k) t.push_back({vals[static_cast<std::size_t>(k)], ids[static_cast<std::size_t>(k)]});
    return swap_all_in_one::check_pieces(t, answer, empty_counts).count >= tested;
  }
  std::vector<SwapMove> moves(const std::vector<int>& v) const {
    std::vector<SwapMove> out;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        if (a == b || !joined(v[static_cast<std::size_t>(a - 1)], v[static_cast<std::size_t>(b - 1)])) continue;
        const bool ok = empty == 0   ? true
                        : empty == 1 ? b == hole
                                     : pro[static_cast<std::size_t>(a - 1)] == 1 && pro[static_cast<std::size_t>(b - 1)] == 0;
        if (ok) out.push_back({a, b});
      }
    return out;
  }
  // Fewest moves from the start (every piece on its own slot) to solved.
  std::vector<SwapMove> search() const {
    auto key = [](const std::vector<int>& v) {
      std::uint64_t k = 0;
      for (int x : v) k = k * 16 + static_cast<std::uint64_t>(x);
      return k;
    };
    std::vector<int> start;
    for (int k = 1; k <= n; ++k) start.push_back(k);
    struct Seen {
      std::uint64_t from;
      SwapMove move;
    };
    std::unordered_map<std::uint64_t, Seen> seen{{key(start), {0, {0, 0}}}};
    std::unordered_map<std::uint64_t, std::vector<int>> states{{key(start), start}};
    std::deque<std::vector<int>> q{start};
    while (!q.empty()) {
      std::vector<int> v = q.front();
      q.pop_front();
      if (solved(v)) {
        std::vector<SwapMove> path;
        for (std::uint64_t k = key(v); seen.at(k).move.a; k = seen.at(k).from) path.insert(path.begin(), seen.at(k).move);
        return path;
      }
      for (const SwapMove& m : moves(v)) {
        std::vector<int> w = v;
        std::swap(w[static_cast<std::size_t>(m.a - 1)], w[static_cast<std::size_t>(m.b - 1)]);
        if (seen.emplace(key(w), Seen{key(v), m}).second) q.push_back(w);
      }
    }
    return {};
  }
};

class SwapScenePlay : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    register_swap_all_in_one_components();
    register_old_swap_all_in_one_components();
    set_content_root(er::test::content_dir());
    h.set_dt(1.0f / 30.0f);
  }
  static std::string scene_file(const std::string& name) {
    return er::test::content_dir() + "/scenes/" + name + ".json";
  }
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

  // Title page, Play, the room's hotspot: the board's view is open.
  Swap_Board* open_scene(const std::string& name) {
    if (!h.load(scene_file(name))) return nullptr;
    h.step(2);
    hub = h.world().find_path("Canvas")->get_component<Global>();
    tap("Canvas/Title/Play_Page/Play");
    tap("Canvas/Bg1/zoom1");
    if (!shown(view(1))) return nullptr;
    h.step(2);
    GameObject* b = obj(kBoard);
    return b ? b->get_component<Swap_Board>() : nullptr;
  }

  SwapBoardModel model(const Swap_Board& b) {
    SwapBoardModel m;
    m.n = b.total_objects;
    m.empty = b.how_many_empty;
    m.hole = b.mclip2;
    m.answer = b.answer_arr;
    for (int k = 1; k <= m.n; ++k) {
      const Property* p = b.piece(k)->get_component<Property>();
      m.ids.push_back(p->id);
      m.pro.push_back(p->pro);
    }
    if (const auto* listed = dynamic_cast<const Old_Swap_All_in_One*>(&b)) {
      m.empty_counts = false;
      m.tested = b.check_value_only ? b.check_value_only : m.n - m.empty;
      const auto lists = listed->main_arr;
      m.joined = [lists](int from, int to) {
        const auto& l = lists.at(static_cast<std::size_t>(from));
        return std::find(l.begin(), l.end(), to) != l.end();
      };
    } else {
      const auto& graph = dynamic_cast<const Swap_All_in_One&>(b).graph();
      m.tested = b.check_value_only ? b.check_value_only : m.n;
      m.joined = [&graph](int from, int to) { return graph.IsPathAvailable(from, to); };
    }
    return m;
  }

  // Taps whatever stands on slot s (the start place of b<s>).
  void tap_slot(int s) {
    GameObject* b = obj(kBoard);
    const Vec3 p = b->transform_point(b->find_child(piece_name(s))->get_component<Property>()->position);
    const Vec3 sc = Camera::main()->world_to_screen(p);
    h.world().service<Input>().tap({sc.x, sc.y});
    h.step(2);
  }

  // Plays the moves by taps, each to its check. `mid_move` runs once, in the
  // middle of the first move.
  void play(Swap_Board& b, const std::vector<SwapMove>& moves, const std::function<void()>& mid_move = {}) {
    std::vector<int> vals;
    for (int k = 1; k <= b.total_objects; ++k) vals.push_back(k);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      ASSERT_FALSE(log::contains("sucesss")) << "solved before move " << i;
      const SwapMove& m = moves[i];
      tap_slot(vals[static_cast<std::size_t>(m.a - 1)]);
      if (b.how_many_empty != 1) tap_slot(vals[static_cast<std::size_t>(m.b - 1)]);
      ASSERT_FALSE(b.move) << "move " << i << " refused";
      if (i == 0 && mid_move) mid_move();
      h.run_seconds(b._moveDuration + 0.15f);
      std::swap(vals[static_cast<std::size_t>(m.a - 1)], vals[static_cast<std::size_t>(m.b - 1)]);
      for (int k = 1; k <= b.total_objects; ++k)
        ASSERT_EQ(b.piece(k)->get_component<Property>()->val, vals[static_cast<std::size_t>(k - 1)]) << "b" << k;
    }
  }

  // Solves the scene's board by taps in its own default mode, and sees the
  // success steps and the hand-over to the room.
  void solve_scene(const std::string& name, const std::function<void()>& mid_move = {}) {
    SCOPED_TRACE(name);
    Swap_Board* b = open_scene(name);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->broken());
    const std::vector<SwapMove> moves = model(*b).search();
    ASSERT_FALSE(moves.empty()) << "no solution";
    play(*b, moves, mid_move);
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    auto rec = read_record(hub->game_name);
    ASSERT_TRUE(rec.has_value());
    EXPECT_TRUE(rec->code_arr[1]);
    h.run_seconds(0.4f);
    EXPECT_FALSE(shown(view(1)));
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(shown("Canvas/Bg1/zoom1/object"));
    h.run_seconds(3.5f);
    EXPECT_TRUE(shown("Canvas/AndroidComplete"));
    EXPECT_TRUE(quiet_log());
  }
};

}  // namespace er::test
