#include "puzzles/slot_cycle/slot_cycle.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

using slot_cycle::BoardData;

namespace {

// Where the object stands, as a reset puts it back.
void record(Property& p) {
  GameObject& o = p.game_object();
  p.position = o.local_position();
  p.scale = o.local_scale();
  p.rotation = o.local_euler_angles();
}

}  // namespace

// ------------------------------------------------------------ move_puzzle1

move_puzzle1::move_puzzle1(const BoardData& d) : data_(d), board_(d) {
  set_clue(d.clue);
  // Taps need Global.mouse_enabled too; a passing check on a view already
  // solved gives input back; a skip checks at once and stays paid when the
  // clue gate refuses it; the view closes without a sound; a board whose
  // view closes back to another view keeps its pieces.
  rules_.gate_mouse = true;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.skip_check_delay = 0;
  rules_.keep_refused_skip = true;
  rules_.refuse_when_solved = true;
  rules_.fail_gives_mouse = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
}

void move_puzzle1::describe(Describe<move_puzzle1>& d) { d.op("click_fun", &move_puzzle1::click_fun); }

GameObject* move_puzzle1::piece(int i) const {
  return i >= 1 && i < static_cast<int>(pieces_.size()) ? pieces_[static_cast<std::size_t>(i)].get() : nullptr;
}

GameObject* move_puzzle1::button(int k) const {
  return k >= 1 && k < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(k)].get() : nullptr;
}

Property* move_puzzle1::prop(int i) const {
  GameObject* o = piece(i);
  return o ? o->get_component<Property>() : nullptr;
}

void move_puzzle1::sync() {
  for (int i = 1; i <= board_.pieces(); ++i)
    if (Property* p = prop(i)) {
      p->val = board_.slot_of(i);
      p->pro = board_.mark(i);
    }
}

void move_puzzle1::setup() {
  const int n = data_.total_objects, m = data_.total_buttons;
  pieces_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  for (int i = 1; i <= n; ++i) {
    GameObject* o = game_object().find_child(numbered("b", i));
    if (!o) {
      log_error(type_name() + ": no piece b" + std::to_string(i));
      continue;
    }
    pieces_[static_cast<std::size_t>(i)] = o;
    Property* p = o->get_or_add_component<Property>();
    p->id = "b_num";
    record(*p);
  }
  buttons_.assign(static_cast<std::size_t>(m) + 1, nullptr);
  for (int k = 1; k <= m; ++k) {
    GameObject* b = game_object().find_child(numbered("btn", k));
    log_info(std::to_string(k) + "........" + (b ? b->name() : std::string()));
    if (!b) {
      log_error(type_name() + ": no button btn" + std::to_string(k));
      continue;
    }
    buttons_[static_cast<std::size_t>(k)] = b;
    record(*b->get_or_add_component<Property>());
    give_tap_area(*b);
  }
  board_.reset();
  sync();
}

void move_puzzle1::click_fun() {
  GameObject* hit = current_target;
  if (!hit) return;
  if (Property* p = hit->get_component<Property>(); p && p->id == "b_num") return;
  const std::string& name = hit->name();
  if (name.find("btn") == std::string::npos) return;
  const int k = number_after_prefix(name);
  if (k < 1 || k > data_.total_buttons) {
    log_error(type_name() + ": " + name + " names no button of this board");
    return;
  }
  press_button(k);
}

// A press: the click, the button's pulse, then the whole shift in this frame
// and the check 0.5 s later, when the pieces have arrived.
void move_puzzle1::press_button(int k) {
  move = false;
  count1 = 1;
  Global::Play_Sound("clk_snd");
  st = k;
  auto& tw = tweens();
  if (GameObject* b = button(k))
    if (Property* bp = b->get_component<Property>()) {
      const Vec3 s = bp->scale;
      Sequence pulse = tw.sequence(b);
      pulse.append(tw.scale(b, Vec3{s.x * 1.2f, s.y * 1.2f, s.z}, 0.2f)).append(tw.scale(b, s, 0.2f));
    }
  pressed();
  log_info("move");
  if (press) return;
  std::vector<LoopStep> steps;
  const bool whole = board_.press(k, steps);
  sync();
  for (const LoopStep& step : steps) {
    log_info("move");
    count1 += 1;
    GameObject* o = piece(step.piece);
    Property* dest = prop(step.to);
    if (o && dest) tw.move_local(o, Vec3{dest->position.x, dest->position.y, 0}, 0.5f);
  }
  // A validated loop always finds its pieces; should one not, the check
  // still comes, so the board takes taps again.
  if (!whole) log_error(type_name() + ": loop " + std::to_string(k) + " found no piece to carry");
  press = true;
  invoke(check_name(), 0.5f);
}

bool move_puzzle1::count_and_log() {
  log_info("ans..." + board_.answer_text());
  const int count = board_.count();
  log_info("cnt..." + std::to_string(count));
  return count >= data_.threshold;
}

void move_puzzle1::check_fun() {
  finish_check(count_and_log());
  if (!solved()) press = false;
}

// Every piece back on its own slot as recorded; the pending check is gone,
// so the board must not wait for it.
void move_puzzle1::reset_board() {
  board_.reset();
  sync();
  for (int i = 1; i <= board_.pieces(); ++i) {
    GameObject* o = piece(i);
    Property* p = prop(i);
    if (!o || !p) continue;
    o->set_local_position(p->position);
    o->set_local_scale(p->scale);
  }
  press = false;
}

// ------------------------------------------------------------ move_puzzle4_color

move_puzzle4_color::move_puzzle4_color(const BoardData& d) : move_puzzle1(d) {
  // Taps need no Global.mouse_enabled; no test for a view already solved; a
  // failed check leaves Global.mouse_enabled alone; the skip button shows a
  // frame later if the view still does; the skip checks after 0.1 s; the
  // door sound; pieces kept only under an item close-up.
  rules_.gate_mouse = false;
  rules_.refuse_when_solved = false;
  rules_.fail_gives_mouse = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void move_puzzle4_color::describe(Describe<move_puzzle4_color>& d) {
  d.field("path_glow", &move_puzzle4_color::path_glow).op("chk_fun", &Puzzle::held<&move_puzzle4_color::check_fun>);
}

GameObject* move_puzzle4_color::glow(int k) const { return game_object().find("bg/glow" + std::to_string(k)); }

namespace {
void light(GameObject* glow, bool on) {
  if (auto* sr = glow ? glow->get_component<SpriteRenderer>() : nullptr) sr->set_enabled(on);
}
}  // namespace

void move_puzzle4_color::pressed() {
  if (path_glow) light(glow(st), true);
}

void move_puzzle4_color::check_fun() {
  if (path_glow) light(glow(st), false);
  move_puzzle1::check_fun();
}

void move_puzzle4_color::reset_board() {
  move_puzzle1::reset_board();
  if (path_glow)
    for (int k = 1; k <= board().data().total_buttons; ++k) light(glow(k), false);
}

void register_slot_cycle_components() {
  register_once([] {
    register_puzzle_common();
    CopyKind<BoardData> kind{
        "move_puzzle", slot_cycle::validate,
        [](const BoardData& d) -> const ClassDesc& {
          return d.colour ? move_puzzle4_color::class_desc() : move_puzzle1::class_desc();
        },
        [](const BoardData& d) -> std::unique_ptr<Component> {
          if (d.colour) return std::make_unique<move_puzzle4_color>(d);
          return std::make_unique<move_puzzle1>(d);
        },
        {}};
    kind.seen_val_switch = true;
    register_copies(slot_cycle::level_tables(), kind);
  });
}

}  // namespace er
