/*
 * Runs the board on one number per tile: Property::val names the place where a tile now stands,
 * and the board is solved once tile i holds i. setup shuffles those numbers and pos_fun moves the
 * tiles to match a moment later. In click_fun a first tap selects; a second starts the slides and
 * schedules check_fun, which exchanges the pair's numbers through exchange_vals before counting.
 * on_kept_hide settles whatever is under way, so a hidden board keeps places and numbers in step.
 */
#include "puzzles/photo_swap/photo_swap.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

constexpr float kDeal = 0.01f;
constexpr float kPulse = 0.5f;
constexpr float kPulseScale = 1.15f;
constexpr float kSlide = 0.2f;
// Must stay longer than kSlide: the exchange drops the pair to their rest layers, which should not
// happen while they still slide.
constexpr float kCheck = 0.3f;
constexpr int kRaise = 100;

std::vector<int> one_to(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

SpriteMask* mask_of(GameObject* t) { return t ? t->get_component<SpriteMask>() : nullptr; }
Property* prop_of(GameObject* t) { return t ? t->get_component<Property>() : nullptr; }

}  // namespace

std::vector<std::string> photo_swap_faults(const PhotoSwapData& d) {
  if (d.rows == 3 || d.rows == 4) return {};
  return {std::to_string(d.rows) + " rows (3 or 4)"};
}

// total_objects is declared ahead of both arrays in the class, so it is set before one_to reads
// it: 3 rows give 15 tiles, 4 rows give 20.
Photo_Swap::Photo_Swap(const PhotoSwapData& d)
    : total_objects(kColumns * d.rows), change_arr(one_to(total_objects)), ans_arr(one_to(total_objects)) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 1.5f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Always;
}

void Photo_Swap::describe(Describe<Photo_Swap>& d) {
  d.field("swap_image", &Photo_Swap::swap_image)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Photo_Swap::scene_iobj_remove)
      .field("iobj_conditions", &Photo_Swap::scene_iobj_conditions)
      .op("pos_fun", &Photo_Swap::pos_fun);
}

GameObject* Photo_Swap::tile(int i) const {
  return i >= 1 && i < static_cast<int>(tiles_.size()) ? tiles_[static_cast<std::size_t>(i)].get() : nullptr;
}

void Photo_Swap::setup() {
  const std::string me = type_name() + ": ";
  Global::Shuffle_int_Array(change_arr);
  std::string dealt;
  for (int v : change_arr) dealt += std::to_string(v) + ",";
  log_info(dealt);
  // The spare entry at index 0 lets the tile number serve as the index. A tile that fails below
  // leaves its entry null, and tile() passes that on.
  tiles_.assign(static_cast<std::size_t>(total_objects) + 1, Ref<GameObject>{});
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* t = board_root().find_child("b" + std::to_string(i));
    SpriteMask* m = mask_of(t);
    if (!m) {
      log_error(me + (t ? "tile b" + std::to_string(i) + " has no SpriteMask" : "no tile b" + std::to_string(i)));
      continue;
    }
    tiles_[static_cast<std::size_t>(i)] = t;
    auto* p = t->add_component<Property>();
    // val starts as the dealt place and carries the later swaps: with an entry of 3, b1 gets val 3
    // and will stand where b3 was.
    p->val = change_arr[static_cast<std::size_t>(i - 1)];
    p->pos = m->front_sorting_order;
    // The tap area is the mask's window.
    auto* box = t->add_component<BoxCollider2D>();
    int w = 0, h = 0;
    // A 250 by 300 picture gives a box of 2.5 by 3; with no sprite, or a size that cannot be read,
    // the box is 1 by 1.
    box->size = !m->sprite.empty() && picture_size(m->sprite, w, h) ? Vec2{w / 100.0f, h / 100.0f} : Vec2{1, 1};
    if (GameObject* bg = t->find_child("bg"))
      if (auto* sr = bg->get_component<SpriteRenderer>()) sr->sprite = swap_image;
  }
  invoke("pos_fun", kDeal);
}

// Each tile to the place it was dealt, read from the tiles' recorded starts.
void Photo_Swap::pos_fun() {
  for (int i = 1; i <= total_objects; ++i) {
    Property* p = prop_of(tile(i));
    const Property* home = prop_of(tile(change_arr[static_cast<std::size_t>(i - 1)]));
    if (!p || !home) continue;
    // Live positions would not do here, since earlier turns of this loop have moved tiles: if b1
    // and b2 trade places, b1 already stands at b2's start when b2 looks for b1's.
    const Vec3 at = home->position;
    log_info(std::to_string(i) + "..." + std::to_string(p->position.x) + "," + std::to_string(p->position.y) + "," +
             std::to_string(p->position.z));
    tile(i)->set_local_position(at);
  }
}

bool Photo_Swap::takes(const GameObject& hit) const {
  return hit.name() == "skip" || hit.get_component<Property>() != nullptr;
}

// With b = 5 the mask runs from 4 to 6 and the picture sits at 5. Callers derive b from
// Property::pos, which keeps the scene's order; the mask's present front order would climb by one
// with each call.
void Photo_Swap::layer(GameObject* t, int b) {
  SpriteMask* m = mask_of(t);
  if (!m) return;
  m->front_sorting_order = b;
  if (GameObject* bg = t->find_child("bg"))
    if (auto* sr = bg->get_component<SpriteRenderer>()) sr->sorting_order = m->front_sorting_order;
  m->back_sorting_order = m->front_sorting_order - 1;
  m->front_sorting_order = m->front_sorting_order + 1;
}

void Photo_Swap::layer_at_rest(GameObject* t) {
  if (const Property* p = prop_of(t)) layer(t, p->pos);
}

void Photo_Swap::stop_pulse() {
  if (scale_Sequence.valid()) scale_Sequence.kill(false);
  scale_Sequence = Sequence{};
}

void Photo_Swap::click_fun() {
  GameObject* t = current_target.get();
  Property* p = prop_of(t);
  if (!p || !mask_of(t)) return;
  if (!mclip1) {
    Global::Play_Sound("clk_snd");
    mclip1 = t;
    const Vec3 s = t->local_scale();
    Tweens& tw = tweens();
    scale_Sequence = tw.sequence(t);
    scale_Sequence.append(tw.scale(t, Vec3{s.x * kPulseScale, s.y * kPulseScale, s.z}, kPulse))
        .append(tw.scale(t, s, kPulse));
    scale_Sequence.set_loops(-1, LoopType::Yoyo).set_auto_kill(false);
    current_target = nullptr;
    layer(t, p->pos + kRaise);
    return;
  }
  if (t == mclip1.get()) return;
  mclip2 = t;
  // The endless pulse has to stop first, or it would write over the scale set next.
  stop_pulse();
  mclip1->set_local_scale(prop_of(mclip1.get())->scale);
  Global::Play_Sound("move_btn_snd");
  move = false;
  const Vec3 a = mclip1->local_position(), b = mclip2->local_position();
  temp_pos1 = {a.x, a.y};
  temp_pos2 = {b.x, b.y};
  tweens().move_local(mclip1.get(), Vec3{temp_pos2.x, temp_pos2.y, 0}, kSlide);
  tweens().move_local(mclip2.get(), Vec3{temp_pos1.x, temp_pos1.y, 0}, kSlide);
  layer(mclip2.get(), p->pos + kRaise);
  invoke("check_fun", kCheck);
}

// The swapped pair trade places and go back to their rest layers.
void Photo_Swap::exchange_vals() {
  Property* a = prop_of(mclip1.get());
  Property* b = prop_of(mclip2.get());
  if (a && b) std::swap(a->val, b->val);
  layer_at_rest(mclip1.get());
  layer_at_rest(mclip2.get());
  mclip1 = nullptr;
  mclip2 = nullptr;
}

// With skip_val set nothing is counted and finish_check receives false. An absent tile counts as
// 0, which matches no place, since places start at 1.
void Photo_Swap::check_fun() {
  int count = 0;
  std::string text;
  if (!skip_val) {
    // A swap the hiding step finished has nothing left to exchange.
    if (mclip2) exchange_vals();
    for (int i = 1; i <= total_objects; ++i) {
      const Property* p = prop_of(tile(i));
      const int v = p ? p->val : 0;
      text += std::to_string(v) + ",";
      if (v == ans_arr[static_cast<std::size_t>(i - 1)]) ++count;
    }
  }
  log_info(text);
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

// Hidden with a tile pulsing: it stops at its recorded scale; hidden during
// a swap: the swap ends at once (its check runs when the view shows again).
void Photo_Swap::on_kept_hide() {
  stop_pulse();
  if (mclip2) {
    // Killing with true completes the slides, so both tiles stand at their ends before the numbers
    // change hands. exchange_vals then empties mclip2, which tells the pending check_fun that the
    // exchange is done.
    for (GameObject* t : {mclip1.get(), mclip2.get()}) tweens().kill(t, true);
    exchange_vals();
    move = true;
    return;
  }
  if (Property* p = prop_of(mclip1.get())) mclip1->set_local_scale(p->scale);
  layer_at_rest(mclip1.get());
  mclip1 = nullptr;
}

void register_photo_swap_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(photo_swap_copies(), copies_of<Photo_Swap, PhotoSwapData>("Photo", photo_swap_faults));
  });
}

}  // namespace er
