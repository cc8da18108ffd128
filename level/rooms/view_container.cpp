/*
 * Manages the book pages that belong to zoomed views, the item lists of inner views, and the
 * fullscreen view. The components coordinate through the hub's statics: zoom and current_zoom name
 * the open view, inner_open and current_inner_num the inner view over it. Init loads the lists,
 * zoom_book_checker decides whether the book button is offered, and zoom_book_open and
 * zoom_book_close swap a page with the view it covers. Zoom_Fullscreen hides the surrounding
 * interface when enabled, and fullscreen_close brings it back and leaves the view.
 */
#include "level/rooms/view_container.h"

#include <array>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {
namespace {

using G = er::Global;
using InnerField = std::string Container_Zoom::*;

// Entry k - 1 is the field of inner view k, which lets describe, inner and Init loop over the
// views. The order must stay as it is, or a scene's list would land on another view.
constexpr std::array<InnerField, Container_Zoom::kInnerViews> kInnerFields = {
    &Container_Zoom::inner1,  &Container_Zoom::inner2,  &Container_Zoom::inner3,  &Container_Zoom::inner4,
    &Container_Zoom::inner5,  &Container_Zoom::inner6,  &Container_Zoom::inner7,  &Container_Zoom::inner8,
    &Container_Zoom::inner9,  &Container_Zoom::inner10, &Container_Zoom::inner11, &Container_Zoom::inner12,
    &Container_Zoom::inner13, &Container_Zoom::inner14, &Container_Zoom::inner15, &Container_Zoom::inner16,
    &Container_Zoom::inner17, &Container_Zoom::inner18, &Container_Zoom::inner19, &Container_Zoom::inner20,
    &Container_Zoom::inner21, &Container_Zoom::inner22, &Container_Zoom::inner23, &Container_Zoom::inner24,
    &Container_Zoom::inner25,
};

// Local x targets for the hub's Book_btn: -600 when the book is offered, -700 when it is not.
constexpr float kBookShown = -600;
constexpr float kBookHidden = -700;
constexpr float kBookSlide = 0.5f;

// The component is found by its type name. A null object and an object without a button both give
// null, which set_button ignores and button_enabled reads as disabled.
Component* button_of(GameObject* o) { return o ? o->get_component("Button") : nullptr; }

void set_button(GameObject* o, bool on) {
  if (Component* b = button_of(o)) b->set_enabled(on);
}

bool button_enabled(GameObject* o) {
  Component* b = button_of(o);
  return b && b->enabled();
}

}  // namespace

// --------------------------------------------------------- Container_Zoom

Ref<er::Global> Container_Zoom::Global;

void Container_Zoom::describe(Describe<Container_Zoom>& d) {
  for (int k = 1; k <= kInnerViews; ++k) d.field("inner" + std::to_string(k), kInnerFields[k - 1]);
  d.field("Zoom_Book", &Container_Zoom::Zoom_Book)
      .field("Book_Btn", &Container_Zoom::Book_Btn)
      .field("Zoom_Book_mc", &Container_Zoom::Zoom_Book_mc)
      .op("Init", &Container_Zoom::Init)
      .op("zoom_book_checker", &Container_Zoom::zoom_book_checker)
      .op("zoom_book_open", &Container_Zoom::zoom_book_open)
      .op("zoom_book_close", &Container_Zoom::zoom_book_close);
}

// Views count from 1, and a number outside 1 to kInnerViews gives null. Init dereferences the
// result unchecked because its loop stays inside that range.
const std::string* Container_Zoom::inner(int k) const {
  if (k < 1 || k > kInnerViews) return nullptr;
  return &(this->*kInnerFields[k - 1]);
}

void Container_Zoom::Init() {
  find_hub(*this, Global);
  for (int k = 1; k <= kInnerViews; ++k) {
    const std::string& entry = *inner(k);
    if (entry.empty()) continue;
    // For inner3 = "4,9" this appends 4 and 9 to inner_arr[3]. Items that are not numbers, or not
    // below kFlagCount, are logged and skipped.
    for (int n : number_list(entry, G::kFlagCount, "inner" + std::to_string(k) + " item")) G::inner_arr[k].push_back(n);
  }
}

void Container_Zoom::check_book(er::Global& hub) {
  if (!hub.zoom_container) return;
  if (auto* cz = hub.zoom_container->get_component<Container_Zoom>()) cz->zoom_book_checker();
}

GameObject* Container_Zoom::book_page() const {
  if (!Zoom_Book_mc) return nullptr;
  // A view beyond the book flags cannot have a page.
  if (!index_in_range(G::current_zoom, G::kBookCount, "book page of view")) return nullptr;
  GameObject* page = Zoom_Book_mc->find_child("book" + std::to_string(G::current_zoom));
  // A page object without children counts as no page, so the checker withdraws the book for that
  // view.
  return page && page->child_count() > 0 ? page : nullptr;
}

void Container_Zoom::zoom_book_checker() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  // Returns before the condition is looked up, so views without a page need no entry in Zoom_Book.
  if (!book_page()) {
    set_shown(Zoom_Book_mc, false);
    bridge::move_local_x(hub->Book_btn, kBookHidden, kBookSlide);
    set_button(Book_Btn, false);
    return;
  }
  int k = G::current_zoom;
  bool ok = false;
  std::string cond;
  // Zoom_Book is indexed by view number, so view 3 uses entry 3. Without an entry, ok stays false
  // and the book is hidden.
  if (k < static_cast<int>(Zoom_Book.size())) {
    cond = Zoom_Book[k];
    ok = G::conditions_checker(cond);
  } else {
    log_error("Container_Zoom: Zoom_Book has no entry for view " + std::to_string(k));
  }
  log_info(cond + "..check..." + flag_text(ok));
  // An open inner view hides the book even when the condition holds.
  if (!ok || G::inner_open) {
    log_info("hide book");
    set_shown(Zoom_Book_mc, false);
    bridge::move_local_x(hub->Book_btn, kBookHidden, kBookSlide);
    set_button(Book_Btn, false);
  } else {
    log_info("show book");
    // Only the button is offered here; the page stays closed until zoom_book_open.
    set_shown(Book_Btn, true);
    set_button(Book_Btn, true);
  }
  GameObject* room = background_of(*hub, G::current_bg);
  bool room_shown = room && room->active_self();
  // This last move settles the position on both paths above and reads the button state they just
  // set, so it has to follow them. The button slides to -600 only when a view is open, the current
  // room is hidden and the button is enabled; with the room still active it goes to -700.
  float x = (!G::zoom || room_shown) ? kBookHidden : (button_enabled(Book_Btn) ? kBookShown : kBookHidden);
  bridge::move_local_x(hub->Book_btn, x, kBookSlide);
}

// The inner view wins when both flags are set. Opening and closing the book both ask here, so
// closing restores the view that opening hid only if these flags and numbers have not changed in
// between.
GameObject* Container_Zoom::covered_view(er::Global& hub) const {
  if (G::inner_open && G::current_inner_num != 0) return in_container(hub, "inner" + std::to_string(G::current_inner_num));
  if (G::zoom) return view_of(hub, G::current_zoom);
  return nullptr;
}

void Container_Zoom::zoom_book_open() {
  G* hub = find_hub(*this, Global);
  GameObject* page = book_page();
  // A page exists only when Zoom_Book_mc does, so the uses of Zoom_Book_mc below need no check of
  // their own.
  if (!hub || !page) return;
  G::book_open = true;
  page->set_active(true);
  set_shown(Zoom_Book_mc->find_child("Book_close"), true);
  set_shown(covered_view(*hub), false);
  Zoom_Book_mc->set_active(true);
}

void Container_Zoom::zoom_book_close() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject* page = nullptr;
  // Looks the page up directly instead of through book_page, so a page that has no children is
  // closed as well.
  if (Zoom_Book_mc && index_in_range(G::current_zoom, G::kBookCount, "book page of view"))
    page = Zoom_Book_mc->find_child("book" + std::to_string(G::current_zoom));
  if (page) {
    page->set_active(false);
    set_shown(Zoom_Book_mc->find_child("Book_close"), false);
    set_shown(covered_view(*hub), true);
    log_info("book_close");
  }
  // Runs with or without a page, so book_open is cleared even for a view that has none.
  set_shown(Zoom_Book_mc, false);
  G::book_open = false;
}

// -------------------------------------------------------- Zoom_Fullscreen

Ref<er::Global> Zoom_Fullscreen::Global;

void Zoom_Fullscreen::describe(Describe<Zoom_Fullscreen>& d) {
  d.op("fullscreen_close", &Zoom_Fullscreen::fullscreen_close);
}

// Takes effect each time the object is enabled; fullscreen_close is the counterpart that shows
// these three objects again.
void Zoom_Fullscreen::on_enable() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& canvas = canvas_of(*hub);
  set_shown(canvas.find_child("inventory"), false);
  set_shown(canvas.find_child("Menu"), false);
  set_shown(in_container(*hub, "bg"), false);
  G::zoom_fullscreen = true;
}

void Zoom_Fullscreen::fullscreen_close() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  // Time returns to normal speed here, whatever scale was in force while the view was open.
  world().set_time_scale(1);
  hub->invoke("mouse_enab_fun", 0.2f);
  G::zoom_fullscreen = false;
  G::mouse_enabled = true;
  GameObject& canvas = canvas_of(*hub);
  set_shown(canvas.find_child("inventory"), true);
  set_shown(canvas.find_child("Menu"), true);
  // Shown for both cases below; the branch that leaves the view entirely hides it again.
  set_shown(in_container(*hub, "bg"), true);
  // With an inner view open, closing goes through close_item_view and this method leaves G::zoom
  // alone. Otherwise the whole zoom ends: the stack is emptied, the current room returns and the
  // view is hidden.
  if (G::inner_open) {
    Zoom_Touch::close_item_view(*hub);
  } else {
    G::zoom = false;
    Zoom_Touch::empty_stack();
    set_shown(background_of(*hub, G::current_bg), true);
    set_shown(in_container(*hub, "bg"), false);
    set_shown(in_container(*hub, "zoom_close"), false);
    // current_zoom is not cleared when the zoom ends, so it still identifies the view to hide at
    // this point.
    set_shown(view_of(*hub, G::current_zoom), false);
  }
  set_shown(in_container(*hub, "ibg"), false);
}

}  // namespace er
