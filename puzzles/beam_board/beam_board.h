#pragma once
// The mirror beam board: cells "b1".."bN" in rows of `row_cont`, the shown
// ones mirror tiles, the hidden ones empty. A beam enters at
// `line_start_pos` moving right; each tile it reaches for the first time
// sends it on by the tile's angle (0 right, 90 up, 180 left, 270 down). A tap
// turns a tile a quarter turn and the beam is walked and drawn again at once,
// on the line of the child "start". The board is solved when the beam
// reaches `chk_count` tiles and leaves from tile `final_position` turned to
// `final_rotation`, or reaches more tiles than that.
#include <array>
#include <string>
#include <vector>

#include "platform/draw/effects.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct BeamBoardData {
  std::string name;
  PuzzleClue clue;
  int total_objects = 49;
  int row_cont = 7;
  // The scene may set total_objects and row_cont.
  bool size_from_scene = true;
};

// Faults of a record (its size); empty when sound.
std::vector<std::string> beam_board_faults(const BeamBoardData& d);

// The copies' records.
const std::vector<BeamBoardData>& beam_board_copies();

class laser_light_puzzle : public Puzzle {
  ER_COMPONENT(laser_light_puzzle, Puzzle)
 public:
  // position_arr has 100 entries, entry 0 unused.
  static constexpr int kMaxCells = 99;

  explicit laser_light_puzzle(const BeamBoardData& d);

  int rot_angle = 90;
  int total_objects;
  int row_cont;
  // The cells the beam reaches, in order, from entry 1; the first 0 ends the list.
  std::array<int, kMaxCells + 1> position_arr{};
  int current_rotation = 0;
  // World coordinates of the exit points beyond the board's edges.
  float top_posY = 0;
  float bot_posY = 0;
  float left_posX = 0;
  float right_posX = 0;
  int line_start_pos = 1;
  int chk_count = 0;
  int final_rotation = 0;
  int final_position = 0;

  static void describe(Describe<laser_light_puzzle>& d);

  // The beam walk, its drawing, then the win test.
  void line_fun();
  void check_fun() override;

  // Cell n (1..total_objects), or nullptr.
  GameObject* cell(int n) const;
  // Tiles the current beam reaches.
  int reached() const;
  // The beam's line (on "start"), or nullptr.
  LineRenderer* beam_line() const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  struct CellStart {
    Vec3 position, scale, rotation;
    int sort_order = 0;
  };
  bool is_tile(const GameObject* c) const;
  Property* prop(int n) const;
  void walk();
  void draw();

  const BeamBoardData& rec_;
  bool ready_ = false;
  NumberedCells cells_;
  std::vector<CellStart> starts_;  // 1..total_objects
  Ref<GameObject> start_;
};

// The beam's line look: cycles the line's texture frames and pulses its
// opacity between 0.8 and 1.
class laser_light_Line : public Component {
  ER_COMPONENT(laser_light_Line, Component)
 public:
  Ref<LineRenderer> lineRenderer;
  bool fix_line = false;
  std::vector<std::string> textures;
  std::vector<std::string> fix_textures;
  float fps = 30;
  float fpsCounter = 0;
  int animationStep = 0;
  float alpha = 0.8f;
  bool increasing = true;

  static void describe(Describe<laser_light_Line>& d);

  void awake() override;
  void update() override;
  void AnimateTexture();
  void UpdateAlpha();
};

// Registers the copies and the line look; safe to call more than once.
void register_beam_board_components();

}  // namespace er
