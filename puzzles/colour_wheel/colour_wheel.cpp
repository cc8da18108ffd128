/*
 * Runs a wheel puzzle in which a press advances rot_val, starts the turning animation and
 * schedules check_fun for when that animation ends. The check flips one segment between its looks,
 * sets the exact angle, and lights a mark when all six segments agree; finish_check then learns
 * whether both marks are lit. rot_val changes at the press, ahead of the animation, and must be
 * folded back to 0..6 before the check, because val_arr has only seven entries.
 */
#include "puzzles/colour_wheel/colour_wheel.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

Rotate_Colour_arrow_G3_L10::Rotate_Colour_arrow_G3_L10(const ColourWheelData& d) {
  set_clue(d.clue);
  // The skip leaves Global.mouse_enabled alone and checks at once; the
  // wheel is kept under an item close-up.
  rules_.skip_clears_mouse = false;
  rules_.skip_check_delay = 0;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Rotate_Colour_arrow_G3_L10::describe(Describe<Rotate_Colour_arrow_G3_L10>& d) {
  d.field("rot_mc", &Rotate_Colour_arrow_G3_L10::rot_mc)
      .op("on_clk", &Rotate_Colour_arrow_G3_L10::click_fun)
      .op("move_enab_fun", &Rotate_Colour_arrow_G3_L10::move_enab_fun);
}

// Null when the field is unset and the child is absent; a turn then skips its animation but still
// counts and gets checked.
GameObject* Rotate_Colour_arrow_G3_L10::wheel() const {
  if (rot_mc) return rot_mc;
  return game_object().find_child("rot_mc");
}

GameObject* Rotate_Colour_arrow_G3_L10::segment_look(int n, const char* look) const {
  GameObject* w = wheel();
  GameObject* s = w ? w->find_child(numbered("b", n)) : nullptr;
  return s ? s->find_child(look) : nullptr;
}

// A missing segment or look counts as not shown, so it keeps the count below six and that look's
// mark unlit.
bool Rotate_Colour_arrow_G3_L10::look_shown(int n, const char* look) const {
  const GameObject* o = segment_look(n, look);
  return o && o->active_self();
}

bool Rotate_Colour_arrow_G3_L10::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const auto* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Rotate_Colour_arrow_G3_L10::click_fun() {
  GameObject* t = current_target;
  if (!t) return;
  const std::string& name = t->name();
  const bool stepped1 = name.find("btn1") != std::string::npos;
  const bool stepped2 = !stepped1 && name.find("btn2") != std::string::npos;
  const bool direct = !stepped1 && !stepped2 && name.find("btnhh") != std::string::npos;
  if (!stepped1 && !stepped2 && !direct) return;
  const auto* p = t->get_component<Property>();
  if (!p) return;
  if (p->val < 0 || p->val > kMaxTurn) {
    log_error(type_name() + ": button " + name + " turns by " + std::to_string(p->val) + ", outside 0.." +
              std::to_string(kMaxTurn) + "; the press is ignored");
    return;
  }
  // With both numbers at most 6 the sum is at most 12, inside the 18 entries of rot_arr.
  if (rot_val < 0 || rot_val > kMaxTurn) return;
  if (stepped1)
    stepped_turn(2, p->val, 1.0f);
  else if (stepped2)
    stepped_turn(3, p->val, 1.5f);
  else
    direct_turn(p->val);
}

// Brings 7..12 back to 1..6, so 5 + 4 = 9 becomes 3. A full turn stays 6 instead of becoming 0;
// val_arr gives segment 1 for either.
void Rotate_Colour_arrow_G3_L10::fold() {
  if (rot_val >= 7) rot_val -= 6;
}

// The animation shows `steps` sixths whatever the button's value; the check
// sets the true angle.
void Rotate_Colour_arrow_G3_L10::stepped_turn(int steps, int v, float check_delay) {
  move = false;
  const int r = rot_val;
  if (GameObject* w = wheel()) {
    Tweens& tw = tweens();
    Sequence seq = tw.sequence(w);
    // From position 5, two steps pass through 360 and 420 degrees; the angles run on past a full
    // turn so the wheel need not spin back.
    for (int i = 1; i <= steps; ++i)
      seq.append(tw.local_rotate_z(w, static_cast<float>(rot_arr[static_cast<std::size_t>(r + i)]), 0.5f));
  }
  rot_val = r + v;
  fold();
  invoke("check_fun", check_delay);
}

// Takes further presses while the wheel turns.
void Rotate_Colour_arrow_G3_L10::direct_turn(int v) {
  rot_val += v;
  // Read before folding, so position 5 plus 3 aims at 480 degrees by way of 360; the check later
  // sets the folded position 2, which is 120, the same direction.
  const int a = rot_arr[static_cast<std::size_t>(rot_val)];
  log_info(std::to_string(rot_val) + "..b.....rotation" + std::to_string(a));
  if (GameObject* w = wheel()) {
    Tweens& tw = tweens();
    const auto to = static_cast<float>(a);
    if (a > 360)
      tw.sequence(w).append(tw.local_rotate_z(w, 360.0f, 0.25f)).append(tw.local_rotate_z(w, to, 0.25f));
    else if (a > 180)
      tw.sequence(w).append(tw.local_rotate_z(w, 180.0f, 0.25f)).append(tw.local_rotate_z(w, to, 0.25f));
    else
      tw.local_rotate_z(w, to, 0.5f);
  }
  fold();
  // Either path above lasts half a second in total, which this delay matches.
  invoke("check_fun", 0.5f);
}

void Rotate_Colour_arrow_G3_L10::set_angle(int position) const {
  GameObject* w = wheel();
  if (!w) return;
  Vec3 e = w->local_euler_angles();
  e.z = static_cast<float>(rot_arr[static_cast<std::size_t>(position)]);
  w->set_local_euler_angles(e);
}

void Rotate_Colour_arrow_G3_L10::check_fun() {
  if (solved() || rot_val < 0 || rot_val > kMaxTurn) return;
  const int s = val_arr[static_cast<std::size_t>(rot_val)];
  GameObject* one = segment_look(s, "1");
  GameObject* two = segment_look(s, "2");
  // Read before either look changes, since both new states derive from it.
  const bool was_one = one && one->active_self();
  if (one) one->set_active(!was_one);
  if (two) two->set_active(was_one);
  set_angle(rot_val);
  GameObject* red = game_object().find_child("red");
  GameObject* blue = game_object().find_child("blue");
  if (!skip_val) {
    int c1 = 0, c2 = 0;
    for (int n = 1; n <= total_objects; ++n) {
      c1 += look_shown(n, "1");
      c2 += look_shown(n, "2");
    }
    log_info(std::to_string(c1) + "...cnt..." + std::to_string(c2));
    // One check lights at most one mark, so the two marks need separate checks.
    if (c1 >= total_objects) {
      if (red) red->set_active(true);
    } else if (c2 >= total_objects) {
      if (blue) blue->set_active(true);
    }
  }
  finish_check(red && red->active_self() && blue && blue->active_self());
}

// Leaves the marks as they are. All segments return to look 1, yet "red" is not lit here, because
// only a check lights marks.
void Rotate_Colour_arrow_G3_L10::reset_board() {
  for (int n = 1; n <= total_objects; ++n) {
    if (GameObject* o = segment_look(n, "1")) o->set_active(true);
    if (GameObject* o = segment_look(n, "2")) o->set_active(false);
  }
  rot_val = 0;
  set_angle(0);
}

void register_colour_wheel_components() {
  register_once([] {
    register_puzzle_common();
    // Static because registration keeps pointers into these records.
    static const std::vector<ColourWheelData> copies = {{"Rotate_Colour_arrow_G3_L10", PuzzleClue{}}};
    register_copies(copies, copies_of<Rotate_Colour_arrow_G3_L10, ColourWheelData>("Rotate_Colour_arrow_G3_L10"));
  });
}

}  // namespace er
