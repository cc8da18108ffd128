#pragma once
// Walk boards in the small puzzle level: cells b1..bN on a grid, each with a
// hidden mark sprite and a "glow" child, and a ball; the kind and its scene
// fields are the test's. Taps on cells, and what the board shows.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/motion/tween.h"
#include "puzzles/path_walk/walk.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {

struct WalkBoard {
  std::string kind;
  int cells = 0;
  int per_row = 5;        // grid layout of the cells
  std::vector<int> blocks;  // cells whose scene Property carries the id "block"
  Json fields = Json::object();
};

inline Json walk_board_json(const WalkBoard& w) {
  Json kids = Json::array();
  auto place = [&w](int i) {
    return Json::array({-300 + 90 * ((i - 1) % w.per_row), 250 - 90 * ((i - 1) / w.per_row), 0});
  };
  for (int i = 1; i <= w.cells; ++i) {
    Json c = {{"name", numbered("b", i)},
              {"position", place(i)},
              {"components", {{{"type", "SpriteRenderer"}, {"size", {80, 80}}, {"sorting_order", 2}}}},
              {"children", {{{"name", "glow"}, {"active", false}}}}};
    for (int b : w.blocks)
      if (b == i) c["components"].push_back({{"type", "Property"}, {"id", "block"}});
    kids.push_back(c);
  }
  kids.push_back({{"name", "ball"},
                  {"position", {500, -250, 0}},
                  {"components", {{{"type", "SpriteRenderer"}, {"size", {40, 40}}, {"sorting_order", 5}}}}});
  Json comp = w.fields;
  comp["type"] = w.kind;
  comp["ball"] = "Canvas/zoom_container/zoom1/board/ball";
  return {{"name", "board"}, {"components", {comp}}, {"children", kids}};
}

class WalkScene : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 30.0f);
  }
  // Opens a level with the board in view 1, its clue seen or not, and the view open.
  Path_Walk* open_walk(const WalkBoard& w, bool clue_seen = true) {
    Json doc = level_doc({walk_board_json(w)});
    doc["objects"][1]["components"][1]["sounds"].push_back({{"name", "puzzle_btn_move"}, {"clip", "move"}});
    if (!load_doc(doc)) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return walk();
  }
  Path_Walk* walk() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Path_Walk>() : nullptr;
  }
  GameObject* cell(int i) const { return find(std::string(kBoard) + "/b" + std::to_string(i)); }
  GameObject* ball() const { return find(std::string(kBoard) + "/ball"); }
  bool marked(int i) const { return cell(i)->get_component<SpriteRenderer>()->enabled(); }
  bool glowing(int i) const { return cell(i)->find_child("glow")->active_self(); }
  std::vector<int> marks() const { return which([this](int i) { return marked(i); }); }
  std::vector<int> glows() const { return which([this](int i) { return glowing(i); }); }
  // The ball stands on cell i: its number and its place.
  bool ball_on(int i) const {
    return ball()->get_component<Property>()->val == i && ball()->local_position() == cell(i)->local_position();
  }
  void tap_cell(int i) { tap(cell(i)); }
  // Taps the cells in turn, each after the last one's check.
  void walk_path(const std::vector<int>& cells, float check) {
    for (int c : cells) {
      tap_cell(c);
      run(check + 0.05f);
    }
  }

  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

 private:
  template <class F>
  std::vector<int> which(F f) const {
    std::vector<int> out;
    for (int i = 1; cell(i); ++i)
      if (f(i)) out.push_back(i);
    return out;
  }
};

}  // namespace er::test
