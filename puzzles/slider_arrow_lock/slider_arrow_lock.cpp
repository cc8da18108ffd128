/*
 * Runs the view's presses on top of Puzzle. click_fun reads the Property that setup put on each
 * child and sends the press to an arrow or a slider. The board has no model of its own: the local
 * y of sliders and arrows is the state, read afresh on each press and by check_fun. Both kinds of
 * press clear move, start tweens and leave a delayed call to carry on once the motion is over.
 */
#include "puzzles/slider_arrow_lock/slider_arrow_lock.h"

#include <random>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {
constexpr const char* kArrowId = "arrow_2";
constexpr const char* kSliderId = "arrow_main";
}  // namespace

// A press on b2 reads entry 1 and moves b2, b3 and b4. Each list starts with the pressed slider
// itself, so it needs no separate move.
const std::vector<std::vector<int>>& Arrow_Puzzle::links() {
  static const std::vector<std::vector<int>> t = {{1, 4}, {2, 3, 4}, {3, 1, 2}, {4, 3}};
  return t;
}

// Compares against ranges, not exact heights: 1.25 goes to 0, 0 to -1.25, and -1.25 back to 1.25.
// It expects a slider at rest; one caught at 0.6 on its way down would count as middle and be sent
// to the bottom.
float Arrow_Puzzle::next_height(float y) {
  if (y > 1) return kMiddle;
  if (y < 0) return kTop;
  return kBottom;
}

Arrow_Puzzle::Arrow_Puzzle(const SliderArrowLockData& d) {
  set_clue(d.clue);
  // Presses need Global.mouse_enabled too; the opening step only offers the
  // skip button. A solved view refuses later checks, and a failed check gives
  // the room's input back. No door sound; the lock is kept while a view
  // stays open (a return to the enclosing view, the close after success).
  rules_.gate_mouse = true;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.skip_check_delay = 0.1f;
  rules_.refuse_when_solved = true;
  rules_.fail_gives_mouse = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
}

void Arrow_Puzzle::describe(Describe<Arrow_Puzzle>& d) {
  // The string move_enable_fun is also what the presses hand to invoke, so the two must change
  // together.
  d.field("strength", &Arrow_Puzzle::strength)
      .field("vibrato", &Arrow_Puzzle::vibrato)
      .field("randomness", &Arrow_Puzzle::randomness)
      .op("on_clk", &Arrow_Puzzle::click_fun)
      .op("move_enable_fun", &Arrow_Puzzle::move_enable_fun);
}

GameObject* Arrow_Puzzle::slider(int n) const { return game_object().find_child(numbered("b", n)); }
GameObject* Arrow_Puzzle::arrow(int n) const { return game_object().find_child(numbered("Arrow", n)); }

void Arrow_Puzzle::setup() {
  // One loop serves both kinds: arrows stop at 3, sliders run to 4. A missing child is logged and
  // the rest are still set up.
  for (int i = 1; i <= total_objects; ++i) {
    if (i <= kArrows) {
      if (GameObject* a = arrow(i)) {
        auto* p = a->get_or_add_component<Property>();
        p->id = kArrowId;
        p->val = i;
      } else {
        log_error(type_name() + ": no " + numbered("Arrow", i));
      }
    }
    if (GameObject* s = slider(i)) {
      auto* p = s->get_or_add_component<Property>();
      p->id = kSliderId;
      p->val = i;
      p->pro = 0;
    } else {
      log_error(type_name() + ": no " + numbered("b", i));
    }
  }
}

// Every routed press logs "000", the skip's too.
bool Arrow_Puzzle::takes(const GameObject& hit) const {
  if (hit.name() != "skip" && !hit.get_component<Property>()) return false;
  log_info("000");
  return true;
}

// Dispatches on the id given in setup; a target without a Property is left alone.
void Arrow_Puzzle::click_fun() {
  GameObject* t = current_target;
  auto* p = t ? t->get_component<Property>() : nullptr;
  if (!p) return;
  if (p->id == kArrowId)
    arrow_press(*t, *p);
  else if (p->id == kSliderId)
    slider_press(*t);
}

void Arrow_Puzzle::arrow_press(GameObject& a, const Property& p) {
  log_info("111");
  move = false;
  int count = 0;
  for (int n = 1; n <= total_objects; ++n) {
    const GameObject* s = slider(n);
    if (!s) continue;
    const float y = s->local_position().y;
    // For a given val at most one of the three tests can hold, so a slider adds 0 or 1. The middle
    // test is exact and relies on the slider having come to rest at 0. A missing slider adds
    // nothing, which keeps the count below 4 and the arrow refused.
    count += (p.val == 1 && y > 1) || (p.val == 2 && y == 0) || (p.val == 3 && y < 0);
  }
  Tweens& tw = tweens();
  if (count == total_objects) {
    // Both ends are included, so the falling arrow turns by a whole number of degrees from -200 to
    // 199.
    std::uniform_int_distribution<int> spin(-200, 199);
    const auto r = static_cast<float>(spin(tw.rng()));
    tw.move_local_y(&a, kDropped, 1.0f).set_ease(Ease::InQuad);
    tw.local_rotate(&a, {0, 0, r}, 1.0f).set_ease(Ease::InQuad);
    // Waits the same 1 s as the drop, because check_fun judges the arrow by its height.
    invoke("check_fun", 1.0f);
    return;
  }
  tw.shake_position(&a, 0.5f, strength, vibrato, randomness, true);
  invoke("move_enable_fun", 0.5f);
}

void Arrow_Puzzle::slider_press(GameObject& s) {
  // Skips the one-letter prefix, so b3 gives 3. The range test guards the k - 1 index into links.
  const int k = number_after_prefix(s.name(), 1);
  if (k < 1 || k > total_objects) {
    log_error(type_name() + ": slider " + s.name() + " is not b1..b" + std::to_string(total_objects));
    return;
  }
  log_info("222");
  move = false;
  Global::Play_Sound("clk_snd");
  Tweens& tw = tweens();
  for (int n : links()[static_cast<std::size_t>(k - 1)])
    if (GameObject* o = slider(n)) tw.move_local_y(o, next_height(o->local_position().y), 0.4f);
  // Comes 0.1 s after the 0.4 s tweens end, so the next press reads settled heights.
  invoke("move_enable_fun", 0.5f);
}

// An arrow counts as down below -2, which a finished drop to -8 is well past. With three arrows,
// more than 2 means all of them.
void Arrow_Puzzle::check_fun() {
  int count = 0;
  for (int n = 1; n <= kArrows; ++n)
    if (const GameObject* a = arrow(n)) count += a->local_position().y < -2;
  log_info("ans...");
  log_info("cnt..." + std::to_string(count));
  finish_check(count > 2);
}

// Arrows also lose the turn they took while falling; sliders only ever move, so their position is
// enough.
void Arrow_Puzzle::reset_board() {
  for (int i = 1; i <= total_objects; ++i) {
    if (i <= kArrows)
      if (GameObject* a = arrow(i))
        if (auto* p = a->get_component<Property>()) {
          a->set_local_position(p->position);
          a->set_local_euler_angles({0, 0, 0});
        }
    if (GameObject* s = slider(i))
      if (auto* p = s->get_component<Property>()) {
        s->set_local_position(p->position);
        p->val = i;
        p->pro = 0;
      }
  }
}

void register_slider_arrow_lock_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<SliderArrowLockData> copies = {{"Arrow_Puzzle", PuzzleClue{}}};
    register_copies(copies, copies_of<Arrow_Puzzle, SliderArrowLockData>("Arrow_Puzzle"));
  });
}

}  // namespace er
