#pragma once
// Swap boards solved on a headless world by their stored moves, each tapped
// on the board as a player would.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "puzzles/swap_move/swap_move.h"
#include "tests/support/level_play.h"
#include "tests/support/swap_solutions.h"

namespace er::test {

class BoardPlay : public LevelPlay {
 public:
  using Move = swap_move::search::Move;
  using LevelPlay::LevelPlay;

  // The stored moves that solve the board from its start in its mode (empty
  // when there are none or the board is missing).
  std::vector<Move> solution(const std::string& board_path) {
    GameObject* o = obj(board_path);
    auto* b = o ? o->get_component<Swap_Move>() : nullptr;
    if (!b) return {};
    return swap_move::search::stored_moves(b->type_name(), b->empty_object);
  }
  // Taps whatever stands on slot s (the start place of b<s>).
  void tap_slot(const std::string& board_path, int s) {
    GameObject* b = obj(board_path);
    GameObject* slot = b ? b->find_child("b" + std::to_string(s)) : nullptr;
    auto* p = slot ? slot->get_component<Property>() : nullptr;
    ASSERT_NE(p, nullptr) << board_path << " slot " << s;
    const Vec3 sc = Camera::main()->world_to_screen(b->transform_point(p->position));
    h.world().service<Input>().tap({sc.x, sc.y});
    h.step(2);
  }
  // Plays one move by taps and waits until the board takes taps again.
  void play_move(const std::string& board_path, const Move& m) {
    switch (m.kind) {
      case Move::Loop:
        for (int i = 0; i < m.b; ++i) {
          tap_now(board_path + "/btn" + std::to_string(m.a));
          h.run_seconds(0.55f);
        }
        break;
      case Move::Swap: {
        tap_slot(board_path, m.a);
        tap_slot(board_path, m.b);
        GameObject* b = obj(board_path);
        const bool path_move = b && b->get_component<swap_path_move>();
        h.run_seconds(path_move ? 0.65f : 0.35f);
        break;
      }
      case Move::Lever:
        tap_now(board_path + "/bg/a" + std::to_string(m.a));
        h.run_seconds(0.85f);
        break;
      case Move::Wheel:
        tap_now(board_path + "/btn1");
        h.run_seconds(0.25f);
        break;
    }
  }
  // Solves the board by taps; the hand-over is then 0.3 s away.
  void solve_by_taps(const std::string& board_path) {
    const std::vector<Move> moves = solution(board_path);
    ASSERT_FALSE(moves.empty()) << "no solution for " << board_path;
    const std::size_t solves = log::count("sucesss");
    for (std::size_t i = 0; i < moves.size(); ++i) {
      ASSERT_EQ(log::count("sucesss"), solves) << "solved before move " << i;
      play_move(board_path, moves[i]);
    }
  }
};

}  // namespace er::test
