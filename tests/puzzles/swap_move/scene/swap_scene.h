/*
 * Turns a board record into level JSON and gives the tests a fixture that loads it, opens its view
 * and plays it through simulated taps. The free helpers build plain JSON values; board_json joins
 * them into one object whose component type is the record's own name. SwapScene registers the
 * board components first, so open_board can load that object and hand back the live component.
 * From then on a solver move goes through play, which taps buttons or slots and runs the clock
 * long enough for the next move to be accepted.
 */
#pragma once
// Swap boards in a level: a board object built from a record, with its
// pieces on a grid, its buttons, a "view" object and the variant's extras,
// and moves played on it by taps.
#include <string>

#include "level/hub/property.h"
#include "puzzles/swap_move/swap_move.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/swap_move/plans.h"
#include "tests/support/swap_solutions.h"

namespace er::test {

using swap_move::BoardData;
using swap_move::Variant;
using swap_move::search::Move;
using swap_move::search::numbered;

// Local place of slot s (piece b<s> at start): five columns, 150 apart.
inline Vec3 grid_place(int s) {
  // Slots count from 1 and fill row by row: slot 7 gives i = 6, so column 1, row 1, and the place
  // (-150, 0).
  const int i = s - 1;
  return {-300.0f + 150.0f * static_cast<float>(i % 5), 150.0f - 150.0f * static_cast<float>(i / 5), 0};
}

inline Json sprite(float size, int order = 1, bool shown = true) {
  return {{"type", "SpriteRenderer"}, {"size", {size, size}}, {"sorting_order", order}, {"enabled", shown}};
}

inline Json at(Vec3 p) { return Json::array({p.x, p.y, p.z}); }

inline Json button(const std::string& name, Vec3 p, bool with_property = false) {
  Json b = {{"name", name}, {"position", at(p)}, {"components", {sprite(80, 2), {{"type", "BoxCollider2D"}}}}};
  if (with_property) b["components"].push_back({{"type", "Property"}});
  return b;
}

inline Json board_json(const BoardData& d, bool empty_mode, bool skip = true) {
  Json children = Json::array();
  for (int i = 1; i <= d.total_objects; ++i) {
    Json p = {{"name", "b" + std::to_string(i)}, {"position", at(grid_place(i))}};
    // The lever board's scene hides b1..b8.
    const bool shown = !(d.variant == Variant::Levers && i <= 8);
    p["components"] = Json::array({sprite(100, 1, shown)});
    if (d.variant == Variant::HandRot) p["rotation"] = {0, 0, 30 * i};
    if (d.variant == Variant::Glow) p["children"] = Json::array({{{"name", "glow"}, {"active", false}}});
    if (d.variant == Variant::HandRot) p["children"] = Json::array({{{"name", "glow1"}, {"active", false}}});
    children.push_back(p);
  }
  // At least btn1 is built even when the record counts no buttons, since the lever and wheel moves
  // in play and the tests tap it. The lever board gets btn1 alone.
  for (int k = 1; k <= std::max(d.total_buttons, 1); ++k)
    if (d.variant != Variant::Levers || k == 1)
      children.push_back(button("btn" + std::to_string(k), {500, 250.0f - 120.0f * static_cast<float>(k), 0},
                                d.variant == Variant::Levers));
  children.push_back(button("view", {500, -300, 0}));
  if (d.variant == Variant::HandRot) {
    Json marks = Json::array();
    for (int n = 1; n <= d.total_objects; ++n) marks.push_back({{"name", std::to_string(n)}, {"active", false}});
    children.push_back({{"name", "glow"}, {"children", marks}});
  }
  if (d.variant == Variant::Levers) {
    Json levers = Json::array();
    for (int n = 1; n <= 8; ++n) {
      Json lever = button("a" + std::to_string(n), {-350.0f + 100.0f * static_cast<float>(n - 1), 280, 0}, true);
      // Negative start angles read back as 330 and 305 from local_euler_angles, the values the
      // tests compare with.
      lever["children"] =
          Json::array({{{"name", "l"}, {"rotation", {0, 0, -30}}}, {{"name", "r"}, {"rotation", {0, 0, -55}}}});
      levers.push_back(lever);
    }
    children.push_back({{"name", "bg"}, {"children", levers}});
  }
  if (d.variant == Variant::Wheel) {
    children.push_back({{"name", "h1"}});
    // Each name puts the smaller slot first, and the object stands midway between the two: m14
    // lies at (-75, 150), between (-300, 150) and (150, 150).
    for (auto [a, b] : {std::pair{1, 4}, {2, 7}, {3, 6}, {5, 8}, {1, 6}, {2, 5}, {3, 8}, {4, 7}})
      children.push_back(
          {{"name", "m" + std::to_string(a) + std::to_string(b)}, {"position", at((grid_place(a) + grid_place(b)) * 0.5f)}});
  }
  return {{"name", "board"},
          {"components", {{{"type", d.name}, {"empty_object", empty_mode}, {"Skip", skip}}}},
          {"children", children}};
}

class SwapScene : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_swap_move_components();
    h.set_dt(1.0f / 30.0f);
  }
  // Opens a level with this board in view 1, its clue seen, and the view open.
  Swap_Move* open_board(const char* name, bool empty_mode, bool clue_seen = true) {
    // Returns null for an unknown name or a level that fails to load. The clue flag is set after
    // loading but before the view opens.
    const BoardData* d = swap_move::find_level(name);
    if (!d || !load_level(board_json(*d, empty_mode))) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return board();
  }
  Swap_Move* board(int k = 1) const {
    GameObject* o = find("Canvas/zoom_container/zoom" + std::to_string(k) + "/board");
    return o ? o->get_component<Swap_Move>() : nullptr;
  }
  // The number is the piece's name, which stays with it as it moves; the slot it stands on is
  // prop(i)->val.
  GameObject* piece(int i, int k = 1) const { return find(path(k) + "/b" + std::to_string(i)); }
  Property* prop(int i, int k = 1) const { return piece(i, k)->get_component<Property>(); }
  static std::string path(int k) { return "Canvas/zoom_container/zoom" + std::to_string(k) + "/board"; }
  int order(int i) const { return piece(i)->get_component<SpriteRenderer>()->sorting_order; }

  // Taps whatever stands on slot s (the start place of b<s>).
  void tap_slot(int s, int k = 1) {
    // The position in prop(s) is the recorded start place, not where b<s> is now, so the tap hits
    // slot s whatever piece has moved there. After slots 1 and 6 swap, tap_slot(1) touches b6.
    GameObject* b = find(path(k));
    const Vec3 w = b->transform_point(prop(s, k)->position);
    const Vec3 sc = Camera::main()->world_to_screen(w);
    h.world().service<Input>().tap({sc.x, sc.y});
    h.step(2);
  }

  // Plays one move by taps and waits until input is back.
  void play(const Move& m, int k = 1) {
    switch (m.kind) {
      case Move::Loop:
        // The walk must end before the next press, because taps are dropped while one runs. A move
        // {Loop, 1, 3} presses btn1 three times.
        for (int i = 0; i < m.b; ++i) {
          tap(path(k) + "/btn" + std::to_string(m.a));
          run(0.55f);
        }
        break;
      case Move::Swap:
        // Order matters in empty-piece mode: m.a must hold a real piece, as selecting an empty one
        // first counts as a wrong tap.
        tap_slot(m.a, k);
        tap_slot(m.b, k);
        // On the waypoint board input returns after about 0.3 s while the pieces still travel, so
        // the longer wait lets them reach their slots before positions are compared.
        run(board(k)->own_class_desc().name == "swap_path_move" ? 0.65f : 0.35f);
        break;
      case Move::Lever:
        tap(path(k) + "/bg/a" + std::to_string(m.a));
        // Long enough for both the lever's exchange and the conveyor run that follows it.
        run(0.85f);
        break;
      case Move::Wheel:
        tap(path(k) + "/btn1");
        run(0.25f);
        break;
    }
  }
};

}  // namespace er::test
