/*
 * Runs a puzzle in which every edge of a graph must be drawn once in a single stroke. setup()
 * builds the edges from a grid, applies the scene's additions and removals, and collects the nodes
 * "b1", "b2" and so on. A Line_Control on each node passes pointer events to the Line_Puzzle on
 * its parent: down starts the stroke, drag moves its loose end, entering another node uses up an
 * edge, and up checks the result. The stroke is shared class-wide, so each handler first makes
 * sure that the current node belongs to its own board.
 */
#include "puzzles/line_draw/line_draw.h"

#include <algorithm>
#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/flip_book.h"
#include "puzzles/common/pieces.h"
#include "platform/motion/pointer_events.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kWidth = 0.2f;
constexpr float kFront = -10.0f;
constexpr float kBehind = 100.0f;

LineDrawData board_record() {
  LineDrawData d;
  d.name = "Line_Puzzle";
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions = "";
  return d;
}

Vec3 flat(Vec3 p, float z) { return {p.x, p.y, z}; }

// Edges have no direction: 1 -> 2 and 2 -> 1 are the same edge. Every lookup in paths and
// usedPaths goes through this test.
bool same_edge(const Line_Puzzle::Edge& e, int a, int b) { return (e[0] == a && e[1] == b) || (e[0] == b && e[1] == a); }

LineRenderer* line_of(GameObject* o) { return o ? o->get_component<LineRenderer>() : nullptr; }

void show_circle(GameObject& node, bool on) {
  if (GameObject* c = node.find_child("circle")) c->set_active(on);
}

// Gives 0 for an object without a Property. Nodes are numbered from 1, so 0 is never a node's
// number.
int node_val(const GameObject& o) {
  const Property* p = o.get_component<Property>();
  return p ? p->val : 0;
}

}  // namespace

const std::vector<LineDrawData>& line_draw_copies() {
  static const std::vector<LineDrawData> t = {board_record()};
  return t;
}

// Node events come whatever the input gates say; the tap poll only skips.
// The skip shows at once and solves 0.1 s after it is paid; a solve closes
// the view 0.5 s later without a sound.
Line_Puzzle::Line_Puzzle(const LineDrawData& d) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.gate_log_conditions = true;
  rules_.skip_offer = PuzzleRules::SkipOffer::AtOnce;
  rules_.low_coin_arg = "Coin";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.5f;
  rules_.door_sound = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
}

void Line_Puzzle::describe(Describe<Line_Puzzle>& d) {
  d.field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("self_puzzle", &Puzzle::self_puzzle)
      .field("need_conditions", &Puzzle::need_conditions)
      .field("rows", &Line_Puzzle::rows)
      .field("columns", &Line_Puzzle::columns)
      .field("PathsToAdd", &Line_Puzzle::PathsToAdd)
      .field("PathsToRemove", &Line_Puzzle::PathsToRemove);
}

Line_Puzzle::Stroke& Line_Puzzle::stroke() const { return class_wide<Stroke>(*this); }

GameObject* Line_Puzzle::node(int j) const {
  return j >= 1 && j < static_cast<int>(nodes_.size()) ? nodes_[static_cast<std::size_t>(j)].get() : nullptr;
}

// The number alone isn't enough, since a node of another board can carry the same one; the object
// stored under that number must be this very object.
bool Line_Puzzle::owns(const GameObject* o) const {
  if (!o) return false;
  const int j = node_val(*o);
  return j >= 1 && node(j) == o;
}

bool Line_Puzzle::takes(const GameObject& hit) const { return hit.name() == "skip"; }

// ------------------------------------------------------------ the graph

void Line_Puzzle::GenerateConnections() {
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const int n = c + r * columns;
      std::vector<int> next;
      if (r > 0) next.push_back(n - columns);
      if (c < columns) next.push_back(n + 1);
      if (r < rows - 1) next.push_back(n + columns);
      if (c > 1) next.push_back(n - 1);
      connections[n] = std::move(next);
    }
}

void Line_Puzzle::GeneratePaths() {
  // Vertices run in ascending order, so an edge to a smaller vertex was
  // met from that vertex already.
  for (const auto& [n, next] : connections)
    for (int m : next)
      if (m > n) paths.push_back({n, m});
}

bool Line_Puzzle::PathExists(int start, int end) const {
  return std::any_of(paths.begin(), paths.end(), [&](const Edge& e) { return same_edge(e, start, end); });
}

// Refusing a duplicate matters for solving: check_fun() compares counts, and an edge listed twice
// could be drawn only once, so the counts would never meet.
void Line_Puzzle::AddPath(int start, int end) {
  if (PathExists(start, end)) {
    log_warning("Path already exists!");
    return;
  }
  paths.push_back({start, end});
  log_info("Added path: " + std::to_string(start) + " -> " + std::to_string(end));
}

void Line_Puzzle::RemovePath(int start, int end) {
  auto it = std::find_if(paths.begin(), paths.end(), [&](const Edge& e) { return same_edge(e, start, end); });
  if (it == paths.end()) {
    log_warning("Path not found!");
    return;
  }
  paths.erase(it);
  log_info("Removed path: " + std::to_string(start) + " -> " + std::to_string(end));
}

// More than a question: a true answer also marks the edge as used. A second call for the same
// edge, in either direction, gives false until reset_fun() clears the list.
bool Line_Puzzle::IsPathAvailable(int start, int end) {
  if (std::any_of(usedPaths.begin(), usedPaths.end(), [&](const Edge& e) { return same_edge(e, start, end); }))
    return false;
  if (!PathExists(start, end)) return false;
  usedPaths.push_back({start, end});
  return true;
}

// Entries of two parts at "," edit the edges; any other entry is skipped.
// Two parts that are not whole numbers are skipped with a warning.
void Line_Puzzle::edit_paths(const std::vector<std::string>& entries, bool add) {
  for (const std::string& e : entries) {
    if (std::count(e.begin(), e.end(), ',') != 1) continue;
    const auto ab = parse_int_list(e);
    if (!ab || ab->size() != 2) {
      log_warning(type_name() + ": path \"" + e + "\" is not two whole numbers");
      continue;
    }
    if (add)
      AddPath((*ab)[0], (*ab)[1]);
    else
      RemovePath((*ab)[0], (*ab)[1]);
  }
}

void Line_Puzzle::setup() {
  const std::string me = type_name() + ": ";
  // The product is taken as long long so that large scene values can't overflow int before the
  // comparison. A grid that is too large gets no edges of its own, but PathsToAdd still applies.
  if (rows > 0 && columns > 0 && static_cast<long long>(rows) * columns > kMaxVertices) {
    log_error(me + std::to_string(rows) + " x " + std::to_string(columns) + " grid too large (at most " +
              std::to_string(kMaxVertices) + " vertices); no grid edges");
  } else {
    GenerateConnections();
    GeneratePaths();
  }
  for (const auto& [n, next] : connections) {
    std::string line = std::to_string(n) + " has connections to: ";
    for (std::size_t i = 0; i < next.size(); ++i) line += (i ? ", " : "") + std::to_string(next[i]);
    log_info(line);
  }
  for (const Edge& e : paths) log_info(std::to_string(e[0]) + " -> " + std::to_string(e[1]));
  // Entry 0 is an empty place holder, so node j stands at index j.
  nodes_.assign(1, Ref<GameObject>{});
  for (int j = 1; j <= kMaxNodes; ++j) {
    GameObject* o = board_root().find_child(numbered("b", j));
    // Nodes must be numbered without a gap: with b1..b4 and b6 present, the search ends at b5 and
    // b6 is never part of the board.
    if (!o) break;
    nodes_.push_back(o);
    number_piece(*o, j);
  }
  total_object = static_cast<int>(nodes_.size()) - 1;
  // Additions come before removals, so an edge named in both lists ends up absent.
  edit_paths(PathsToAdd, true);
  edit_paths(PathsToRemove, false);
  // Gives each node's line its two starting points; mouse_drag() does nothing on a line without
  // points.
  reset_fun();
}

// ------------------------------------------------------------ the stroke

// A solved board takes no more strokes.
void Line_Puzzle::mouse_down(GameObject& n) {
  if (solved() || !owns(&n)) return;
  Stroke& s = stroke();
  s.current_mc = &n;
  s.connect_click = true;
  s.line = line_of(&n);
  log_info("comeee..down.." + board_root().name());
  log_info("comeee...enter.." + n.name());
  show_circle(n, true);
}

// Moves only the last point of the current node's line, the loose end, to the pointer. The points
// before it are the part already drawn.
void Line_Puzzle::mouse_drag() {
  Stroke& s = stroke();
  GameObject* a = s.current_mc.get();
  if (!s.connect_click || !owns(a) || solved()) return;
  LineRenderer* l = line_of(a);
  if (!l || l->position_count() == 0) return;
  l->set_position(l->position_count() - 1, flat(world().service<Input>().pointer_world_position(), kFront));
}

// Extends the stroke from the current node to b if an unused edge joins them. The line of the node
// being left is fixed at b, and b's own line then becomes the one that follows the pointer.
void Line_Puzzle::mouse_enter(GameObject& b) {
  Stroke& s = stroke();
  GameObject* a = s.current_mc.get();
  if (!a || a == &b || !owns(a) || !owns(&b) || solved()) return;
  if (!IsPathAvailable(node_val(*a), node_val(b))) return;
  if (!s.connect_click) return;
  const Vec3 at = b.position();
  if (LineRenderer* la = line_of(a); la && la->position_count() > 0)
    la->set_position(la->position_count() - 1, flat(at, kFront));
  show_circle(b, true);
  LineRenderer* lb = line_of(&b);
  if (!lb) {
    // A node without a line still becomes the current one, so the stroke goes on from it, only
    // without a visible segment.
    s.current_mc = &b;
    return;
  }
  lb->start_width = kWidth;
  lb->end_width = kWidth;
  auto append = [lb](Vec3 p) {
    lb->set_position_count(lb->position_count() + 1);
    lb->set_position(lb->position_count() - 1, p);
  };
  // A node passed before has a line that ends at the neighbour it led to. This point brings that
  // line back to the node at the far depth, and the next ones return it to the front for a new
  // segment.
  append(flat(at, kBehind));
  const int count = lb->position_count();
  const Vec3 last = lb->get_position(count - 1);
  const Vec3 before = count >= 2 ? lb->get_position(count - 2) : last;
  // The distance is only logged; it has no effect on the line.
  const float dist = std::hypot(last.x - before.x, last.y - before.y);
  log_info(std::to_string(count) + "Distance" + shortest_float_text(dist));
  append(flat(at, kFront));
  append(flat(at, kFront));
  s.current_mc = &b;
  // The last point is the new loose end. A fresh node goes from 2 points to 6 here, and
  // mouse_drag() then moves the sixth; a second visit brings it to 10.
  append(flat(at, kFront));
}

// The release: every edge drawn once solves the board (the clue gate
// willing); anything else clears the drawing.
void Line_Puzzle::check_fun() {
  if (solved()) return;
  log_info(std::to_string(paths.size()) + "..." + std::to_string(usedPaths.size()));
  // Equal counts are enough, because IsPathAvailable() admits only existing edges and each of them
  // once. On a plain 2 x 2 grid the fourth used edge completes the board.
  const bool complete = paths.size() == usedPaths.size();
  if (complete || skip_val) {
    finish_check(complete);
    // A solved board keeps its drawing and only lets go of the current node. If finish_check()
    // doesn't solve it, control falls through to the reset.
    if (solved()) {
      stroke().current_mc = nullptr;
      return;
    }
  }
  reset_fun();
}

// Returns the board to its undrawn state: circles hidden, each line collapsed to two points on its
// node, no used edges. The first point is the anchor and the second the loose end for the next
// stroke.
void Line_Puzzle::reset_fun() {
  stroke().current_mc = nullptr;
  for (int j = 1; j <= total_object; ++j) {
    GameObject* o = node(j);
    if (!o) continue;
    show_circle(*o, false);
    LineRenderer* l = line_of(o);
    if (!l) continue;
    l->start_width = kWidth;
    l->end_width = kWidth;
    const Vec3 at = flat(o->position(), kFront);
    l->set_positions({at, at});
  }
  usedPaths.clear();
}

// Kept while the room returned to an enclosing view: a stroke cut short by
// the hiding never gets its release, so it is cleared here.
void Line_Puzzle::on_kept_hide() {
  if (owns(stroke().current_mc.get())) reset_fun();
}

// ------------------------------------------------------------ the nodes

void Line_Control::describe(Describe<Line_Control>& d) {
  d.field("textures", &Line_Control::textures).field("fps", &Line_Control::fps);
}

// Keeps the node's line at hand for update(), which steps through the textures on it at the rate
// set by fps.
void Line_Control::awake() { lineRenderer = game_object().get_component<LineRenderer>(); }

void Line_Control::update() {
  if (flip_book_due(fpsCounter, fps, world().time().delta_time)) flip_book_next(animationStep, textures, lineRenderer.get());
}

// The board is looked up on the direct parent only; under any other parent the pointer events have
// no effect.
Line_Puzzle* Line_Control::board() const {
  GameObject* p = game_object().parent();
  return p ? p->get_component<Line_Puzzle>() : nullptr;
}

void Line_Control::on_pointer_down(const PointerEvent&) {
  if (Line_Puzzle* b = board()) b->mouse_down(game_object());
}

void Line_Control::on_pointer_drag(const PointerEvent&) {
  if (Line_Puzzle* b = board()) b->mouse_drag();
}

void Line_Control::on_pointer_enter(const PointerEvent&) {
  if (Line_Puzzle* b = board()) b->mouse_enter(game_object());
}

// Every release ends in the check, so lifting the pointer before the last edge clears the drawing.
void Line_Control::on_pointer_up(const PointerEvent&) {
  if (Line_Puzzle* b = board()) b->check_fun();
}

void register_line_draw_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(line_draw_copies(), copies_of<Line_Puzzle, LineDrawData>("Line_Puzzle"));
    // The node component has no copy records, so it is registered by itself with a factory.
    component_registry().add("Line_Control", Line_Control::class_desc(),
                             [] { return std::unique_ptr<Component>(new Line_Control()); });
  });
}

}  // namespace er
