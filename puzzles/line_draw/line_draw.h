#pragma once
// The one-stroke line drawing: nodes "b1".. (vertex j is node bj) joined by
// the edges of a `rows` x `columns` grid, edited by the scene's
// `PathsToAdd` and `PathsToRemove` ("a,b" each). A press on a node starts
// the stroke there; moving onto a node that an undrawn edge joins to the
// current one draws that edge; the release solves the board when every edge
// is drawn, and clears the drawing otherwise. Each node's Line_Control hands
// its pointer events to the board on its parent and plays the flip-book of
// the node's line.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/draw/effects.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

struct LineDrawData {
  std::string name;
  PuzzleClue clue;
};

// The copies' records.
const std::vector<LineDrawData>& line_draw_copies();

class Line_Puzzle : public Puzzle {
  ER_COMPONENT(Line_Puzzle, Puzzle)
 public:
  using Edge = std::array<int, 2>;
  // Nodes looked for, and the grid's size cap.
  static constexpr int kMaxNodes = 100;
  static constexpr int kMaxVertices = 1000;

  explicit Line_Puzzle(const LineDrawData& d);

  int rows = 3;
  int columns = 3;
  std::map<int, std::vector<int>> connections;
  std::vector<Edge> paths;
  // Edges drawn in the current stroke, as (from, to), in drawing order.
  std::vector<Edge> usedPaths;
  int total_object = 0;
  std::vector<std::string> PathsToAdd;
  std::vector<std::string> PathsToRemove;

  // The stroke, shared by every board of the class: the current node, the
  // line of the node pressed last, and whether a press has been taken.
  struct Stroke {
    Ref<GameObject> current_mc;
    Ref<LineRenderer> line;
    bool connect_click = false;
  };
  Stroke& stroke() const;

  static void describe(Describe<Line_Puzzle>& d);

  void GenerateConnections();
  void GeneratePaths();
  void AddPath(int start, int end);
  void RemovePath(int start, int end);
  bool PathExists(int start, int end) const;
  // Whether the edge may be drawn now; when it may, it is recorded as drawn.
  bool IsPathAvailable(int start, int end);

  void mouse_down(GameObject& node);
  void mouse_enter(GameObject& node);
  void mouse_drag();
  void mouse_up() { check_fun(); }
  void check_fun() override;
  void reset_fun();

  // Node bj (1..total_object), or nullptr.
  GameObject* node(int j) const;
  // Whether the object is a node of this board.
  bool owns(const GameObject* o) const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override {}
  void reset_board() override { reset_fun(); }
  void on_kept_hide() override;

 private:
  void edit_paths(const std::vector<std::string>& entries, bool add);

  std::vector<Ref<GameObject>> nodes_;  // 1..total_object
};

// On every node: its pointer events go to the board on its parent; its
// line shows `textures` in turn, `fps` frames a second.
class Line_Control : public Component {
  ER_COMPONENT(Line_Control, Component)
 public:
  Ref<LineRenderer> lineRenderer;
  std::vector<std::string> textures;
  int animationStep = 0;
  float fps = 30;
  float fpsCounter = 0;

  static void describe(Describe<Line_Control>& d);

  void awake() override;
  void update() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_enter(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;

 private:
  Line_Puzzle* board() const;
};

// Registers the board and the node component; safe to call more than once.
void register_line_draw_components();

}  // namespace er
