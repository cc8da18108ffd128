/*
 * Turns a panel by dragging and carries each lamp press through a timed chain. update() reads the
 * drag, casts a ray on a nearly still release and hands a lamp to click_fun(), which slides the
 * lamp and the brick facing it; rot_fun() steps the drum 0.3 s later, and check_fun() follows
 * after another 0.2 s to renew the facings and count the lit lamps. Input is off and mclip1 is set
 * along the chain, so presses do not overlap. Whether a lamp is lit is not stored but read from
 * its depth, so the slides must end before the check.
 */
#include "puzzles/lamp_drum/lamp_drum.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/motion/animation.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Kept below kDrumStep, so that lamp and brick have stopped sliding before the drum turns.
constexpr float kMove = 0.2f;       // a lamp's and a brick's move
constexpr float kDrumStep = 0.3f;   // press to drum step
// Both the length of the drum's turn and the wait for check_fun, so the facings are renewed as the
// turn ends.
constexpr float kDrumTurn = 0.2f;   // drum step to check

// One frame of turning by horizontal drags: the press keeps the angle, a
// held frame turns, the release logs the turn; true on the release.
bool turn_frame(World& w, float speed, float& y, float& start, float& end, GameObject& target, bool local) {
  // The caller keeps the angle in y; it is not read back from the target, whose x and z angles are
  // written as 0. start is taken before the held branch, so a turn in the press frame itself
  // counts towards the difference.
  Input& in = w.service<Input>();
  if (in.pointer_down()) start = y;
  if (in.pointer_held()) {
    // At speed 250, an axis value of 0.2 over a 0.02 s frame lowers y by 1 degree. y is not
    // wrapped at 360, so the difference from start holds across full turns.
    y -= speed * in.axis("Mouse X") * w.time().delta_time;
    if (local) target.set_local_euler_angles({0, y, 0});
    else target.set_euler_angles({0, y, 0});
  }
  if (!in.pointer_up()) return false;
  end = y;
  log_info("Mouse Down Angle: " + shortest_float_text(start) + ", Mouse Up Angle: " + shortest_float_text(end) +
           ", Difference: " + shortest_float_text(std::fabs(y - start)));
  return true;
}

// Each step reads the position afresh and writes back z alone, leaving x and y as they stand.
Tween move_local_z(GameObject* o, float to, float d) {
  return tweens().to([o] { return o->local_position().z; },
                     [o](float z) {
                       Vec3 p = o->local_position();
                       p.z = z;
                       o->set_local_position(p);
                     },
                     to, d, o, o);
}

struct DrumClass {
  bool puzzle_solved = false;
};

}  // namespace

// No test overlay; a tap is a skip, through the input flag and the view
// flag; the check follows a paid skip at once; success gives input back 5 s
// later and leaves the view open; a covered view keeps its drum.
Rotate_3D_Puzzle::Rotate_3D_Puzzle() {
  iobj_remove = "0";
  iobj_conditions = "";
  rules_.opening_test_fun = false;
  rules_.gate_move = false;
  rules_.gate_zoom = true;
  rules_.gate_mouse = true;
  rules_.low_coin_arg = "Coin";
  rules_.skip_tap_log = "skip";
  rules_.skip_check_delay = 0;
  rules_.refuse_when_solved = true;
  rules_.success_delay = 5;
  rules_.hand_over = PuzzleRules::HandOver::InputOnly;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
  // The first press looks up its brick in this table before any check has filled it.
  fresh_entries();
}

void Rotate_3D_Puzzle::describe(Describe<Rotate_3D_Puzzle>& d) {
  d.field("Main_Camera", &Rotate_3D_Puzzle::Main_Camera)
      .field("b1_start_pos", &Rotate_3D_Puzzle::b1_start_pos)
      .field("b1_end_pos", &Rotate_3D_Puzzle::b1_end_pos)
      .field("brick_start_pos", &Rotate_3D_Puzzle::brick_start_pos)
      .field("brick_end_pos", &Rotate_3D_Puzzle::brick_end_pos)
      .field("normal_lamp", &Rotate_3D_Puzzle::normal_lamp)
      .field("glow_lamp", &Rotate_3D_Puzzle::glow_lamp)
      .field("rotationSpeed", &Rotate_3D_Puzzle::rotationSpeed)
      .op("rot_fun", &Puzzle::held<&Rotate_3D_Puzzle::rot_fun>);
}

// At drum step 1 lamp i faces brick i, the same result check_fun's formula gives for a counter of
// 1.
void Rotate_3D_Puzzle::fresh_entries() {
  for (std::size_t i = 0; i < brick_entry_arr.size(); ++i) brick_entry_arr[i] = static_cast<int>(i);
}

bool Rotate_3D_Puzzle::puzzle_solved() const { return class_wide<DrumClass>(*this).puzzle_solved; }

GameObject* Rotate_3D_Puzzle::panel() const { return game_object().find_child("panel"); }

GameObject* Rotate_3D_Puzzle::lamp(int i) const {
  GameObject* p = panel();
  return p ? p->find_child(numbered("b", i)) : nullptr;
}

// Returns the inner "brick", which slides within its own "brick1".."brick8" parent; the drum's
// turn is applied further up, so the same z depths hold at every drum angle.
GameObject* Rotate_3D_Puzzle::brick(int i) const {
  GameObject* p = panel();
  GameObject* bricks = p ? p->find_child("bricks") : nullptr;
  GameObject* b = bricks ? bricks->find_child(numbered("brick", i)) : nullptr;
  return b ? b->find_child("brick") : nullptr;
}

void Rotate_3D_Puzzle::set_lamp_material(int i, const Material& m) {
  GameObject* l = lamp(i);
  GameObject* bulb = l ? l->find_child("Lamp") : nullptr;
  if (auto* mr = bulb ? bulb->get_component<MeshRenderer>() : nullptr) mr->set_material(m);
}

// A solved drum shows "object" in place of its panel.
void Rotate_3D_Puzzle::show_solved() {
  if (GameObject* o = game_object().find_child("object")) o->set_active(true);
  if (GameObject* p = panel()) p->set_active(false);
}

// Prepares what a press relies on: val and id on each lamp, and lamps and bricks out at their end
// depths. An incomplete pair is logged and left out while the rest are still set up; a missing
// lamp never counts as lit, so presses alone cannot then solve the drum.
void Rotate_3D_Puzzle::setup() {
  if (hub_flag(Global::code_arr, view(), "code_arr")) {
    show_solved();
    return;
  }
  const std::string me = type_name() + ": ";
  GameObject* bricks = panel() ? panel()->find_child("bricks") : nullptr;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* l = lamp(i);
    GameObject* b = bricks ? bricks->find_child(numbered("brick", i)) : nullptr;
    if (!l || !l->find_child("Lamp") || !b || !b->find_child("brick")) {
      log_error(me + "lamp or brick " + std::to_string(i) + " is missing");
      continue;
    }
    auto* lp = l->get_or_add_component<Property>();
    lp->val = i;
    lp->id = "lamp";
    b->get_or_add_component<Property>()->val = i;
    l->find_child("Lamp")->set_local_position(b1_end_pos);
    b->find_child("brick")->set_local_position(brick_end_pos);
    set_lamp_material(i, normal_lamp);
  }
}

// Turning needs no gate; a release that turned the panel at most a degree
// presses the lamp under the pointer, through the camera's ray; anything
// else there that carries a Property skips.
void Rotate_3D_Puzzle::update() {
  // Returning here also leaves out Puzzle::update(), so the base class's frame work stops along
  // with the dragging.
  if (puzzle_solved() || solved()) return;
  GameObject* p = panel();
  // turn_frame comes before the mouse_enabled test, so the panel still turns during a press. The
  // angles at press and release are compared, not the path between: 30 degrees out and back to
  // within half a degree of the start is still a press.
  if (p && turn_frame(world(), rotationSpeed, yRotation, startRotation, endRotation, *p, true) &&
      std::fabs(yRotation - startRotation) <= 1 && Global::mouse_enabled) {
    log_info("lamp press check");
    Camera* cam = Main_Camera ? Main_Camera.get() : Camera::main();
    RaycastHit hit = cam ? world().service<Physics3D>().raycast_from(*cam, world().service<Input>().pointer_position())
                         : RaycastHit{};
    GameObject* o = hit ? &hit.collider->game_object() : nullptr;
    auto* prop = o ? o->get_component<Property>() : nullptr;
    // click_fun reads its lamp from current_target, so this has to be set before the call.
    if (prop) current_target = o;
    if (prop && prop->id == "lamp") {
      click_fun();
    } else if (prop) {
      log_info("skip");
      skip_fun();
    }
  }
  Puzzle::update();
}

// Every hit of the 2D tap poll, "skip" or anything that carries a Property, skips.
bool Rotate_3D_Puzzle::takes(const GameObject& hit) const {
  return hit.name() == "skip" || hit.get_component<Property>() != nullptr;
}

void Rotate_3D_Puzzle::click_fun() {
  GameObject* t = current_target.get();
  auto* prop = t ? t->get_component<Property>() : nullptr;
  // A set mclip1 means the last press has not reached check_fun; the facing table is still the one
  // from before its drum turn.
  if (!prop || prop->id != "lamp" || mclip1) return;
  const int val = prop->val;
  if (val < 1 || val > total_objects) return;
  // Input stays off until check_fun, so an exit below that schedules no rot_fun has to give it
  // back.
  Global::mouse_enabled = false;
  Global::Play_Sound("puzzle_btn_click");
  GameObject* bulb = t->find_child("Lamp");
  GameObject* br = brick(brick_entry_arr[static_cast<std::size_t>(val)]);
  log_info(t->name());
  if (!bulb || !br) {
    Global::mouse_enabled = true;
    current_target = nullptr;
    return;
  }
  mclip1 = bulb;
  brick_clip = br;
  log_info("brick_clip" + (br->parent() ? br->parent()->name() : std::string()));
  // Example: the first press pushes in lamp 1 and brick 1, then the drum steps and lamp 1 faces
  // brick 2. Lamp 1 is in and brick 2 is out, so pressing lamp 1 again is refused. The tests take
  // the start z to be the lower one.
  const float lz = bulb->local_position().z, bz = br->local_position().z;
  // Both in: they slide out and the lamp loses its glow at once, whereas a lamp pushed in gets its
  // glow from check_fun.
  if (lz <= b1_start_pos.z && bz <= brick_start_pos.z) {
    move_local_z(bulb, b1_end_pos.z, kMove);
    move_local_z(br, brick_end_pos.z, kMove);
    set_lamp_material(val, normal_lamp);
    invoke("rot_fun", kDrumStep);
  } else if (lz >= b1_end_pos.z && bz >= brick_end_pos.z) {
    move_local_z(bulb, b1_start_pos.z, kMove);
    move_local_z(br, brick_start_pos.z, kMove);
    invoke("rot_fun", kDrumStep);
  } else {
    // The lamp and its brick differ: refused, the drum stays.
    Global::mouse_enabled = true;
    current_target = nullptr;
    mclip1 = nullptr;
    brick_clip = nullptr;
  }
}

void Rotate_3D_Puzzle::rot_fun() {
  // The clamp keeps the index within brick_rot_arr. The eighth press takes the counter from 8 to 9
  // and the drum on to -360 rather than back to 0; check_fun then sets the counter to 1, and the
  // ninth press turns to -45.
  brick_rot_cnt = std::min(brick_rot_cnt + 1, static_cast<int>(brick_rot_arr.size()) - 1);
  GameObject* p = panel();
  if (GameObject* bricks = p ? p->find_child("bricks") : nullptr)
    tweens().local_rotate(bricks, {0, brick_rot_arr[static_cast<std::size_t>(brick_rot_cnt)], 0}, kDrumTurn);
  invoke("check_fun", kDrumTurn);
}

// Uses the same depth test as check_fun but changes no material or facing; a lamp without its
// "Lamp" child counts as unlit.
int Rotate_3D_Puzzle::lit_count() const {
  int n = 0;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* l = lamp(i);
    GameObject* bulb = l ? l->find_child("Lamp") : nullptr;
    n += bulb && bulb->local_position().z <= b1_start_pos.z;
  }
  return n;
}

void Rotate_3D_Puzzle::check_fun() {
  if (brick_rot_cnt > total_objects) brick_rot_cnt = 1;
  int lit = 0;
  for (int i = 1; i <= total_objects; ++i) {
    // With the counter at 3, lamp 6 faces brick 8, and lamp 7 gets 9, which wraps to brick 1.
    int a = brick_rot_cnt + i - 1;
    if (a >= total_objects + 1) a -= total_objects;
    brick_entry_arr[static_cast<std::size_t>(i)] = a;
    GameObject* l = lamp(i);
    GameObject* bulb = l ? l->find_child("Lamp") : nullptr;
    const bool on = bulb && bulb->local_position().z <= b1_start_pos.z;
    lit += on;
    set_lamp_material(i, on ? glow_lamp : normal_lamp);
  }
  log_info("cnt..." + std::to_string(lit));
  mclip1 = nullptr;
  brick_clip = nullptr;
  // Short of eight lamps and without a skip, play goes on and input returns here. Otherwise input
  // stays off and finish_check takes over; a skip gets there with lamps still out.
  if (lit < total_objects && !skip_val) {
    Global::mouse_enabled = true;
    current_target = nullptr;
    return;
  }
  finish_check(true);
  // The flag below stops every drum of the class, so it is set only once solved() confirms the
  // finish.
  if (!solved()) return;
  class_wide<DrumClass>(*this).puzzle_solved = true;
  if (GameObject* p = panel())
    if (auto* anim = p->get_component<Animation>()) anim->play();
}

// Back to the start: every lamp and brick out, the drum and panel straight.
// The panel's kept angle returns with the next held frame. A solved drum
// shows as solved instead.
void Rotate_3D_Puzzle::reset_board() {
  if (solved() || hub_flag(Global::code_arr, view(), "code_arr")) {
    show_solved();
    return;
  }
  // Counter, facing table and drum angle describe one state: 1, the identity table and 0 degrees
  // belong together, and resetting one without the others would pair lamps with the wrong bricks.
  brick_rot_cnt = 1;
  GameObject* p = panel();
  GameObject* bricks = p ? p->find_child("bricks") : nullptr;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* l = lamp(i);
    if (GameObject* bulb = l ? l->find_child("Lamp") : nullptr) bulb->set_local_position(b1_end_pos);
    if (GameObject* br = brick(i)) br->set_local_position(brick_end_pos);
    set_lamp_material(i, normal_lamp);
  }
  if (bricks) bricks->set_local_euler_angles({0, 0, 0});
  if (p) p->set_local_euler_angles({0, 0, 0});
  fresh_entries();
  mclip1 = nullptr;
  current_target = nullptr;
  brick_clip = nullptr;
}

void Rotate_Y::describe(Describe<Rotate_Y>& d) { d.field("rotationSpeed", &Rotate_Y::rotationSpeed); }

// Turns in world angles, where the drum's panel uses local ones, and ignores the release result
// since nothing is pressed here.
void Rotate_Y::update() { turn_frame(world(), rotationSpeed, yRotation, startRotation, endRotation, game_object(), false); }

void register_lamp_drum_components() {
  register_once([] {
    register_puzzle_common();
    auto& r = component_registry();
    r.add<Rotate_3D_Puzzle>();
    r.add<Rotate_Y>();
  });
}

}  // namespace er
