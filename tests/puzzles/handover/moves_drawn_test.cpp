// Every board whose moves the tests keep, played by taps in its own view
// scene (and the live levels' boards in their level scenes), drawn offscreen
// before and after each move: wherever a piece of the view changed its look
// (a landed tile, a moved piece, a lit lamp, a new stretch of a beam), the
// pixels there change too. A move whose changed piece is drawn under
// something else, or not at all, fails with the copy, the move and the piece
// named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level/hub/property.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/effects.h"
#include "platform/draw/mesh.h"
#include "platform/draw/render.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "puzzles/beam_board/beam_board.h"
#include "puzzles/button_move/button_move.h"
#include "puzzles/clock_colour_wheels/clock_colour_wheels.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "puzzles/dial_locks/dial_locks.h"
#include "puzzles/drag_light/drag_light.h"
#include "puzzles/grid_rotator/grid_rotator.h"
#include "puzzles/grid_walk/grid_walk.h"
#include "puzzles/handle_wheel/handle_wheel.h"
#include "puzzles/light_locks/light_locks.h"
#include "puzzles/line_draw/line_draw.h"
#include "puzzles/memory_pairs/memory_pairs.h"
#include "puzzles/pattern_lock/pattern_lock.h"
#include "puzzles/peg_jump/peg_jump.h"
#include "puzzles/photo_swap/photo_swap.h"
#include "puzzles/register_all.h"
#include "puzzles/spot_difference/spot_difference.h"
#include "puzzles/stick_tiles/stick_tiles.h"
#include "puzzles/swap_move/swap_move.h"
#include "puzzles/tv_clue/tv_clue.h"
#include "puzzles/wave_match/wave_match.h"
#include "tests/puzzles/button_move/solve.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/align_fragments_drags.h"
#include "tests/support/arrow_tour.h"
#include "tests/support/beam_solutions.h"
#include "tests/support/board_play.h"
#include "tests/support/box_lifter_presses.h"
#include "tests/support/clock_wheel_presses.h"
#include "tests/support/colour_walk_steps.h"
#include "tests/support/colour_wheel_presses.h"
#include "tests/support/conveyor_presses.h"
#include "tests/support/crate_walks.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/dial_lock_solutions.h"
#include "tests/support/dice_rolls.h"
#include "tests/support/drag_light_cover.h"
#include "tests/support/edge_launcher_solutions.h"
#include "tests/support/frog_jump_taps.h"
#include "tests/support/garden_level_play.h"
#include "tests/support/garden_moves.h"
#include "tests/support/garden_play.h"
#include "tests/support/gated_path_presses.h"
#include "tests/support/graph_walk_path.h"
#include "tests/support/grid_rotator_turns.h"
#include "tests/support/grid_slide_search.h"
#include "tests/support/grid_walk_rules.h"
#include "tests/support/handle_wheel_presses.h"
#include "tests/support/knight_tour.h"
#include "tests/support/lamp_drum_presses.h"
#include "tests/support/letter_ring_moves.h"
#include "tests/support/lighthouse_play.h"
#include "tests/support/line_draw_stroke.h"
#include "tests/support/peg_jump_solutions.h"
#include "tests/support/piece_fit_drops.h"
#include "tests/support/ray_step_presses.h"
#include "tests/support/row_shifter_taps.h"
#include "tests/support/slide_light_routes.h"
#include "tests/support/slider_arrow_presses.h"
#include "tests/support/slot_cycle_presses.h"
#include "tests/support/stick_tiles_taps.h"
#include "tests/support/symbol_stages_pairs.h"
#include "tests/support/token_walk_stroke.h"
#include "tests/support/twin_walk_presses.h"
#include "tests/support/wave_match_knobs.h"

namespace er::test {
namespace {

// The pictures' width: the 1280 x 640 frame drawn at half size, enough to
// see every piece for a quarter of the drawing (the sanitizer build's time).
constexpr int kWidth = 640;

// One drawn thing of the view as it looks: what it draws and where, in
// picture pixels (rows from the top).
struct Look {
  std::string what;  // picture, text, turn...: equal looks with near tints and boxes draw the same
  Color tint;
  std::string path;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", std::abs(v) < 0.05f ? 0.0f : v);
  return b;
}
std::string colour(const Color& c) {
  return num(c.r * 100) + "," + num(c.g * 100) + "," + num(c.b * 100) + "," + num(c.a * 100);
}
// Looks that differ less than this draw alike: a tint by less than a fifth
// of a channel (alpha too), a box by up to two pixels an edge (a pulse).
bool near(const Look& a, const Look& b) {
  const Color &s = a.tint, &t = b.tint;
  return a.what == b.what &&
         std::max({std::abs(s.r - t.r), std::abs(s.g - t.g), std::abs(s.b - t.b), std::abs(s.a - t.a)}) < 0.2f &&
         std::max({std::abs(a.x0 - b.x0), std::abs(a.y0 - b.y0), std::abs(a.x1 - b.x1), std::abs(a.y1 - b.y1)}) <= 2;
}
bool identical(const Look& a, const Look& b) {
  return a.what == b.what && a.tint == b.tint && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

class MovesDrawn;
// A copy and how its moves are played, each move through MovesDrawn::move.
struct Case {
  std::string copy;  // or the level scene
  void (MovesDrawn::*play)();
  bool level = false;  // a level scene, which the player enters itself
  int clue = 0;        // the room's view shown first (its poster), -1 where the room has one
  bool solves = true;  // the moves end with the board solved (the TV and the flyer only show a clue)
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.copy; }

class MovesDrawn : public ViewScene, public ::testing::WithParamInterface<Case> {
 public:
  void SetUp() override {
    ViewScene::SetUp();
    register_puzzle_components();
    auto backend = SdlRenderBackend::create_offscreen(kWidth, kWidth / 2);
    ASSERT_NE(backend, nullptr);
    renderer().set_backend(std::move(backend));
    // Drawn in the frames a move asks for, and in each frame from a solve on
    // while the view shows (the hook runs after the renderer's).
    renderer().set_enabled(false);
    h.world().add_phase_hook(Phase::Render, [this] {
      const bool solved_view = view_shown() && any_solved();
      solved_seen_ = solved_seen_ || solved_view;
      if (solved_view && renderer_on_) {
        solved_shot_ = pixels();
        solved_looks_ = looks();
      }
      const bool on = solved_view || picture_asked_;
      if (on != renderer_on_) renderer().set_enabled(renderer_on_ = on);
    });
  }
  Renderer& renderer() { return h.world().service<Renderer>(); }

  PixelImage pixels() {
    PixelImage img;
    EXPECT_TRUE(renderer().read_pixels("", img));
    return img;
  }
  // One frame drawn as the game draws each: its picture, and what the view shows then.
  PixelImage picture(std::vector<Look>& shown_looks) {
    picture_asked_ = true;
    renderer().set_enabled(renderer_on_ = true);
    h.step();
    picture_asked_ = false;
    if (!(view_shown() && any_solved())) renderer().set_enabled(renderer_on_ = false);
    shown_looks = looks();
    return pixels();
  }

  // World point to screen pixel (rows from the top).
  static void to_pixel(Vec3 w, int& x, int& y) {
    const Vec3 s = Camera::main()->world_to_screen(w) * (kWidth / 1280.0f);
    x = static_cast<int>(std::floor(s.x));
    y = kWidth / 2 - static_cast<int>(std::ceil(s.y));
  }
  static void box(Look& l, Vec3 lo, Vec3 hi) {
    int ax, ay, bx, by;
    to_pixel(lo, ax, ay);
    to_pixel(hi, bx, by);
    l.x0 = std::min(ax, bx), l.x1 = std::max(ax, bx);
    l.y0 = std::min(ay, by), l.y1 = std::max(ay, by);
  }
  static std::string where(const Look& l) {
    return std::to_string(l.x0) + "," + std::to_string(l.y0) + "-" + std::to_string(l.x1) + "," + std::to_string(l.y1);
  }

  // What the view draws now: sprites, images, texts and lines of its shown objects.
  std::vector<Look> looks() {
    std::vector<Look> out;
    GameObject* v = h.world().find_path(view_);
    if (!v || !v->active_in_hierarchy()) return out;
    std::vector<GameObject*> stack{v};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->active_in_hierarchy()) continue;
      for (std::size_t i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
      const std::string turn = num(o->rotation().euler().z);
      for (auto& cp : o->components()) {
        Component* c = cp.get();
        if (c->destroyed() || !c->enabled()) continue;
        Look l;
        l.path = o->path();
        if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
          if (sr->sprite.empty() || sr->color.a < 0.02f) continue;
          const Rect r = sr->world_bounds();
          box(l, {r.x, r.y, 0}, {r.x + r.w, r.y + r.h, 0});
          l.tint = sr->color;
          l.what = "sprite " + sr->sprite + " " + turn + (sr->flip_x ? " fx" : "") +
                   (sr->flip_y ? " fy" : "") + " " + num(sr->rect.x) + "," + num(sr->rect.y);
        } else if (auto* g = dynamic_cast<Graphic*>(c)) {
          if (g->color.a < 0.02f) continue;
          Vec3 corners[4];
          if (auto* rt = o->get_component<RectTransform>()) {
            rt->world_corners(corners);
          } else {
            continue;
          }
          box(l, corners[0], corners[2]);
          l.tint = g->color;
          if (auto* t = dynamic_cast<Text*>(g)) {
            if (t->text.empty()) continue;
            l.what = "text " + t->text;
          } else if (auto* im = dynamic_cast<Image*>(g)) {
            l.what = "image " + im->sprite + " " + num(im->fill_amount * 100);
          } else {
            continue;
          }
          l.what += " " + turn;
        } else if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
          // A quad or box: the screen box of its corners; its texture's scroll is its own.
          if (mesh->material.color.a < 0.02f) continue;
          const Vec3 hs = mesh->size * 0.5f;
          const float depth = mesh->shape == MeshShape::Box ? hs.z : 0.0f;
          l.x0 = l.y0 = 1 << 30;
          l.x1 = l.y1 = -(1 << 30);
          for (int k = 0; k < 8; ++k) {
            int x, y;
            to_pixel(o->transform_point({k & 1 ? hs.x : -hs.x, k & 2 ? hs.y : -hs.y, k & 4 ? depth : -depth}), x, y);
            l.x0 = std::min(l.x0, x), l.x1 = std::max(l.x1, x);
            l.y0 = std::min(l.y0, y), l.y1 = std::max(l.y1, y);
          }
          l.tint = mesh->material.color;
          l.what = "mesh " + mesh->material.texture;
        } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
          // Each stretch of the line on its own; one that runs back over a
          // stretch of the same line draws nothing new.
          std::vector<std::pair<Vec3, Vec3>> ran;
          auto at = [](Vec3 p, Vec3 q) { return std::abs(p.x - q.x) + std::abs(p.y - q.y) < 0.01f; };
          for (int k = 0; k + 1 < line->position_count(); ++k) {
            Vec3 a = line->get_position(k), b = line->get_position(k + 1);
            if (!line->use_world_space) a = o->transform_point(a), b = o->transform_point(b);
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 1.0f) continue;
            if (std::any_of(ran.begin(), ran.end(), [&](const auto& r) {
                  return (at(r.first, a) && at(r.second, b)) || (at(r.first, b) && at(r.second, a));
                }))
              continue;
            ran.emplace_back(a, b);
            const float pad = std::max(line->start_width, line->end_width) * 0.5f;
            Look s;
            s.path = o->path() + " line " + std::to_string(k);
            box(s, {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, 0},
                {std::max(a.x, b.x) + pad, std::max(a.y, b.y) + pad, 0});
            // Its texture and alpha pulse on their own: the stretch is where it runs.
            s.what = "line";
            out.push_back(std::move(s));
          }
          continue;
        } else {
          continue;
        }
        out.push_back(std::move(l));
      }
    }
    return out;
  }

  // Looks in `a` that `b` lacks (each equal look of `b` matches one of `a`).
  static std::vector<Look> missing(const std::vector<Look>& a, const std::vector<Look>& b) {
    std::map<std::string, std::vector<const Look*>> have;
    for (const Look& l : b) have[l.what].push_back(&l);
    std::vector<Look> out;
    for (const Look& l : a) {
      auto& same_what = have[l.what];
      auto it = std::find_if(same_what.begin(), same_what.end(), [&](const Look* o) { return near(*o, l); });
      if (it == same_what.end()) out.push_back(l);
      else same_what.erase(it);
    }
    return out;
  }

  // The share of the box's pixels (on screen) that differ between the pictures.
  static double changed(const PixelImage& a, const PixelImage& b, const Look& l) {
    const int x0 = std::max(0, l.x0), x1 = std::min(a.width - 1, l.x1);
    const int y0 = std::max(0, l.y0), y1 = std::min(a.height - 1, l.y1);
    if (x1 < x0 || y1 < y0) return 1.0;  // off screen: nothing to see
    long n = 0, diff = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + x) * 4;
        int d = 0;
        for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(int{a.rgba[i + ch]} - int{b.rgba[i + ch]}));
        ++n;
        diff += d > 12;
      }
    return n ? static_cast<double>(diff) / static_cast<double>(n) : 1.0;
  }

  bool view_shown() {
    GameObject* v = h.world().find_path(view_);
    return v && v->active_in_hierarchy();
  }
  bool any_solved() {
    GameObject* v = h.world().find_path(view_);
    if (!v) return false;
    for (Puzzle* p : v->get_components_in_children<Puzzle>(true))
      if (p->solved()) return true;
    return false;
  }

  // Plays one move by `taps`, then lets the view settle (its looks the same
  // two frames running, at most a second) and checks that every look the
  // move changed shows in the pixels. A solve hands the view over soon
  // after, maybe within the move's own wait: from the solve on each frame is
  // drawn, and the last one before the view closed is the one checked.
  void move(const std::string& name, const std::function<void()>& taps) {
    ++moves_;
    std::vector<Look> before = looks();
    // Time passed since the last picture (between moves, or at the start): drawn afresh.
    if (!same(before, shot_looks_)) before_shot_ = picture(before);
    taps();
    std::vector<Look> after = looks();
    for (int settled = 0, f = 0; f < 30 && settled < 2 && view_shown(); ++f) {
      h.step();
      std::vector<Look> now = looks();
      settled = same(now, after) ? settled + 1 : 0;
      after = std::move(now);
    }
    PixelImage shot;
    if (view_shown()) shot = picture(after);
    if (!view_shown()) {
      if (solved_looks_.empty()) return;  // handed over in the frame of the solve: nothing left to look at
      shot = std::move(solved_shot_);
      after = std::move(solved_looks_);
    }
    solved_looks_.clear();
    const int faults = faults_;
    auto check = [&](const Look& l, const char* how) {
      ++checked_;
      if (changed(before_shot_, shot, l) >= 0.01) return;
      ADD_FAILURE() << copy_ << ", move " << moves_ << " (" << name << "): " << l.path << " " << how
                    << " but its place " << where(l) << " looks the same (" << l.what << ", tint " << colour(l.tint)
                    << ")";
      ++faults_;
    };
    for (const Look& l : missing(after, before)) check(l, "changed");
    for (const Look& l : missing(before, after)) check(l, "changed away");
    // The pictures of a failed move go to $ER_SHOT_DIR when set, to look at.
    if (const char* dir = std::getenv("ER_SHOT_DIR"); dir && *dir && faults_ > faults) {
      const std::string stem = std::string(dir) + "/" + copy_ + "_move" + std::to_string(moves_);
      renderer().backend().save_png(before_shot_, stem + "_before.png");
      renderer().backend().save_png(shot, stem + "_after.png");
    }
    before_shot_ = std::move(shot);
    shot_looks_ = std::move(after);
  }
  static bool same(const std::vector<Look>& a, const std::vector<Look>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!identical(a[i], b[i])) return false;
    return true;
  }

  // Opens the copy's board, its clue's view first where it has one.
  void start(const std::string& copy, int clue) {
    moves_ = 0;
    enter_room(copy);
    if (HasFatalFailure()) return;
    if (clue < 0) clue = LevelPlay(h).shown("Canvas/Bg1/zoom2") ? 2 : 0;
    if (clue > 0) see_clue();
    open_board();
    h.run_seconds(1.0f);
    warm_up();
  }
  // The first frame drawn loads the pictures and draws some of them a pixel
  // off: drawn once before the first move's picture.
  void warm_up() {
    std::vector<Look> ignored;
    picture(ignored);
  }

  void tap_and_wait(const std::string& rel, float seconds) {
    LevelPlay(h).tap_now(board_ + "/" + rel);
    h.run_seconds(seconds);
  }
  // One move: a tap on the board's button b<k>, then `seconds` for it to
  // play out; named "<verb> b<k>" (or "b<k>").
  void tap_move(const std::string& verb, int k, float seconds) {
    const std::string b = "b" + std::to_string(k);
    move(verb.empty() ? b : verb + " " + b, [&] { tap_and_wait(b, seconds); });
  }

  // ---------------------------------------------------------------- players

  // Swap boards: their stored moves in the mode their scene plays them in.
  void play_swap() {
    BoardPlay play(h);
    const auto moves = play.solution(board_);
    ASSERT_FALSE(moves.empty()) << copy_;
    for (const auto& m : moves) move(swap_move::search::to_string(m), [&] { play.play_move(board_, m); });
  }
  void play_launcher() {
    const std::vector<int> shots = edge_launcher_solution(copy_);
    ASSERT_FALSE(shots.empty()) << copy_;
    for (int k : shots) tap_move("shot", k, 0.6f);
  }
  void play_beam() {
    const std::vector<int> taps = beam_solution(copy_);
    ASSERT_FALSE(taps.empty()) << copy_;
    for (int k : taps) tap_move("turn", k, 0.25f);
  }
  void play_pegs() {
    auto* b = on_board<Swap_Puzzle2>();
    ASSERT_NE(b, nullptr);
    auto jumps = peg_jump_solution(copy_);
    if (jumps.empty()) jumps = peg_jump_search(*b);
    ASSERT_FALSE(jumps.empty()) << copy_;
    for (const auto& j : jumps)
      move("jump " + std::to_string(j.first) + " over into " + std::to_string(j.second), [&] {
        LevelPlay(h).tap_now(board_ + "/" + b->at(j.first)->name());
        tap_and_wait(b->at(j.second)->name(), 0.35f);
      });
  }
  // Photo boards: each tile swapped home from the order it was dealt in.
  void play_photo() {
    auto* b = on_board<Photo_Swap>();
    ASSERT_NE(b, nullptr);
    std::vector<int> vals;
    for (int i = 1; i <= b->total_objects; ++i)
      vals.push_back(obj(board_ + "/b" + std::to_string(i))->get_component<Property>()->val);
    auto swaps = garden::photo_swaps_home(vals);
    if (swaps.empty()) swaps = {{1, 2}, {1, 2}};
    for (const auto& sw : swaps)
      move("swap b" + std::to_string(sw.first) + " b" + std::to_string(sw.second), [&] {
        LevelPlay(h).tap_now(board_ + "/b" + std::to_string(sw.first));
        tap_and_wait("b" + std::to_string(sw.second), 0.35f);
      });
  }
  void play_spots() {
    auto* b = on_board<Find_The_Difference>();
    ASSERT_NE(b, nullptr);
    for (int i = 1; i <= b->total_differences; ++i)
      tap_move("spot", i, 0.62f);
  }
  void play_walk() {
    for (int k : garden::kWalkG6L1)
      tap_move("step", k, 0.65f);
  }
  void play_turns() {
    auto* r = on_board<move_puzzle2>();
    ASSERT_NE(r, nullptr);
    std::vector<int> turns;
    for (const GridRotatorTurns& c : grid_rotator_turns())
      if (copy_ == c.copy) turns = c.turns;
    ASSERT_FALSE(turns.empty()) << copy_;
    for (int to : turns) {
      for (int guard = 0; const char* arrow = garden::cursor_arrow(*r, to); ++guard) {
        ASSERT_LT(guard, 16) << "the cursor does not reach block " << to;
        move(std::string("cursor ") + arrow, [&] { tap_and_wait(std::string("button/") + arrow, 0.25f); });
      }
      move("turn block " + std::to_string(to), [&] { tap_and_wait("button/bg", 0.55f); });
    }
  }
  void play_loops() {
    const auto& presses = slot_cycle_presses().at(copy_);
    for (int k : presses) move("btn" + std::to_string(k), [&] { tap_and_wait("btn" + std::to_string(k), 0.55f); });
  }
  void play_conveyor() {
    for (const ConveyorPresses& c : conveyor_presses())
      if (c.name == copy_)
        for (int k : c.presses)
          move("btn" + std::to_string(k), [&] { tap_and_wait("buttons/btn" + std::to_string(k), 0.35f); });
  }

  // Drawing locks: each stage's answer drawn in one stroke; the
  // connect-all-dots locks every dot in one stroke.
  void stroke(const std::vector<int>& dots) {
    std::vector<GameObject*> objs;
    for (int n : dots) objs.push_back(obj(board_ + "/b" + std::to_string(n)));
    LevelPlay(h).stroke_through(objs);
  }
  void play_pattern() {
    for (const PatternLockData& d : pattern_lock_copies())
      if (d.name == copy_)
        for (const std::string& stage : d.stages)
          move("stroke " + stage, [&] {
            std::vector<int> dots;  // "b1b2b5": dots 1, 2 and 5
            for (std::size_t i = 1; i < stage.size(); i += 2) dots.push_back(stage[i] - '0');
            stroke(dots);
          });
  }
  void play_dots() {
    for (const DotsLockData& d : dots_lock_copies())
      if (d.name == copy_)
        move("every dot", [&] {
          std::vector<int> all;
          for (int n = 1; n <= d.total_object; ++n) all.push_back(n);
          stroke(all);
        });
  }
  // Watch-and-repeat lamps: each lamp's show watched, then its pattern tapped.
  void play_light_order() {
    auto* b = on_board<Light_Order>();
    ASSERT_NE(b, nullptr);
    for (int lamp : {1, 2}) {
      move("show lamp " + std::to_string(lamp), [&] { tap_and_wait("on" + std::to_string(lamp), 6.05f); });
      for (int i : b->data().glow_Arr[static_cast<std::size_t>(lamp)])
        move("lamp " + std::to_string(lamp) + " b" + std::to_string(i),
             [&] { tap_and_wait("b" + std::to_string(i), 0); });
      h.run_seconds(0.55f);
    }
  }
  // Lamp switches: each lamp's pattern of switches pressed.
  void play_switches() {
    auto* b = on_board<click_lock_pz>();
    ASSERT_NE(b, nullptr);
    for (int lamp = 1; lamp <= b->total_lights && lamp <= static_cast<int>(b->ans_arr.size()); ++lamp) {
      const std::string want = b->ans_arr[static_cast<std::size_t>(lamp - 1)];
      for (int i = 1; i <= b->total_objects && 2 * (i - 1) < static_cast<int>(want.size()); ++i)
        if (want[static_cast<std::size_t>(2 * (i - 1))] == '1')
          move("lamp " + std::to_string(lamp) + " b" + std::to_string(i),
             [&] { tap_and_wait("b" + std::to_string(i), 0); });
      h.run_seconds(0.55f);
    }
  }
  // Memory pairs: each pair's two cards turned.
  void play_pairs() {
    auto* b = on_board<FindSame>();
    ASSERT_NE(b, nullptr);
    std::map<std::string, std::vector<int>> pairs;
    for (int i = 1; i <= b->total_objects; ++i) pairs[b->card(i)->get_component<Property>()->id].push_back(i);
    for (const auto& pair : pairs)
      move("pair " + pair.first, [&] {
        for (int c : pair.second) LevelPlay(h).tap_now(board_ + "/b" + std::to_string(c));
        h.run_seconds(1.05f);
      });
  }
  void play_crates() {
    for (const CrateWalk& c : crate_walks())
      if (c.name == copy_)
        for (char d : c.walk)
          move(std::string("arrow ") + d, [&] { tap_and_wait(std::string("arrow_mc/btn") + d, 0.35f); });
  }

  // Button boards: a shortest solution, each piece selected, then its button.
  void play_buttons() {
    for (const ButtonMoveData& d : button_move_copies()) {
      if (d.name != copy_) continue;
      const Search found = search_board(d.table, d.ans_arr);
      ASSERT_FALSE(found.solution.empty()) << copy_;
      int selected = 0;
      for (const auto& m : found.solution) {
        if (m.piece != selected)
          tap_move("select", m.piece, 0);
        selected = m.piece;
        move("btn" + std::to_string(m.button), [&] { tap_and_wait("btn" + std::to_string(m.button), 0.55f); });
      }
    }
  }

  // Grid walks: the path their rules' search finds, a cell a step.
  void play_grid_walk() {
    auto* w = on_board<swapp_many_posible1>();
    ASSERT_NE(w, nullptr);
    GridRules rules{w->total_objects, w->row_count, w->start_position, w->end_position, {}, w->ans_arr};
    for (int i = 1; i <= w->total_objects; ++i)
      if (w->cell_prop(i)->id == "block") rules.blocks.insert(i);
    std::vector<int> path{w->start_position};
    std::set<int> seen{w->start_position};
    ASSERT_TRUE(rules.solve(path, seen)) << copy_;
    for (std::size_t i = 1; i < path.size(); ++i)
      tap_move("step", path[i], 0.35f);
  }
  void play_sticks() {
    for (int t : stick_tiles_taps().at(copy_))
      tap_move("turn", t, 0.5f);
  }
  // Cupboard locks: the buttons pressed in their answer's order.
  void play_cupboard() {
    auto* lock = on_board<Cupboard_Lock>();
    ASSERT_NE(lock, nullptr);
    const auto order = parse_int_list(lock->answer.substr(0, lock->answer.size() - 1));
    ASSERT_TRUE(order.has_value()) << lock->answer;
    for (int k : *order) tap_move("press", k, 1.6f);
  }

  // Grid slides, their kept or searched moves: a block selected and its
  // arrow pressed, or an arrow pressed for every block; the one-row wheel
  // turns a while more.
  void play_grid_slide() {
    for (const GridSlideMoves& c : grid_slide_moves()) {
      if (c.name != copy_) continue;
      const bool rotor = c.name.find("One_Row") != std::string::npos;
      const std::vector<GridSlideMove> moves = grid_slide_solution(c);
      ASSERT_EQ(moves.size(), c.fewest) << copy_;
      for (std::size_t i = 0; i < moves.size(); ++i) {
        const GridSlideMove& m = moves[i];
        if (m.block)
          tap_move("select", m.block, 0);
        move("arrow " + std::to_string(m.d), [&] {
          tap_and_wait("arrow_mc/btn" + std::to_string(m.d), rotor && i + 1 < moves.size() ? 1.25f : 0.5f);
        });
      }
    }
  }

  // Sliding light: the light dragged onto its drop cell, then each arrow
  // pressed with the light selected.
  void play_slide_light() {
    for (const SlideLightRoute& r : slide_light_routes()) {
      if (copy_ != r.copy) continue;
      move("drop on h" + std::to_string(r.drop), [&] {
        LevelPlay(h).drag_between(obj(board_ + "/b1"), obj(board_ + "/h" + std::to_string(r.drop)), 6);
      });
      for (int a : r.arrows)
        move("arrow " + std::to_string(a), [&] {
          LevelPlay(h).tap_now(board_ + "/b1");
          tap_and_wait("arrow_mc/btn" + std::to_string(a), 0.55f);
        });
    }
  }
  // Token walks: one stroke through every open cell, searched.
  void play_token_walk() {
    auto* w = on_board<start_to_end>();
    ASSERT_NE(w, nullptr);
    std::vector<int> path{w->start_pos};
    std::set<int> seen{w->start_pos};
    ASSERT_TRUE(token_walk_stroke(*w, path, seen)) << copy_;
    for (std::size_t i = 1; i < path.size(); ++i)
      tap_move("step", path[i], 0.65f);
  }

  // Drag-and-light boards: each piece dragged onto the cell the cover search picks.
  void play_drag_light() {
    for (const DragLightData& d : drag_light_copies()) {
      if (d.name != copy_) continue;
      DragLightCover cover(d.board);
      const std::vector<int> cells = cover.find(d.board.total_objects);
      ASSERT_EQ(static_cast<int>(cells.size()), d.board.total_objects) << copy_;
      for (int k = 1; k <= d.board.total_objects; ++k) {
        const int cell = cells[static_cast<std::size_t>(k - 1)];
        move("b" + std::to_string(k) + " onto h" + std::to_string(cell), [&] {
          GameObject* piece = obj(board_ + "/b" + std::to_string(k));
          LevelPlay(h).drag_between(piece, obj(board_ + "/bg/h" + std::to_string(cell)), 6);
        });
      }
    }
  }

  void play_gated_path() {
    for (int b : gated_path_shortest())
      move("btn" + std::to_string(b), [&] { tap_and_wait("btn" + std::to_string(b), 0.55f); });
  }

  // ---------------------------------------------------------------- dials, clocks and wheels

  // Dial locks: the knob dragged to each stop of its answer and each entered;
  // the meters, segments and keypad by their kept taps.
  void play_dial_locks() {
    if (on_board<RotatorWithStops>()) {
      float at = 0;
      for (float stop : knob_stops()) {
        move("drag to " + num(stop), [&] {
          drag_knob(h, *obj(board_ + "/knob"), at, stop);
          h.run_seconds(1.0f);
        });
        at = stop;
        move("enter", [&] { tap_and_wait("enter", 0.35f); });
      }
      return;
    }
    for (const std::string& p : dial_lock_taps().at(copy_)) move(p, [&] { tap_and_wait(p, 0.4f); });
  }
  // Clock and colour wheels: the two-hand clocks' kept buttons; the colour
  // code's fewest presses to each lamp's stop; the code clock's hand turned
  // to each angle of its answer, then entered.
  void play_clock_wheels() {
    auto press = [&](const std::string& b) { move(b, [&] { tap_and_wait(b, 0.55f); }); };
    if (on_board<Rotate_Colour>()) {
      std::vector<std::string> names;
      std::vector<int> steps;
      for (const char* b : {"btn1", "btn2", "btn3"}) {
        names.push_back(b);
        steps.push_back(obj(board_ + "/" + b)->get_component<Property>()->val);
      }
      std::vector<std::vector<std::size_t>> presses;
      for (const ColourCodeData& d : colour_code_copies())
        if (d.name == copy_) presses = colour_code_presses(steps, d.frame_arr);
      ASSERT_EQ(presses.size(), static_cast<std::size_t>(Rotate_Colour::kLamps)) << copy_;
      for (const auto& lamp : presses)
        for (std::size_t b : lamp) press(names[b]);
    } else if (auto* clock = on_board<Clock_rotate>()) {
      const auto angles = parse_int_list(clock->answer.substr(0, clock->answer.size() - 1));
      ASSERT_TRUE(angles.has_value()) << clock->answer;
      for (int a : *angles) {
        for (int i = 0; i < 12 && clock->current_val != a; ++i)
          move("rot", [&] { tap_and_wait("rot", 0.3f); });
        ASSERT_EQ(clock->current_val, a) << copy_ << ": angle " << a << " cannot be reached";
        press("enter");
      }
    } else {
      for (const std::string& b : two_hand_clock_taps().at(copy_)) press(b);
    }
  }
  // The six-segment wheel: the fewest presses that show both marks.
  void play_colour_wheel() {
    std::vector<std::string> names;
    std::vector<int> vals;
    for (const char* b : {"btn1", "btn2"}) {
      names.push_back(b);
      vals.push_back(obj(board_ + "/" + b)->get_component<Property>()->val);
    }
    const auto path = shortest_presses(vals, {}, solved_state);
    ASSERT_FALSE(path.empty()) << copy_;
    // A turn steps a position every half second, checked at its end.
    for (std::size_t b : path)
      move(names[b], [&] { tap_and_wait(names[b], 0.5f * static_cast<float>(vals[b]) + 0.05f); });
  }
  void play_handles() {
    for (int k : handle_wheel_presses().at(copy_))
      tap_move("", k, 0.5f);
  }
  // The letter ring: each slot in turn given its ball, a press a move.
  void play_letter_ring() {
    auto* r = on_board<Letter_Arrange_G3_L10>();
    ASSERT_NE(r, nullptr);
    const std::vector<int>& answer = letter_ring_answer();
    for (int s = 0; s < 10; ++s) {
      int from = s;
      while (shown_order(*r)[static_cast<std::size_t>(from)] != answer[static_cast<std::size_t>(s)]) ++from;
      if (from == s) continue;
      move_ball([&](const std::string& rel) { move(rel, [&] { tap_and_wait(rel, 0.3f); }); }, *r, from, s);
    }
  }
  void play_slider_arrows() {
    const auto path = drop_all(lock_shows(*obj(board_)));
    ASSERT_FALSE(path.empty()) << copy_;
    for (int p : path) {
      const std::string rel = p > 0 ? "b" + std::to_string(p) : "Arrow" + std::to_string(-p);
      move(rel, [&] { tap_and_wait(rel, p > 0 ? 0.5f : 1.0f); });
    }
  }

  // ---------------------------------------------------------------- walks and pushes

  // Taps of one board piece each, named by `prefix` and the number.
  void tap_each(const std::vector<int>& pieces, const std::string& prefix, float wait) {
    for (int k : pieces)
      move("tap " + prefix + std::to_string(k), [&] { tap_and_wait(prefix + std::to_string(k), wait); });
  }
  void play_frogs() { tap_each(frog_jump_taps(), "b", 0.55f); }
  // Twin walkers: a token tapped, then the arrow its press takes.
  void play_twin_walk() {
    const std::vector<TwinPress> presses = twin_walk_presses();
    ASSERT_FALSE(presses.empty()) << copy_;
    for (const TwinPress& p : presses)
      move("b" + std::to_string(p.token) + " btn" + std::to_string(p.button), [&] {
        LevelPlay(h).tap_now(board_ + "/b" + std::to_string(p.token));
        tap_and_wait("arrow_mc/btn" + std::to_string(p.button), 0.55f);
      });
  }
  void play_ray_step() {
    const std::vector<int> presses = ray_step_presses();
    ASSERT_FALSE(presses.empty()) << copy_;
    tap_each(presses, "man_mc/arrow_mc/btn", 1.05f);
  }
  void play_arrow_tour() { tap_each(arrow_tour(), "b", 0); }
  void play_knight() {
    auto* w = on_board<ches_swapp_many_posible>();
    ASSERT_NE(w, nullptr);
    const std::vector<int> tour = knight_tour(w->total_objects, w->row_count, w->start_pos, knight_blocks(*w));
    ASSERT_EQ(static_cast<int>(tour.size()), w->total_objects) << copy_;
    tap_each(tour, "b", 0.55f);
  }
  // Colour walk: a token selected where the next step is another's, then the cell stepped on.
  void play_colour_walk() {
    const std::vector<ColourStep> steps = colour_walk_steps();
    ASSERT_FALSE(steps.empty()) << copy_;
    int selected = 0;
    for (const ColourStep& st : steps) {
      if (st.token != selected)
        move("select btn" + std::to_string(st.token), [&] { tap_and_wait("btn" + std::to_string(st.token), 0); });
      selected = st.token;
      move("step btn" + std::to_string(st.token) + " onto b" + std::to_string(st.cell),
           [&] { tap_and_wait("b" + std::to_string(st.cell), 0.35f); });
    }
  }
  void play_graph_walk() { tap_each(graph_walk_path(), "b", 0.65f); }
  // The taps `search` finds from the board's component, each one piece's.
  template <class Board, class Search>
  void tap_found(Search search, const std::string& prefix, float wait) {
    auto* b = on_board<Board>();
    ASSERT_NE(b, nullptr);
    const std::vector<int> taps = search(*b);
    ASSERT_FALSE(taps.empty()) << copy_;
    tap_each(taps, prefix, wait);
  }
  void play_dice() { tap_found<Swap_Move2_ludo>(dice_rolls, "b", 1.1f); }
  void play_row_shifter() { tap_found<Swap_Move10>(row_shifter_taps, "btn", 0.55f); }
  void play_box_lifter() {
    auto* b = on_board<Box_Move>();
    ASSERT_NE(b, nullptr);
    Global::seen_arr[1] = true;  // the gated copy's clue, shown in another level
    const std::vector<int> presses = box_lifter_presses(*obj(board_), *b);
    ASSERT_FALSE(presses.empty()) << copy_;
    for (int n : presses)
      move("press " + box_lifter_button(n), [&] { tap_and_wait(box_lifter_button(n), 0.65f); });
  }

  // ---------------------------------------------------------------- other boards

  // The line drawing: its stroke pressed on the first node, held over each
  // next one (an edge a move), then released.
  void play_line_draw() {
    Input& in = h.world().service<Input>();
    const std::vector<int>& nodes = line_draw_stroke();
    auto at = [&](int j) {
      const Vec3 s = Camera::main()->world_to_screen(obj(board_ + "/b" + std::to_string(j))->position());
      return Vec2{s.x, s.y};
    };
    move("press b" + std::to_string(nodes[0]), [&] {
      in.press(at(nodes[0]));
      h.step();
    });
    for (std::size_t i = 1; i < nodes.size(); ++i)
      move("b" + std::to_string(nodes[i - 1]) + " to b" + std::to_string(nodes[i]), [&] {
        const Vec2 a = at(nodes[i - 1]), b = at(nodes[i]);
        for (int f = 1; f <= 4; ++f) {
          in.move_to(a + (b - a) * (static_cast<float>(f) / 4));
          h.step();
        }
      });
    move("release", [&] {
      in.release();
      h.step(2);
    });
  }
  // Symbol stages: each stage's pair selected (its page turned to first), then checked.
  void play_symbol_stages() {
    auto* b = on_board<Match_Symbol_G3_L13>();
    ASSERT_NE(b, nullptr);
    for (const auto& pair : kSymbolStagePairs) {
      select_symbols([&](const std::string& rel) { move("tap " + rel, [&] { tap_and_wait(rel, 0.25f); }); },
                     [&](float s) { h.run_seconds(s); }, *b, *obj(board_), {pair[0], pair[1]});
      move("check", [&] { tap_and_wait("check_btn", 0); });
    }
  }
  // Piece fitting: each piece dragged with its anchor onto its cell.
  void play_piece_fit() {
    for (const auto& drop : piece_fit_drops()) {
      const int k = drop.first, c = drop.second;
      move("b" + std::to_string(k) + " onto c" + std::to_string(c), [&] {
        LevelPlay(h).drag_between(obj(board_ + "/b" + std::to_string(k)), obj(board_ + "/c" + std::to_string(c)));
        h.run_seconds(0.25f);
      });
    }
  }
  // Wave matching: the strokes round its two knobs.
  void play_wave() {
    WaveKnobPlay knobs(h, board_);
    for (const KnobCircle& c : wave_match_circles())
      move("circle b" + std::to_string(c.knob), [&] { knobs.circle(c.knob, c.from, c.to, c.frames); });
  }
  // The flyer runs in real time, with random gaps: Fly pressed and a first
  // flap, then a flap a move (each watched while the bird rises and falls
  // again) while the run lasts.
  void play_flyer() {
    auto flap = [&] {
      h.world().service<Input>().tap({100, 100});
      h.step(2);
    };
    move("fly", [&] {
      LevelPlay(h).tap_now(view_ + "/play");
      flap();
    });
    for (int i = 1; i <= 5 && !LevelPlay(h).shown(view_ + "/game_over"); ++i) move("flap " + std::to_string(i), flap);
  }
  // The TV clue: its control pressed through every picture and back to the first.
  void play_tv() {
    auto* tv = on_board<TV_Color_Puzzle>();
    ASSERT_TRUE(tv && tv->images_mc);
    for (std::size_t k = 1; k <= tv->images_mc->child_count(); ++k)
      move("btn " + std::to_string(k), [&] { tap_and_wait("btn", 0); });
  }
  // Rotate-to-align fragments: each drag that turns the piece's face back to the camera.
  void play_align() {
    GameObject* piece = obj(board_);
    ASSERT_NE(piece, nullptr);
    const Vec3 s = Camera::main()->world_to_screen(piece->position());
    const Vec2 from{s.x, s.y};
    std::vector<float> rates;
    align_fragments_drags(
        *piece,
        [&](Vec2 by) {
          move("drag " + num(by.x) + "," + num(by.y), [&] {
            h.world().service<Input>().drag(from, from + by, 5);
            h.step(8);
          });
        },
        [&] { return any_solved(); }, rates);
    EXPECT_TRUE(any_solved()) << copy_;
  }
  // The lamp drum: the panel dragged round to each lamp of the solution, then the lamp pressed.
  void play_lamp_drum() {
    DrumPlay drum(h, board_);
    for (int lamp : lamp_drum_presses()) {
      drum.turn_to(lamp, [&](float dx) { move("turn " + num(dx), [&] { drum.drag(dx); }); });
      if (HasFatalFailure()) return;
      move("press b" + std::to_string(lamp), [&] { drum.press(lamp); });
    }
  }

  // ---------------------------------------------------------------- levels

  // A level scene from its title page's Play, its story read where it opens
  // with one, in its first room.
  void enter_level(const std::string& scene) {
    ASSERT_NE(h.load(er::test::content_dir() + "/scenes/" + scene + ".json"), nullptr);
    h.step(2);
    LevelPlay(h).start_afresh();
    if (LevelPlay(h).shown(DemoLevelPlay::kIntro)) DemoLevelPlay(h).close_intro();
    ASSERT_TRUE(LevelPlay(h).shown("Canvas/Bg1"));
  }
  // Plays the copy's board (at `board` under the view) in the level's open
  // view k, each move checked.
  std::function<void()> checked(const std::string& copy, int k, void (MovesDrawn::*play)(),
                                const std::string& board = "/board") {
    return [this, copy, k, play, board] {
      copy_ = copy;
      moves_ = 0;
      view_ = view(k);
      board_ = view_ + board;
      h.run_seconds(1.0f);
      warm_up();
      (this->*play)();
    };
  }
  // The Lighthouse, level 1: the photograph in the first room, its key
  // opening the chest in the second, and the launcher board in the chest.
  void play_lighthouse_L1() {
    LighthousePlay lp(h);
    ASSERT_NO_FATAL_FAILURE(enter_level("lighthouse_L1"));
    lp.solve_view("Canvas/Bg1/zoom1", 1, checked("Photo_5_3_G2_L1", 1, &MovesDrawn::play_photo), 1);
    lp.tap("Canvas/inventory/right_arw");
    ASSERT_NO_FATAL_FAILURE(lp.use_item(1, "Canvas/Bg2/board2", "Canvas/Bg2/zoom2"));
    lp.solve_view("Canvas/Bg2/zoom2", 2, checked("Swap_Move3_G2_L1", 2, &MovesDrawn::play_launcher), 2);
  }
  // Level 2: the pictures' frame, the peg chest its key opens, and the lamp
  // the peg chest's gem opens, with its beam board.
  void play_lighthouse_L2() {
    LighthousePlay lp(h);
    ASSERT_NO_FATAL_FAILURE(enter_level("lighthouse_L2"));
    lp.solve_view("Canvas/Bg1/zoom1", 1, checked("Find_The_Difference_hide_show_G2_L2", 1, &MovesDrawn::play_spots),
                  1);
    lp.tap("Canvas/inventory/right_arw");
    ASSERT_NO_FATAL_FAILURE(lp.use_item(1, "Canvas/Bg2/board2", "Canvas/Bg2/zoom2"));
    lp.solve_view("Canvas/Bg2/zoom2", 2, checked("Swap_Puzzle2_G2_L2", 2, &MovesDrawn::play_pegs), 2);
    lp.tap("Canvas/inventory/left_arw");
    ASSERT_NO_FATAL_FAILURE(lp.use_item(2, "Canvas/Bg1/board1", "Canvas/Bg1/zoom3"));
    lp.tap("Canvas/Bg1/zoom3");
    ASSERT_TRUE(lp.shown(view(3)));
    checked("laser_light_puzzle_G2_L2", 3, &MovesDrawn::play_beam)();
  }
  // The Garden Maze, level 1: the walk and the torn photo at the gate, the
  // rotator their stones bring out in the shed, and the second photo.
  void play_garden_L1() {
    garden::GardenLevelPlay gp(h);
    ASSERT_NO_FATAL_FAILURE(enter_level("garden_L1"));
    gp.solve_view("Canvas/Bg1/zoom1", 1, in_view("start_to_end_G6_L1", 1, &MovesDrawn::play_walk), 1);
    gp.solve_view("Canvas/Bg1/zoom2", 2, in_view("Photo_5_3_G6_L1", 2, &MovesDrawn::play_photo), 2);
    gp.tap("Canvas/inventory/right_arw");
    gp.drop(1, "Canvas/Bg2/board2/panel/1");
    gp.drop(2, "Canvas/Bg2/board2/panel/2");
    gp.solve_view("Canvas/Bg2/zoom3", 3, in_view("move_puzzle2_G6_L1", 3, &MovesDrawn::play_turns), 3);
    gp.drop(3, "Canvas/Bg2/board3");
    gp.solve_view("Canvas/Bg2/zoom4", 4, in_view("Photo_5_4_G6_L1", 4, &MovesDrawn::play_photo), 4);
  }
  // A board of the Garden Maze's open view k checked as it is solved there;
  // the photos hand over more than a second after their last swap.
  std::function<void(const std::string&)> in_view(const std::string& copy, int k, void (MovesDrawn::*play)()) {
    return [this, f = checked(copy, k, play)](const std::string&) {
      f();
      h.run_seconds(1.2f);
    };
  }
  // Level 2: the spots on the hedge walk, the photo cabinet their gem brings
  // out, the loop board the cabinet's stone brings out, and the conveyor
  // the loops' stone opens.
  void play_garden_L2() {
    garden::GardenLevelPlay gp(h);
    ASSERT_NO_FATAL_FAILURE(enter_level("garden_L2"));
    gp.solve_view("Canvas/Bg1/zoom2", 2, in_view("Find_The_Difference_hide_show_G6_L2", 2, &MovesDrawn::play_spots),
                  18);
    gp.tap("Canvas/inventory/right_arw");
    gp.solve_view("Canvas/Bg2/zoom3", 3, in_view("Photo_5_3_G6_L2", 3, &MovesDrawn::play_photo), 1);
    gp.tap("Canvas/inventory/left_arw");
    gp.drop(1, "Canvas/Bg1/board2");
    gp.solve_view("Canvas/Bg1/zoom1", 1, in_view("move_puzzle1_G6_L2", 1, &MovesDrawn::play_loops), 2);
    gp.tap("Canvas/inventory/right_arw");
    gp.drop(2, "Canvas/Bg2/board3");
    gp.solve_view("Canvas/Bg2/zoom4", 4, in_view("Arrow_Move2_G6_L2", 4, &MovesDrawn::play_conveyor), 3);
  }
  // The demo level (the game's first level of The Old Cell): the cabinet's
  // board, the switch box's cover and switches, and the cupboard's lock
  // plate, each played by the level's own steps with every move checked.
  void play_level_demo() {
    struct Drawn : DemoLevelPlay {
      Drawn(Headless& h, MovesDrawn& t) : DemoLevelPlay(h), t(t) {}
      void solve_cabinet() override { t.checked("level_demo_cabinet", 1, &MovesDrawn::play_swap)(); }
      void solve_cover() override {
        t.checked("level_demo_cover", 4, &MovesDrawn::play_swap, "/puzzle_lock1/panel/board")();
      }
      void press_switches() override { t.checked("level_demo_switches", 4, &MovesDrawn::play_switch_box, "")(); }
      void press_code() override { t.checked("level_demo_plate", 3, &MovesDrawn::play_code_plate, "")(); }
      MovesDrawn& t;
    } demo(h, *this);
    ASSERT_NO_FATAL_FAILURE(enter_level("level_demo"));
    ASSERT_NO_FATAL_FAILURE(demo.open_cabinet());
    demo.take_key_from_cupboard();
  }
  // The demo's switch box (a clue gadget): each switch pressed lights its lamp.
  void play_switch_box() {
    DemoLevelPlay demo(h);
    for (const DemoLevelPlay::SwitchPress& p : DemoLevelPlay::kSwitchPresses)
      move("b" + std::to_string(p.press) + " lights lamp " + std::to_string(p.lamp), [&] { demo.press_switch(p); });
  }
  // The demo's lock plate (a code lock taking its stones in order).
  void play_code_plate() {
    DemoLevelPlay demo(h);
    for (int b : DemoLevelPlay::kCode) move("press b" + std::to_string(b), [&] { demo.press_stone(b); });
  }

  template <class T>
  T* on_board() {
    GameObject* b = obj(board_);
    return b ? b->get_component<T>() : nullptr;
  }

  // The view played and its board.
  std::string view_ = view(1), board_ = kBoard;
  int moves_ = 0;
  int faults_ = 0;
  int checked_ = 0;  // looks a move changed
  bool picture_asked_ = false, renderer_on_ = false;
  bool solved_seen_ = false;  // a board of the view played was solved
  PixelImage before_shot_, solved_shot_;
  std::vector<Look> shot_looks_, solved_looks_;  // what before_shot_ and solved_shot_ show
};

// The copies whose view scenes' names start so.
std::vector<std::string> view_scenes_of(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(er::test::content_dir() + "/scenes/views")) {
    const std::string name = e.path().stem().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Case> cases() {
  std::vector<Case> v;
  auto has_scene = [](const std::string& copy) { return std::filesystem::exists(view_scene_file(copy)); };
  for (const auto& s : swap_move::search::stored_solutions())
    if (has_scene(s.name)) v.push_back({s.name, &MovesDrawn::play_swap});
  v.push_back({"Swap_Move3_G2_L1", &MovesDrawn::play_launcher});
  for (const char* c : {"laser_light_puzzle", "laser_light_puzzle_G2_L2", "laser_light_puzzle_G1_L12"})
    v.push_back({c, &MovesDrawn::play_beam});
  for (const std::string& c : view_scenes_of("Swap_Puzzle2_")) v.push_back({c, &MovesDrawn::play_pegs});
  for (const ButtonMoveData& d : button_move_copies()) v.push_back({d.name, &MovesDrawn::play_buttons, false, -1});
  for (const auto& c : photo_swap_copies()) v.push_back({c.name, &MovesDrawn::play_photo});
  for (const auto& c : spot_difference_copies()) v.push_back({c.name, &MovesDrawn::play_spots});
  v.push_back({"start_to_end_G6_L1", &MovesDrawn::play_walk});
  for (const std::string& c : view_scenes_of("start_to_end_"))
    if (c != "start_to_end_G6_L1") v.push_back({c, &MovesDrawn::play_token_walk});
  for (const DragLightData& d : drag_light_copies()) v.push_back({d.name, &MovesDrawn::play_drag_light});
  for (const std::string& c : view_scenes_of("Path_Based_Btn_Move_")) v.push_back({c, &MovesDrawn::play_gated_path});
  for (const SlideLightRoute& r : slide_light_routes()) v.push_back({r.copy, &MovesDrawn::play_slide_light});
  for (const GridRotatorTurns& c : grid_rotator_turns()) v.push_back({c.copy, &MovesDrawn::play_turns});
  for (const std::string& c : view_scenes_of("swapp_many_posible1_")) v.push_back({c, &MovesDrawn::play_grid_walk});
  for (const auto& c : stick_tiles_copies()) v.push_back({c.name, &MovesDrawn::play_sticks, false, 2});
  for (const GridSlideMoves& c : grid_slide_moves())
    if (!c.kept.empty()) v.push_back({c.name, &MovesDrawn::play_grid_slide});
  for (const auto& c : cupboard_lock_copies()) v.push_back({c.name, &MovesDrawn::play_cupboard, false, 2});
  for (const auto& [name, presses] : slot_cycle_presses()) v.push_back({name, &MovesDrawn::play_loops});
  for (const ConveyorPresses& c : conveyor_presses()) v.push_back({c.name, &MovesDrawn::play_conveyor});
  for (const PatternLockData& d : pattern_lock_copies())
    v.push_back({d.name, &MovesDrawn::play_pattern, false, d.clue.seen_val != 0 ? 2 : 0});
  for (const DotsLockData& d : dots_lock_copies()) v.push_back({d.name, &MovesDrawn::play_dots, false, 2});
  for (const auto& c : light_order_copies()) v.push_back({c.name, &MovesDrawn::play_light_order});
  for (const auto& c : click_lock_copies()) v.push_back({c.name, &MovesDrawn::play_switches, false, -1});
  for (const auto& c : memory_pairs_copies()) v.push_back({c.name, &MovesDrawn::play_pairs});
  for (const CrateWalk& c : crate_walks()) v.push_back({c.name, &MovesDrawn::play_crates});
  // Dials, clocks and wheels.
  for (const auto& [name, taps] : dial_lock_taps()) v.push_back({name, &MovesDrawn::play_dial_locks, false, -1});
  v.push_back({"RotatorWithStops", &MovesDrawn::play_dial_locks, false, -1});
  for (const auto& c : two_hand_clock_copies()) v.push_back({c.name, &MovesDrawn::play_clock_wheels, false, -1});
  for (const auto& c : colour_code_copies()) v.push_back({c.name, &MovesDrawn::play_clock_wheels, false, -1});
  for (const auto& c : angle_code_copies()) v.push_back({c.name, &MovesDrawn::play_clock_wheels, false, -1});
  v.push_back({"Rotate_Colour_arrow_G3_L10", &MovesDrawn::play_colour_wheel});
  for (const auto& c : handle_wheel_copies()) v.push_back({c.name, &MovesDrawn::play_handles});
  v.push_back({"Letter_Arrange_G3_L10", &MovesDrawn::play_letter_ring, false, -1});
  v.push_back({"Arrow_Puzzle", &MovesDrawn::play_slider_arrows});

  // Walks and pushes.
  v.insert(v.end(), {{"Frog_Puzzle_G5_L15", &MovesDrawn::play_frogs, false, -1},
                     {"Move_Red_Blue_G3_L14", &MovesDrawn::play_twin_walk},
                     {"Move_Without_Path2_1", &MovesDrawn::play_ray_step},
                     {"arrow_puzzle_G5_L4", &MovesDrawn::play_arrow_tour},
                     {"ches_swapp_many_posible_G4_L2", &MovesDrawn::play_knight},
                     {"color_based_move_G3_L14", &MovesDrawn::play_colour_walk, false, -1},
                     {"swapp_many_posible", &MovesDrawn::play_graph_walk},
                     {"Swap_Move2_ludo_G3_L11", &MovesDrawn::play_dice},
                     {"Swap_Move10_G5_L17", &MovesDrawn::play_row_shifter}});
  for (const std::string& c : view_scenes_of("Box_Move_")) v.push_back({c, &MovesDrawn::play_box_lifter});
  for (const GridSlideMoves& c : grid_slide_moves())
    if (c.kept.empty()) v.push_back({c.name, &MovesDrawn::play_grid_slide});

  // Other boards.
  for (const LineDrawData& c : line_draw_copies()) v.push_back({c.name, &MovesDrawn::play_line_draw});
  v.push_back({"Match_Symbol_G3_L13", &MovesDrawn::play_symbol_stages});
  v.push_back({"Piece_Fit2_G3_L18", &MovesDrawn::play_piece_fit});
  for (const CopyRecord& c : wave_match_copies()) v.push_back({c.name, &MovesDrawn::play_wave});
  v.push_back({"Floppy_Bird_Game", &MovesDrawn::play_flyer, false, 0, false});
  v.push_back({"TV_Color_Puzzle", &MovesDrawn::play_tv, false, 0, false});
  v.push_back({"PolyRotatePiece", &MovesDrawn::play_align});
  v.push_back({"Rotate_3D_Puzzle", &MovesDrawn::play_lamp_drum});

  // Boards of the live levels in their level scenes, in the level's frame.
  v.push_back({"lighthouse_L1", &MovesDrawn::play_lighthouse_L1, true});
  v.push_back({"lighthouse_L2", &MovesDrawn::play_lighthouse_L2, true});
  v.push_back({"garden_L1", &MovesDrawn::play_garden_L1, true});
  v.push_back({"garden_L2", &MovesDrawn::play_garden_L2, true});
  v.push_back({"level_demo", &MovesDrawn::play_level_demo, true});  // escape_L1 to the game, a link to it
  return v;
}

TEST_P(MovesDrawn, EveryChangedPieceShowsInThePixels) {
  if (!GetParam().level) start(GetParam().copy, GetParam().clue);
  ASSERT_FALSE(HasFatalFailure());
  (this->*GetParam().play)();
  EXPECT_GT(moves_, 0);
  EXPECT_GT(checked_, moves_ / 2) << "the moves changed the looks of too few pieces";
  if (GetParam().solves) {
    EXPECT_TRUE(solved_seen_ || any_solved()) << "the moves did not solve the board";
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, MovesDrawn, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.copy; });

}  // namespace
}  // namespace er::test
