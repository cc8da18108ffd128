/*
 * Builds and animates a column of item boxes that mirrors G::inv_arr by index. An addition runs in
 * timed steps: add_btn slides the boxes down to leave a gap, add_fun fills it, and clk_enab_fun
 * gives input back. These steps share adds_due_, the number of gaps still open. A removal detaches
 * its box before the others close up. Each frame, update draws just the boxes inside the strip's
 * window, whose markers are cached between calls.
 */
#include "level/items/strip.h"

#include <cstdint>
#include <string_view>

#include "platform/core/float_text.h"

#include "level/hub/global.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

using G = er::Global;

// The delays depend on each other: the frame's 0.6 s shrink ends before add_fun hides it at 0.7 s,
// and input returns 0.3 s later, one second after add_btn.
constexpr float kShiftSeconds = 0.3f;
constexpr float kFrameSeconds = 0.6f;
constexpr float kShowDelay = 0.7f;
constexpr float kInputDelay = 0.3f;
constexpr float kUnscrollSeconds = 0.7f;

std::string float_text(float v) { return er::shortest_float_text(v); }

}  // namespace

Ref<er::Global> box_add::Global;
float box_add::init_box_pos = 0;

void box_add::describe(Describe<box_add>& d) {
  d.op("add_btn1", &box_add::add_btn1)
      .op("add_btn", &box_add::add_btn)
      .op("add_fun", &box_add::add_fun)
      .op("clk_enab_fun", static_cast<void (box_add::*)(const std::string&)>(&box_add::clk_enab_fun))
      .op("i_remove", static_cast<void (box_add::*)(const std::string&)>(&box_add::i_remove));
}

void box_add::reset_program_state() {
  Global = nullptr;
  init_box_pos = 0;
}

box_add* box_add::of_hub(const er::Global& hub) {
  return hub.box_add ? hub.box_add->get_component<box_add>() : nullptr;
}

void give_item_collider(GameObject& picture) {
  if (picture.get_component<BoxCollider2D>()) return;
  // The size is divided by the picture's own scale to cancel it: at scale 2 the collider is 0.25
  // wide and still covers 0.5. A zero scale takes 0.5 instead of dividing by zero.
  Vec3 s = picture.local_scale();
  auto* c = picture.add_component<BoxCollider2D>();
  c->size = {s.x != 0 ? 0.5f / s.x : 0.5f, s.y != 0 ? 0.5f / s.y : 0.5f};
  c->is_trigger = true;
}

// ------------------------------------------------------------------ start

// The boxes are built once the hub has read the level's inventory: a strip
// that starts before the hub (below it in the same frame) builds in its first update.
void box_add::start() {
  find_hub(*this, Global);
  if (Global && Global->global_init) build();
}

void box_add::update() {
  if (!built_ && Global && Global->global_init) build();
  GameObject* boxes = built_ && Global ? Global->Boxes.get() : nullptr;
  if (!boxes) return;
  gather_box_sprites(*boxes);
  const StripWindow window = strip_window(*Global);
  for (auto& [box, sprites] : box_sprites_) {
    const bool drawn = !window.outside(*box);
    for (SpriteRenderer* r : sprites)
      if (r->enabled() != drawn) r->set_enabled(drawn);
  }
}

void box_add::gather_box_sprites(GameObject& boxes) {
  // The cached sprite pointers are used only while both clocks stand still and the children match
  // in order; otherwise a removed box or sprite could leave a dangling pointer in the list.
  bool same = !box_sprites_.empty() && sprites_roster_ == Component::roster_clock() &&
              sprites_siblings_ == GameObject::sibling_clock() && box_sprites_.size() == boxes.child_count();
  for (std::size_t i = 0; same && i < boxes.child_count(); ++i) same = box_sprites_[i].first == boxes.child(i);
  if (same) return;
  box_sprites_.clear();
  for (std::size_t i = 0; i < boxes.child_count(); ++i) {
    GameObject* box = boxes.child(i);
    box_sprites_.emplace_back(box, box->get_components_in_children<SpriteRenderer>(true));
  }
  sprites_roster_ = Component::roster_clock();
  sprites_siblings_ = GameObject::sibling_clock();
}

namespace {

// The window's markers as last found (asked for once a frame and once per
// item picture): kept while no object has moved among its siblings and each
// is still live under the names of its path.
struct StripMarkers {
  Ref<GameObject> canvas, down, bot, up;
  std::uint64_t siblings = 0;
};

bool still_at(const GameObject* o, const GameObject& canvas, std::string_view name) {
  if (!o || o->destroyed() || o->name() != name) return false;
  const GameObject* btn = o->parent();
  const GameObject* inventory = btn ? btn->parent() : nullptr;
  return inventory && btn->name() == "i_btn" && !btn->destroyed() && inventory->name() == "inventory" &&
         !inventory->destroyed() && inventory->parent() == &canvas;
}

}  // namespace

StripWindow strip_window(G& hub) {
  GameObject& canvas = canvas_of(hub);
  // A marker that was not found fails still_at, so a strip lacking one is searched again on each
  // call and gains its window as soon as the marker appears.
  thread_local StripMarkers kept;
  if (kept.canvas.get() != &canvas || kept.siblings != GameObject::sibling_clock() ||
      !still_at(kept.down, canvas, "ipanel_down") || !still_at(kept.bot, canvas, "bot_limit") ||
      !still_at(kept.up, canvas, "up_limit")) {
    kept.canvas = &canvas;
    kept.siblings = GameObject::sibling_clock();
    kept.down = canvas.find("inventory/i_btn/ipanel_down");
    kept.bot = canvas.find("inventory/i_btn/bot_limit");
    kept.up = canvas.find("inventory/i_btn/up_limit");
  }
  GameObject* down = kept.down;
  GameObject* bot = kept.bot;
  GameObject* up = kept.up;
  if (!down || !bot || !up) return {};
  return {true, down->position().x + 2, bot->position().y, up->position().y};
}

bool StripWindow::outside(const GameObject& box) const {
  if (!known) return false;
  const Vec3 at = box.position();
  // Only boxes left of the limit can be outside. The range includes its bottom and excludes its
  // top: with bottom -3 and top 4, a box at y -3 is drawn and one at y 4 is not.
  return at.x < left && (at.y < bottom || at.y >= top);
}

bool outside_strip_window(G& hub, const GameObject& box) { return strip_window(hub).outside(box); }

void box_add::build() {
  // Set before the check, so missing Boxes are logged once and not again on each update.
  built_ = true;
  G& hub = *Global;
  if (!hub.Boxes) {
    log_error("box_add: the hub names no Boxes");
    return;
  }
  init_box_pos = hub.Boxes->local_position().y;
  const int count = static_cast<int>(G::inv_arr.size());
  // With three entries the boxes land at -1.9, -0.95 and 0, the last entry on top.
  for (int i = 0; i < count; ++i) make_box(G::inv_arr[i], static_cast<float>(count - 1 - i) * -kStep);
}

GameObject* box_add::make_box(int item, float y) {
  G& hub = *Global;
  if (!hub.iBox || !hub.Boxes) {
    log_error("box_add: the hub names no iBox or no Boxes");
    return nullptr;
  }
  GameObject* box = world().instantiate(*hub.iBox, hub.Boxes);
  if (!box) return nullptr;
  box->set_local_position({0, y, 0});
  box->set_local_scale({1, 1, 1});
  box->set_active(true);
  // A box whose item number has no picture is still returned and stays under Boxes, so later boxes
  // keep the index of their entry.
  if (!index_in_range(item, box->child_count(), "box_add: item picture")) return box;
  GameObject* picture = box->child(static_cast<std::size_t>(item));
  picture->set_active(true);
  give_item_collider(*picture);
  return box;
}

void box_add::layout(float seconds) {
  GameObject* boxes = Global ? Global->Boxes : nullptr;
  if (!boxes) return;
  const int count = static_cast<int>(boxes->child_count());
  Tweens& tw = tweens();
  for (int i = 0; i < count; ++i) {
    GameObject* b = boxes->child(static_cast<std::size_t>(i));
    // An earlier slide may still be running; it is stopped so that two tweens don't pull the box
    // to different places.
    tw.kill(b);
    // With two boxes and one addition due, they go to -1.9 and -0.95, which leaves 0 free for the
    // new box.
    tw.move_local_y(b, static_cast<float>(count + adds_due_ - 1 - i) * -kStep, seconds);
  }
}

// --------------------------------------------------------------- addition

void box_add::add_btn1() {
  G* hub = find_hub(*this, Global);
  if (!hub || !hub->Boxes) return;
  float y = hub->Boxes->position().y;
  log_info(float_text(y));
  // The strip counts as scrolled when Boxes stands at world y 1 or higher; it then slides back to
  // its start so that the new box comes into sight.
  if (y >= 1.0f) {
    log_info("come111");
    tweens().move_local_y(hub->Boxes, init_box_pos, kUnscrollSeconds);
  } else {
    log_info("come222");
  }
  add_btn();
}

void box_add::add_btn() {
  G* hub = find_hub(*this, Global);
  if (!hub || !hub->Boxes) return;
  // Counted before the layout, which reads it to leave the gap.
  ++adds_due_;
  layout(kShiftSeconds);
  if (GameObject* frame = canvas_of(*hub).find_child("Box")) {
    frame->set_active(true);
    frame->set_local_scale({100, 1, 1});
    GameObject* second = hub->Boxes->child(1);
    float sx = second ? second->local_scale().x : 1.0f;
    tweens().scale(frame, Vec3{100 * sx, 100, 0}, kFrameSeconds);
  }
  invoke("add_fun", kShowDelay);
}

void box_add::add_fun() {
  G* hub = find_hub(*this, Global);
  // Lowered before the new box is placed. With one more collection still due it becomes 1, so this
  // box goes to -0.95 and the top place waits for the later item.
  if (adds_due_ > 0) --adds_due_;
  if (!hub || !hub->Boxes) return;
  set_shown(canvas_of(*hub).find_child("Box"), false);
  // The first entry without a box: the newest one, unless several collections are in flight.
  const std::size_t i = hub->Boxes->child_count();
  if (i >= G::inv_arr.size()) {
    // The entry went while it was on its way; close the place kept for it.
    layout(kShiftSeconds);
    invoke("clk_enab_fun", kInputDelay);
    return;
  }
  const int item = G::inv_arr[i];
  make_box(item, static_cast<float>(adds_due_) * -kStep);
  if (GameObject* icon = hub->tween_mc) {
    // The icon's children are indexed by item number, as the box's pictures are; an item outside
    // that range hides nothing here.
    if (item >= 0 && static_cast<std::size_t>(item) < icon->child_count()) icon->child(static_cast<std::size_t>(item))->set_active(false);
    set_shown(icon->find_child("effect"), false);
  }
  // The item number goes along so that clk_enab_fun can tell whether a later collection has
  // started since.
  invoke("clk_enab_fun", kInputDelay, std::to_string(item));
}

void box_add::clk_enab_fun(const std::string& item) {
  if (!item.empty()) {
    auto n = whole_number(item);
    // Item 5's call leaves input off while tween_val is 8, and item 8's own call then restores it.
    // A call without a readable number restores input at once.
    if (n && G::tween_val != 0 && G::tween_val != *n) return;  // a later collection is still in flight
  }
  G::tween_val = 0;
  G::mouse_enabled = true;
}

// ---------------------------------------------------------------- removal

void box_add::i_remove(const std::string& index) {
  G* hub = find_hub(*this, Global);
  if (!hub || !hub->Boxes) return;
  auto s = whole_number(index);
  if (!s) {
    log_error("box_add: i_remove: \"" + index + "\" is not a box index");
    return;
  }
  // An entry whose box is still on its way has none to take out.
  if (*s < 0 || static_cast<std::size_t>(*s) >= hub->Boxes->child_count()) return;
  i_remove(hub->Boxes->child(static_cast<std::size_t>(*s)));
}

void box_add::i_remove(GameObject* remove_box) {
  G* hub = find_hub(*this, Global);
  // The parent test also makes a second removal of the same box harmless: after the first one it
  // no longer sits under Boxes. G::inv_arr is not changed here.
  if (!hub || !hub->Boxes || !remove_box || remove_box->parent() != hub->Boxes) return;
  // Out of Boxes at once, so the child order matches the list again; gone at the frame end.
  tweens().kill(remove_box);
  remove_box->set_parent(hub->Boxes->parent(), true);
  world().destroy(remove_box);
  layout(kShiftSeconds);
}

}  // namespace er
