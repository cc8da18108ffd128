#include "puzzles/wave_match/wave_match.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

constexpr float kBand = 8;  // the wave's sideways band is -kBand..kBand, its period 2 kBand
constexpr float kMinHeight = 0.5f, kMaxHeight = 1.5f;

}  // namespace

const std::vector<CopyRecord>& wave_match_copies() {
  static const std::vector<CopyRecord> t = {{"WavePuzzle_G3_L19", PuzzleClue{0, false, "", 17, "", "0"}}};
  return t;
}

// No skip and no clue gate; success marks clue 17 and closes the view 4 s
// later with the door sound; kept while an item close-up covers the view.
WaveBoardPart::WaveBoardPart(bool on_parent) {
  rules_.taps = false;
  rules_.gate = PuzzleRules::Gate::None;
  rules_.opening_test_fun = false;
  rules_.has_skip = false;
  rules_.success_delay = 4;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
  if (on_parent) rules_.board = PuzzleRules::BoardRoot::Parent;
}

WavePuzzle::WavePuzzle(const CopyRecord& r) : WaveBoardPart(false) { set_clue(r.clue); }

void WavePuzzle::setup() {
  GameObject* ray = game_object().find_child("Ray");
  if (!ray) {
    log_error(type_name() + ": no Ray");
    return;
  }
  ray->get_or_add_component<Property>();
  ray->set_active(true);
}

// The wave wraps by a period when it reaches the edge of its band, into
// [-kBand, kBand): the edge itself wraps once, not back and forth.
void WavePuzzle::update() {
  GameObject* ray = game_object().find_child("Ray");
  if (!ray) return;
  Vec3 p = ray->local_position();
  if (p.x >= kBand) p.x -= 2 * kBand;
  if (p.x < -kBand) p.x += 2 * kBand;
  ray->set_local_position(p);
}

void WavePuzzle::reset_board() {
  GameObject& o = game_object();
  if (GameObject* ray = o.find_child("Ray"))
    if (auto* p = ray->get_component<Property>()) {
      ray->set_local_scale(p->scale);
      ray->set_local_position(p->position);
    }
  for (const char* k : {"b1", "b2"})
    if (GameObject* b = o.find_child(k)) b->set_local_rotation(Quat::identity());
}

WaveKnob::WaveKnob(Role role) : WaveBoardPart(true), role_(role) {}

void WaveKnob::describe(Describe<WaveKnob>& d) { d.field("Wheel", &WaveKnob::Wheel); }

Property* WaveKnob::prop() const { return game_object().get_component<Property>(); }

WavePuzzle* WaveKnob::wave() const {
  GameObject* parent = game_object().parent();
  return parent ? parent->get_component<WavePuzzle>() : nullptr;
}

// The knob succeeds for the board: it takes the board's clue.
void WaveKnob::setup() {
  game_object().get_or_add_component<Property>();
  if (WavePuzzle* w = wave()) set_clue(w->clue());
  GameObject* parent = game_object().parent();
  Ray_Obj = parent ? parent->find_child("Ray") : nullptr;
  if (!Ray_Obj) log_error(type_name() + ": no Ray beside the knob");
}

// No view or input gate.
void WaveKnob::on_pointer_down(const PointerEvent&) { isRotating = true; }

// A step for every frame the pointer's angle round the knob changed.
void WaveKnob::update() {
  if (!isRotating || hub_flag(Global::code_arr, view(), "code_arr")) return;
  Camera* cam = Camera::main();
  Property* p = prop();
  GameObject* ray = Ray_Obj.get();
  if (!cam || !p || !ray) return;
  const Vec3 k = cam->world_to_viewport(game_object().position());
  const Vec2 s = world().service<Input>().pointer_position();
  const Vec3 m = cam->screen_to_viewport({s.x, s.y, 0});
  angle = std::atan2(k.y - m.y, k.x - m.x) * 57.29578f;
  if (angle != old_angle) {
    const bool forward = angle < old_angle;
    log_info(forward ? "forward" : "reverse");
    p->rot_val += forward ? -3.0f : 3.0f;
    if (role_ == Role::Phase) {
      Vec3 pos = ray->local_position();
      pos.x += forward ? -Ray_Speed : Ray_Speed;
      ray->set_local_position(pos);
    } else {
      Vec3 sc = ray->local_scale();
      const float y = sc.y + (forward ? -Ray_Scale : Ray_Scale);
      if (y >= kMinHeight && y <= kMaxHeight) {
        sc.y = y;
        ray->set_local_scale(sc);
      }
    }
    if (Wheel) Wheel->set_euler_angles({0, 0, p->rot_val});
  }
  old_angle = angle;
}

void WaveKnob::on_pointer_up(const PointerEvent&) {
  if (isRotating) release_test();
  isRotating = false;
}

// Both knobs test the whole wave.
void WaveKnob::release_test() {
  GameObject* ray = Ray_Obj.get();
  if (!ray) return;
  const float h = ray->local_scale().y;
  if (h < 0.97f || h > 1.03f) return;
  log_info("stage1111111_cleared");
  GameObject* first = ray->find_child("ray1");
  const float x = first ? first->position().x : 1e9f;
  if (x < -0.97f || x > 0.03f) return;
  log_info("stage222222222_cleared");
  const bool was = solved();
  finish_check(true);
  if (was || !solved()) return;
  if (GameObject* fx = ray->parent() ? ray->parent()->find_child("Final_Effect") : nullptr)
    tweens().scale(fx, {0.553f, 0.567144f, 0.567144f}, 3.5f);
}

void WaveKnob::reset_board() {
  if (WavePuzzle* w = wave()) w->reset_board();
}

// The knob's own turn is forgotten whenever it hides; its wheel keeps its
// look until the next turning frame.
void WaveKnob::on_disable() {
  if (Property* p = prop()) p->rot_val = 0;
  game_object().set_local_rotation(Quat::identity());
  isRotating = false;
  Puzzle::on_disable();
}

void register_wave_match_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(wave_match_copies(),
                    copies_of<WavePuzzle, CopyRecord>(
                        "WavePuzzle", {},
                        {{"Wave_Roatation", &WaveKnob::class_desc(),
                          [] { return std::make_unique<WaveKnob>(WaveKnob::Role::Phase); }},
                         {"Wave_Skew", &WaveKnob::class_desc(),
                          [] { return std::make_unique<WaveKnob>(WaveKnob::Role::Height); }}}));
  });
}

}  // namespace er
