#pragma once
// Configurable swap boards in a level: a board object with its pieces on a
// grid and its scene fields, the hub's trail template, and taps on slots.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/old_swap_all_in_one/old_swap_all_in_one.h"
#include "puzzles/swap_all_in_one/swap_board.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {

// "b3" (built by appending: the literal-plus-string form trips a false
// overlap warning of GCC 12 in optimised builds).
inline std::string piece_name(int i) {
  std::string s = "b";
  s += std::to_string(i);
  return s;
}

// Local place of slot s (piece b<s> at start) on a grid of `columns`, 150 apart.
inline Vec3 slot_place(int s, int columns) {
  const int i = s - 1;
  return {-300.0f + 150.0f * static_cast<float>(i % columns), 200.0f - 150.0f * static_cast<float>(i / columns), 0};
}

// What a test piece carries beyond its sprite.
struct PieceSpec {
  std::string id;       // a Property with this id (empty: no Property in the scene)
  bool glow = true;     // a "glow" child, hidden
  bool shine = false;   // a "shine" child with a sprite
};

// A board of `n` pieces in rows of `columns` with the component's fields.
inline Json swap_board_json(const std::string& type, int n, int columns, Json fields,
                            const std::vector<PieceSpec>& specs = {}) {
  Json children = Json::array();
  for (int i = 1; i <= n; ++i) {
    const Vec3 p = slot_place(i, columns);
    const PieceSpec spec = i <= static_cast<int>(specs.size()) ? specs[static_cast<std::size_t>(i - 1)] : PieceSpec{};
    Json piece = {{"name", piece_name(i)},
                  {"position", {p.x, p.y, p.z}},
                  {"components", {{{"type", "SpriteRenderer"}, {"size", {100, 100}}, {"sorting_order", 1}}}}};
    if (!spec.id.empty()) piece["components"].push_back({{"type", "Property"}, {"id", spec.id}});
    Json kids = Json::array();
    if (spec.glow) kids.push_back({{"name", "glow"}, {"active", false}});
    if (spec.shine)
      kids.push_back({{"name", "shine"}, {"components", {{{"type", "SpriteRenderer"}, {"size", {100, 100}}}}}});
    if (!kids.empty()) piece["children"] = kids;
    children.push_back(piece);
  }
  children.push_back({{"name", "view"},
                      {"position", {500, -250, 0}},
                      {"components", {{{"type", "SpriteRenderer"}, {"size", {80, 80}}}, {{"type", "BoxCollider2D"}}}}});
  fields["type"] = type;
  return {{"name", "board"}, {"components", Json::array({fields})}, {"children", children}};
}

class SwapBoardScene : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_swap_all_in_one_components();
    register_old_swap_all_in_one_components();
    h.set_dt(1.0f / 30.0f);
  }

  // The level with the board in view 1 and the hub's trail template.
  Swap_Board* load_board(const Json& board) {
    Json doc = level_doc({board});
    Json& canvas = doc["objects"][1];
    canvas["children"].push_back(
        {{"name", "trail"}, {"active", false}, {"components", {{{"type", "SpriteRenderer"}, {"size", {10, 10}}}}}});
    canvas["components"][0]["Prefab_Move_effect"] = "Canvas/trail";
    if (!load_doc(doc)) return nullptr;
    return this->board();
  }
  // Loads the board, sets the view's clue and opens the view.
  Swap_Board* open_board(const Json& board, bool clue_seen = true) {
    if (!load_board(board)) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return this->board();
  }
  Swap_Board* board() const {
    GameObject* o = find(board_path());
    return o ? o->get_component<Swap_Board>() : nullptr;
  }
  static std::string board_path() { return "Canvas/zoom_container/zoom1/board"; }
  GameObject* piece(int i) const { return find(board_path() + "/" + piece_name(i)); }
  Property* prop(int i) const { return piece(i)->get_component<Property>(); }
  int order(int i) const { return piece(i)->get_component<SpriteRenderer>()->sorting_order; }
  bool glowing(int i) const {
    GameObject* g = piece(i)->find_child("glow");
    return g && g->active_self();
  }
  std::vector<int> vals(int n) const {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(prop(i)->val);
    return v;
  }

  // Taps whatever stands on slot s (the start place of b<s>).
  void tap_slot(int s) {
    GameObject* b = find(board_path());
    const Vec3 sc = Camera::main()->world_to_screen(b->transform_point(prop(s)->position));
    h.world().service<Input>().tap({sc.x, sc.y});
    h.step(2);
  }
  void tap_view() { tap(board_path() + "/view"); }

  // Every piece back on its recorded start.
  void expect_start_layout(int n) {
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(piece_name(i));
      EXPECT_EQ(prop(i)->val, i);
      EXPECT_EQ(piece(i)->local_position(), prop(i)->position);
      EXPECT_EQ(piece(i)->local_scale(), prop(i)->scale);
      EXPECT_NEAR(piece(i)->local_euler_angles().z, prop(i)->rotation.z, 1e-3f);
      EXPECT_EQ(order(i), prop(i)->sort_order);
      EXPECT_FALSE(tweens().is_tweening(piece(i)));
      EXPECT_FALSE(glowing(i));
    }
  }
};

}  // namespace er::test
