#include "puzzles/align_fragments/align_fragments.h"

#include <random>

#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/motion/input.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

constexpr float kTurnTime = 0.5f;

// Within `tol` degrees of zero, for an angle in [0, 360).
bool near_zero(float a, float tol) { return a <= tol || a >= 360 - tol; }

}  // namespace

void PolyPiece::update() { game_object().set_rotation(Quat::identity()); }

// No clue gate and no test overlay; the skip checks at once without a coin
// test; the view closes 1 s after success, without the door sound; the
// board keeps its pose while a view or an item close-up covers it.
PolyRotatePiece::PolyRotatePiece() {
  iobj_conditions = "";
  rules_.gate_move = false;
  rules_.gate_zoom = true;
  rules_.gate = PuzzleRules::Gate::None;
  rules_.opening_test_fun = false;
  rules_.skip_coin_test = false;
  rules_.skip_check_delay = 0;
  rules_.refuse_when_solved = true;
  rules_.success_delay = 1;
  rules_.hand_over = PuzzleRules::HandOver::CloseView;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
}

void PolyRotatePiece::describe(Describe<PolyRotatePiece>& d) {
  d.field("rotationSpeed", &PolyRotatePiece::rotationSpeed)
      .field("minZ", &PolyRotatePiece::minZ)
      .field("maxZ", &PolyRotatePiece::maxZ)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions);
}

float PolyRotatePiece::draw(float lo, float hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(tweens().rng());
}

// The scramble: fragments at random depths, the piece at a random pose.
void PolyRotatePiece::setup() {
  const Vec3 pose{draw(50, 300), draw(50, 300), draw(50, 300)};
  GameObject& o = game_object();
  for (std::size_t i = 0; i < o.child_count(); ++i) {
    GameObject* f = o.child(i);
    Vec3 p = f->local_position();
    p.z = draw(minZ, maxZ);
    f->set_local_position(p);
    f->get_or_add_component<PolyPiece>();
  }
  o.set_local_euler_angles(pose);
}

// A tap on "skip", or on anything that carries a Property, skips.
bool PolyRotatePiece::takes(const GameObject& hit) const {
  return hit.name() == "skip" || hit.get_component<Property>() != nullptr;
}

void PolyRotatePiece::on_pointer_down(const PointerEvent& e) {
  if (e.collider3d && &e.collider3d->game_object() == &game_object()) dragging_ = true;
}

void PolyRotatePiece::on_pointer_drag(const PointerEvent&) {
  if (!dragging_) return;
  Input& in = world().service<Input>();
  GameObject& o = game_object();
  o.set_rotation(Quat::angle_axis(in.axis("Mouse X") * rotationSpeed, {0, 1, 0}) * o.rotation());
  o.set_rotation(Quat::angle_axis(in.axis("Mouse Y") * rotationSpeed, {1, 0, 0}) * o.rotation());
}

void PolyRotatePiece::on_pointer_up(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  release_test();
}

void PolyRotatePiece::release_test() {
  const Vec3 e = game_object().local_euler_angles();
  log_info(shortest_float_text(e.x) + "...XXXXXvalue.." + shortest_float_text(e.y));
  log_info(std::string(near_zero(e.x, 1) ? "True" : "False") + "...Condition.." + (near_zero(e.y, 1) ? "True" : "False"));
  if (!near_zero(e.x, 1.5f)) return;
  log_info("success111");
  if (hub_flag(Global::code_arr, view(), "code_arr") || !near_zero(e.y, 1.5f)) {
    log_info("Failed");
    return;
  }
  check_fun();
}

void PolyRotatePiece::check_fun() {
  const bool was = solved();
  finish_check(true);
  if (!was && solved()) ans_show();
}

void PolyRotatePiece::ans_show() {
  tweens().local_rotate(&game_object(), {0, 0, 0}, kTurnTime);
  set_collider(false);
}

void PolyRotatePiece::set_collider(bool on) {
  if (auto* box = game_object().get_component<BoxCollider>()) box->set_enabled(on);
}

// A drag cut short by the close ends without a test.
void PolyRotatePiece::on_disable() {
  dragging_ = false;
  Puzzle::on_disable();
}

// A new scramble of smaller angles, taken at once while the view is away.
void PolyRotatePiece::reset_board() {
  game_object().set_local_euler_angles({draw(50, 100), draw(50, 100), draw(50, 100)});
  set_collider(true);
}

void register_align_fragments_components() {
  register_once([] {
    register_puzzle_common();
    auto& r = component_registry();
    r.add<PolyRotatePiece>();
    r.add<PolyPiece>();
    r.add("Auto_Rotate_G3_L10", PolyPiece::class_desc(), [] { return std::make_unique<PolyPiece>(); });
  });
}

}  // namespace er
