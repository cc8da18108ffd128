/*
 * Walks the level's hint list from G::current_hint to the first entry that is not done, then shows
 * a hand or a message for it. walk() runs the loop, and the other steps answer with a Next:
 * advance the list, dispatch a name, point at one, or stop. The pointing steps find out what must
 * be opened or closed first, charge coins and place the hand. Progress and coins are static state
 * of er::Global. path_find_key holds a result of the latest search(), and move_Sequence the
 * running hand movement.
 */
#include "level/hints/hint_script.h"

#include <algorithm>
#include <optional>

#include "level/hints/board_fields.h"
#include "level/hub/global.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/motion/animation.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

using G = er::Global;

constexpr const char* kHandClip = "hand_circle";
constexpr float kPointSeconds = 2.2f;   // a hand at an object or a box
constexpr float kCloseSeconds = 2.1f;   // a hand at a close button
constexpr float kGlideSeconds = 2.0f;   // each leg of the box-to-board hand

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The holder itself counts as below it; a null holder holds nothing.
bool below(const GameObject& o, const GameObject* holder) {
  return holder && (&o == holder || o.is_child_of(holder));
}

// The number after the prefix of a target's name, checked against the flag arrays.
std::optional<int> flag_number(const GameObject& o, std::size_t prefix_len, std::string_view kind) {
  // "puzzle_lock3" with a prefix length of 11 gives 3. The range check lets callers index the flag
  // arrays with the result directly.
  auto n = number_after(o.name(), prefix_len);
  if (!n) {
    log_error("hint: " + o.name() + " names no " + std::string(kind) + " number");
    return std::nullopt;
  }
  if (!index_in_range(*n, G::kFlagCount, "hint: " + o.name() + " number")) return std::nullopt;
  return n;
}

// The position in inv_arr is also the index of the item's box in the inventory strip.
std::optional<std::size_t> inventory_index(int item) {
  auto it = std::find(G::inv_arr.begin(), G::inv_arr.end(), item);
  if (it == G::inv_arr.end()) return std::nullopt;
  return static_cast<std::size_t>(it - G::inv_arr.begin());
}

// The item whose box opens item view j, when the table has one.
std::optional<int> item_of_inner_view(int j) {
  // Entry 0 of a row is the item that opens the view. It is range-checked here, so callers can use
  // it on obj_arr at once.
  if (!index_in_range(j, G::inner_arr.size(), "hint: item view")) return std::nullopt;
  const auto& entry = G::inner_arr[static_cast<std::size_t>(j)];
  if (entry.empty()) {
    log_error("hint: item view inner" + std::to_string(j) + " has no item in the item-view table");
    return std::nullopt;
  }
  if (!index_in_range(entry[0], G::kFlagCount, "hint: item of inner" + std::to_string(j))) return std::nullopt;
  return entry[0];
}

bool view_open(int k) { return G::zoom && G::current_zoom == k; }
bool inner_view_open(int j) { return G::inner_open && G::current_inner_num == j; }

// zoom_container/<prefix><n> for the first n from 1 to `count` that holds `o`.
std::optional<int> holding_view(er::Global& hub, const GameObject& o, const char* prefix, int count, bool stop_at_gap) {
  for (int n = 1; n <= count; ++n) {
    GameObject* v = in_container(hub, numbered(prefix, n));
    if (!v) {
      // With the flag set, a missing zoom2 ends the search and zoom3 is not looked at; without it,
      // gaps are skipped.
      if (stop_at_gap) {
        log_info("zoom container missing zoom" + std::to_string(n));
        break;
      }
      continue;
    }
    if (below(o, v)) return n;
  }
  return std::nullopt;
}

}  // namespace

// search() counts on this leading slash when it cuts the root's name off the path.
std::string GetPath(const GameObject& o) {
  std::string s("/");
  s += o.path();
  return s;
}

Ref<er::Global> Hint_Script::Global;

void Hint_Script::describe(Describe<Hint_Script>& d) {
  d.field("hind_watched", &Hint_Script::hind_watched)
      .op("hint_button_fun", &Hint_Script::hint_button_fun)
      .op("hint_click_fun", &Hint_Script::hint_click_fun)
      .op("next_hint_activate_fun", &Hint_Script::next_hint_activate_fun)
      .op("hint_activate", &Hint_Script::hint_activate);
}

void Hint_Script::reset_program_state() { Global = nullptr; }

void Hint_Script::start() { find_hub(*this, Global); }

// The board sequence calls back into this component.
void Hint_Script::on_destroy() { move_Sequence.kill(); }

// The fallback looks the hub up from this object while the static reference is empty, as it is
// after reset_program_state().
er::Global* Hint_Script::hub() const { return Global ? Global.get() : er::Global::of(game_object()); }

// The larger of the declared totals and the container's real child count is used, so extra views
// in the scene still fit. With 10 views, 4 item views and 16 children the bound is 2 * 16 + 8 =
// 40.
int Hint_Script::entry_step_bound(const er::Global& hub) {
  int rooms = G::total_zoom_count + G::total_inner_count;
  if (hub.zoom_container) rooms = std::max(rooms, static_cast<int>(hub.zoom_container->child_count()));
  return 2 * rooms + 8;
}

// ------------------------------------------------------------------ the walk

void Hint_Script::hint_button_fun() {
  er::Global* g = hub();
  if (!g) return;
  // A glide left from an earlier press would go on moving the hand away from its new target.
  move_Sequence.kill();
  if (g->hand_mc)
    if (auto* a = g->hand_mc->get_component<Animation>()) {
      a->stop();
      if (a->find_clip(kHandClip)) a->set_time(kHandClip, 0);
    }
  const auto& list = g->hint_arr;
  if (list.empty()) return;
  if (!index_in_range(G::current_hint, list.size(), "hint: current_hint")) return;
  walk({Next::Dispatch, list[static_cast<std::size_t>(G::current_hint)]});
}

// Starts at a given name instead of the current entry; current_hint changes only if the walk
// advances.
void Hint_Script::hint_click_fun(const std::string& name) { walk({Next::Dispatch, name}); }

void Hint_Script::next_hint_activate_fun() { walk(advance()); }

// One press: a loop over the steps, each entry allowed a bounded number of
// dispatches and pointings, so a cycle in the scene data ends.
void Hint_Script::walk(Next next) {
  er::Global* g = hub();
  if (!g) return;
  const int bound = entry_step_bound(*g);
  int steps = 0;
  while (next.kind != Next::Stop) {
    switch (next.kind) {
      case Next::Advance: {
        const int size = static_cast<int>(g->hint_arr.size());
        // With five entries, index 3 moves on to 4; at 4 the list is used up and the walk stops.
        // The new index is kept, so the next press starts there.
        if (G::current_hint < size - 1) {
          G::current_hint += 1;
          // The bound applies to each list entry, so a long run of finished entries does not use
          // it up.
          steps = 0;
          next = {Next::Dispatch, g->hint_arr[static_cast<std::size_t>(G::current_hint)]};
        } else {
          log_info("Hint Not Available");
          next = stop();
        }
        break;
      }
      case Next::Dispatch:
      case Next::Point:
        // Dispatching and pointing share one counter, because a cycle can alternate between the
        // two.
        if (++steps > bound) {
          log_error("hint: the walk at " + next.name + " took more than " + std::to_string(bound) +
                    " steps (a cycle in the scene), stopped");
          return;
        }
        next = next.kind == Next::Dispatch ? dispatch(next.name) : show_hint(next.name);
        break;
      case Next::Stop: break;
    }
  }
}

// --------------------------------------------------------------- the search

std::string Hint_Script::path_finder(const std::string& name) { return search(name).path; }

// Returns the one object with exactly this name among those that count. None, or more than one,
// gives an empty result, since a hand at the wrong duplicate would mislead; names with
// "puzzle_lock" take the first match instead.
Hint_Script::Found Hint_Script::search(const std::string& name) {
  // Cleared on each call, so the key describes the latest search only. show_hint_in_view() reads
  // it after the search in show_hint(), and no other search may come in between.
  path_find_key.clear();
  er::Global* g = hub();
  GameObject* room = g ? background_of(*g, G::current_bg) : nullptr;
  const bool lock = has(name, "puzzle_lock");
  const bool zoom_name = has(name, "zoom");
  Found match;
  int count = 0;
  for (GameObject* o : world().all_objects()) {
    if (o->destroyed() || o->name() != name) continue;
    const std::string full = GetPath(*o);
    // Any path containing "Bg" counts, so objects in rooms other than the current one are found
    // too.
    bool counts = lock || below(*o, room) || has(full, "Bg");
    if (!counts && has(full, "zoom_container")) {
      if (!zoom_name) {
        counts = true;
      } else if (o->get_component<Zoom_Touch>()) {
        // Views in the container carry zoom names themselves. Zoom_Touch tells a hotspot from the
        // view of the same name, and the key records that the hotspot lies inside a view.
        counts = true;
        path_find_key = "zoom_zoom";
      }
    }
    if (!counts) continue;
    ++count;
    match.object = o;
    // The path below the level root ("Bg2/obj5").
    const std::size_t root_part = o->root()->name().size() + 2;
    // The 2 covers the slashes around the root's name: "/Level/Bg2/obj5" loses its first 7
    // characters. If the match is the root itself, the path is empty.
    match.path = full.size() > root_part ? full.substr(root_part) : std::string();
    if (lock) break;
  }
  if (count == 0) {
    log_warning("Could not find any objects with name: " + name);
    return {};
  }
  if (count > 1) {
    log_warning(std::to_string(count) + "Same name already available: " + name);
    return {};
  }
  return match;
}

// Picks the done test from the path first and the name second. These are substring tests, so a
// name that contains two of the words goes to the one tested first.
Hint_Script::Next Hint_Script::dispatch(const std::string& name) {
  Found f = search(name);
  if (!f.found()) {
    log_warning("null path");
    return stop();
  }
  GameObject& o = *f.object;
  const std::string& p = f.path;
  if (has(p, "puzzle_lock")) return check_puzzle_lock(o);
  if (has(p, "Bg")) {
    if (has(name, "board")) return check_board(o, true);
    if (has(name, "zoom")) return check_zoom(o);
    if (has(name, "obj")) return obj_check(o);
    if (has(name, "door")) return door_check(o);
    return stop();
  }
  if (has(p, "zoom_container")) {
    if (has(name, "board")) return check_board(o, false);
    if (has(name, "obj")) return obj_check(o);
    if (has(name, "door")) return door_check(o);
    if (has(name, "zoom")) return check_zoom(o);
    return stop();
  }
  log_info("hint: " + name + " is in no room and no view");
  return stop();
}

// --------------------------------------------------------------- done tests

Hint_Script::Next Hint_Script::check_puzzle_lock(GameObject& o) {
  auto n = flag_number(o, 11, "puzzle lock");
  if (!n) return stop();
  // A set flag means this entry is finished and the walk moves to the next one. The item and door
  // tests below follow the same pattern.
  if (G::puzzle_arr[*n]) return advance();
  return {Next::Point, numbered("puzzle_lock", *n)};
}

Hint_Script::Next Hint_Script::obj_check(GameObject& o) {
  auto n = flag_number(o, 3, "item");
  if (!n) return stop();
  if (G::obj_arr[*n]) return advance();
  return {Next::Point, numbered("obj", *n)};
}

Hint_Script::Next Hint_Script::door_check(GameObject& o) {
  auto n = flag_number(o, 4, "door");
  if (!n) return stop();
  if (G::door_arr[*n]) return advance();
  return {Next::Point, numbered("door", *n)};
}

// Decides in stages: is the board finished, is an item still to be found, and which carried item
// goes on it. Items not yet taken come before items to use.
Hint_Script::Next Hint_Script::check_board(GameObject& board, bool in_room) {
  er::Global* g = hub();
  if (!g) return stop();
  // In a single level, a board outside the current room counts as passed.
  if (in_room && g->Single_Level && !below(board, background_of(*g, G::current_bg))) return advance();
  auto* collider = board.get_component<Collider2D>();
  if (!collider) log_warning("hint: " + board.name() + " has no collider; taken as done");
  // A disabled collider is read as a finished board.
  if (!collider || !collider->enabled()) return advance();
  auto fields = board_fields(board);
  if (!fields) return stop();
  if (!fields->board_hint_end.empty() && G::conditions_checker(fields->board_hint_end)) return advance();
  // The hand ends at the board itself unless a slot "panel/<id>" still has an enabled collider;
  // the last such slot in the list wins.
  GameObject* end = &board;
  for (int id : fields->hit_arr) {
    if (!index_in_range(id, G::kFlagCount, "hint: " + board.name() + " item id")) return stop();
    if (GameObject* slot = board.find("panel/" + std::to_string(id)))
      if (auto* c = slot->get_component<Collider2D>(); c && c->enabled()) end = slot;
    // With hit_arr {4, 7}, item 4 taken and item 7 not, the hint goes to obj7 even though item 4
    // could be used already.
    if (!G::obj_arr[id]) return {Next::Point, numbered("obj", id)};
  }
  // Each item has been taken by now. The first one still in the inventory is shown; if none is
  // left, they have been used and the board is done.
  for (int id : fields->hit_arr)
    if (auto box = inventory_index(id)) return show_inv_board_hint(board.name(), *box, end);
  return advance();
}

// The order of the tests matters: explicit end conditions come first, then the solved flag, and
// only then the search for a clue elsewhere.
Hint_Script::Next Hint_Script::check_zoom(GameObject& hotspot) {
  auto k = flag_number(hotspot, 4, "view");
  if (!k) return stop();
  auto* z = hotspot.get_component<Zoom_Touch>();
  if (!z) {
    log_error("hint: " + hotspot.name() + " has no Zoom_Touch");
    return stop();
  }
  const Next point{Next::Point, hotspot.name()};
  // When this condition is set it decides alone, and the solved and seen flags below are not
  // consulted.
  if (!z->zoom_hint_end.empty()) return G::conditions_checker(z->zoom_hint_end) ? advance() : point;
  if (!z->zoom_end_conditions.empty() && G::conditions_checker(z->zoom_end_conditions)) return advance();
  if (G::code_arr[*k]) return advance();
  // Not solved at this point. A view that is its own puzzle, or one flagged as seen, is pointed at
  // directly.
  if (z->selfpuzzle || G::seen_arr[*k]) return point;
  if (!z->seen_true.empty() && z->already_viewed) return advance();
  // The item view that shows this view's clue.
  for (std::size_t j = 1; j < G::inner_arr.size(); ++j) {
    const auto& entry = G::inner_arr[j];
    // Entry 1 of a row names the view its item explains. With the row {12, 5}, view 5 leads to
    // item 12: its box if it is carried, obj12 if it was not taken, and the next list entry if it
    // was taken and is gone.
    if (entry.size() < 2 || entry[1] != *k) continue;
    const int item = entry[0];
    if (!index_in_range(item, G::kFlagCount, "hint: item of inner" + std::to_string(j))) return stop();
    if (auto box = inventory_index(item)) return show_hint_inner(*box, item);
    if (!G::obj_arr[item]) return {Next::Point, numbered("obj", item)};
    return advance();
  }
  log_warning("Something..self..puzzle..zoom..." + hotspot.name());
  return point;
}

// ----------------------------------------------------------------- pointing

Hint_Script::Next Hint_Script::show_hint(const std::string& name) {
  er::Global* g = hub();
  if (!g) return stop();
  // Searched anew, because the name can differ from the one dispatched and path_find_key must
  // belong to this target.
  Found f = search(name);
  if (!f.found()) return stop();
  GameObject& o = *f.object;
  GameObject* room = background_of(*g, G::current_bg);
  const bool in_room = has(f.path, "Bg");
  if (g->Single_Level && in_room && !below(o, room)) {
    log_warning("Hint..Issue..Another..Bg");
    return advance();
  }
  if (in_room) {
    // The view this hotspot opens is open already, so a hand at the hotspot would be no help. A
    // name without a number gives an empty optional, which equals no view.
    if (has(name, "zoom") && G::zoom && number_after(name, 4) == G::current_zoom) {
      // An open item view has to be closed before the view can be worked on.
      if (G::inner_open) {
        close_button_hand(in_container(*g, "ibg/zoom_close"));
        return stop();
      }
      GameObject* own = room ? room->find(numbered("zoom", G::current_zoom)) : nullptr;
      auto* z = own ? own->get_component<Zoom_Touch>() : nullptr;
      g->hint_viewer_fun(z && has(z->zoom_hint_end, "obj") ? "Take Object" : "Complete This");
      return stop();
    }
    // The target is in another room or covered by an open view, so the hint shows the way there
    // first. This part is not charged.
    if (!below(o, room) || G::zoom || G::inner_open) {
      go_bg_checker(o);
      return stop();
    }
    // The hand appears only if charge() agrees.
    if (charge(name)) point_at(o);
    return stop();
  }
  if (!below(o, g->zoom_container)) {
    log_info("hint...can not find " + o.name());
    return stop();
  }
  return show_hint_in_view(name, f);
}

// A target inside a view or an item view.
Hint_Script::Next Hint_Script::show_hint_in_view(const std::string& name, const Found& f) {
  er::Global* g = hub();
  if (!g) return stop();
  GameObject& o = *f.object;
  if (has(f.path, "inner")) {
    // Gaps in the numbering are skipped here, unlike for the zoom views below. If no item view
    // holds the target, view 1 is assumed.
    const int j = holding_view(*g, o, "inner", G::total_inner_count, false).value_or(1);
    auto item = item_of_inner_view(j);
    if (!item) return stop();
    // An item view opens from its item's box, so an item not yet taken must be found first.
    if (!G::obj_arr[*item]) return {Next::Point, numbered("obj", *item)};
    if (!inner_view_open(j)) {
      if (auto box = inventory_index(*item)) return show_hint_inner(*box, *item);
      log_warning("inner....error");
      return stop();
    }
    if (charge(name)) point_at(o);
    return stop();
  }
  const int m = holding_view(*g, o, "zoom", G::total_zoom_count, true).value_or(1);
  if (view_open(m)) {
    if (charge(name)) point_at(o);
    return stop();
  }
  // An ordinary target in a closed view sends the walk back to the hotspot zoom<m> that opens the
  // view. A hotspot that lies inside a view itself takes the longer way below.
  if (path_find_key != "zoom_zoom") return {Next::Dispatch, numbered("zoom", m)};
  auto k = number_after(name, 4);
  // The hotspot's own view is open, so a message replaces the hand, or a hand at the close button
  // if an item view is open too.
  if (k && view_open(*k)) {
    if (G::inner_open) {
      close_button_hand(in_container(*g, "ibg/zoom_close"));
      return stop();
    }
    auto* z = o.get_component<Zoom_Touch>();
    const bool solved = index_in_range(*k, G::kFlagCount, "hint: view number") && G::code_arr[*k];
    g->hint_viewer_fun(z && solved && has(z->zoom_hint_end, "obj") ? "Take Object" : "Complete This");
    return stop();
  }
  // The view that holds the hotspot: the second part of its path.
  const std::size_t first = f.path.find('/');
  // "zoom_container/zoom3/zoom7" has slashes at 14 and 20, which gives "zoom3": the outer view has
  // to be opened before zoom7 can be reached.
  const std::size_t second = first == std::string::npos ? first : f.path.find('/', first + 1);
  if (first == std::string::npos || second == std::string::npos) return stop();
  return {Next::Dispatch, f.path.substr(first + 1, second - first - 1)};
}

// Moves the hand from the item's box to the board, but only when the board can be seen. Otherwise
// it leads to the right room or view first, and the walk or a later press carries on from there.
Hint_Script::Next Hint_Script::show_inv_board_hint(const std::string& board_name, std::size_t box, GameObject* end) {
  er::Global* g = hub();
  if (!g) return stop();
  Found f = search(board_name);
  if (!f.found()) return stop();
  GameObject& board = *f.object;
  const std::string& p = f.path;
  if (has(p, "Bg")) {
    GameObject* room = background_of(*g, G::current_bg);
    if (!below(board, room)) {
      go_bg_checker(board);
      return stop();
    }
    // room is not null here, since below() has just accepted it as a holder. An inactive room
    // means that a view may cover it, and the item view is closed before the zoom view.
    if (!room->active_self()) {
      if (G::inner_open) {
        close_button_hand(in_container(*g, "ibg/zoom_close"));
        return stop();
      }
      if (G::zoom) {
        view_close_hand();
        return stop();
      }
    }
  } else if (has(p, "zoom_container")) {
    auto fields = board_fields(board);
    if (!fields) return stop();
    const bool inner = has(p, "inner");
    const char* prefix = inner ? "inner" : "zoom";
    // The holder found by the search is written back to the board, so later presses need no
    // search.
    if (fields->parent_mc.empty()) {
      const int count = inner ? G::total_inner_count : G::total_zoom_count;
      if (auto n = holding_view(*g, board, prefix, count, false)) {
        fields->parent_mc = numbered(prefix, *n);
        set_board_parent(*fields, fields->parent_mc);
      }
    }
    // 5 and 4 are the lengths of "inner" and "zoom": "inner2" gives 2.
    auto n = number_after(fields->parent_mc, inner ? 5 : 4);
    if (!n) {
      log_error("hint: " + board_name + " has no view in parent_mc (\"" + fields->parent_mc + "\")");
      return stop();
    }
    if (inner) {
      auto item = item_of_inner_view(*n);
      if (!item) return stop();
      if (!inner_view_open(*n)) {
        // The same order as for other targets in an item view: find the item, then open its box,
        // and only then use the board.
        if (!G::obj_arr[*item]) return {Next::Point, numbered("obj", *item)};
        if (auto at = inventory_index(*item)) return show_hint_inner(*at, *item);
        log_warning("inner...board..error");
        return stop();
      }
    } else if (!view_open(*n)) {
      return {Next::Dispatch, numbered("zoom", *n)};
    }
  } else {
    return stop();
  }
  // Comes after the checks on room and view, so leading the player there costs nothing under this
  // board's key.
  if (!charge(board_name)) return stop();
  GameObject* from = box_at(box);
  GameObject* hand = g->hand_mc;
  if (!from || !hand) return stop();
  // Both positions are read once; the hand does not follow objects that move during the glide.
  const Vec3 start = from->position();
  const Vec3 target = end ? end->position() : board.position();
  show_hand_at(start);
  Tweens& tw = world().service<Tweens>();
  // The first leg goes from the box to the box, so the hand rests there for 2 s before it glides
  // to the target for another 2 s. The callback then hides it. The sequence is kept in a member so
  // that the next press or on_destroy() can stop it.
  move_Sequence = tw.sequence(hand);
  move_Sequence.append(tw.move(hand, start, kGlideSeconds))
      .append(tw.move(hand, target, kGlideSeconds))
      .append_callback([this] { hint_activate(); });
  return stop();
}

Hint_Script::Next Hint_Script::show_hint_inner(std::size_t box, int item) {
  // The key is built from the item and not from the view, so one payment covers each hint that
  // leads to this box.
  if (!charge(numbered("inner_obj", item))) return stop();
  GameObject* from = box_at(box);
  if (!from) return stop();
  show_hand_at(from->position());
  invoke("hint_activate", kPointSeconds);
  return stop();
}

// Removes one obstacle per press, from the top down: the item view, then the zoom view, and last
// the wrong room, for which it shows a message. A room without a name gives no message.
void Hint_Script::go_bg_checker(GameObject& o) {
  er::Global* g = hub();
  if (!g) return;
  if (G::inner_open) return close_button_hand(in_container(*g, "ibg/zoom_close"));
  if (G::zoom) return view_close_hand();
  for (int b = 1; b <= G::total_bg_count; ++b) {
    if (!below(o, background_of(*g, b))) continue;
    const std::string name = g->room_name(b);
    if (!name.empty()) g->hint_viewer_fun("Go to " + name);
    return;
  }
}

// ------------------------------------------------------------ charge, hands

bool Hint_Script::charge(const std::string& key) {
  // A key equal to the last one or already recorded in hind_watched costs nothing. With 30 coins
  // and a price of 10, a new key leaves 20.
  er::Global* g = hub();
  if (!g) return false;
  const bool seen = has(hind_watched, key);
  if (G::last_hint_str != key && !seen) {
    // Tested before the deduction. On a refusal the key is not recorded either, so the same hint
    // is charged once there are enough coins.
    if (G::Coin < G::Hint_need_Coin) {
      g->low_coin_alert("Coin");
      return false;
    }
    G::Coin -= G::Hint_need_Coin;
    g->Coin_update();
  }
  // The last key is shared static state, while hind_watched is a field of this component; both are
  // updated for free hints as well.
  G::last_hint_str = key;
  if (!seen) hind_watched += "," + key;
  return true;
}

// Only starts the timer and places the hand; callers must have passed charge() before.
void Hint_Script::point_at(GameObject& o) {
  invoke("hint_activate", kPointSeconds);
  show_hand_at(o.position());
}

// Close-button hands are not charged, because they only clear the way to the hint itself.
void Hint_Script::close_button_hand(GameObject* button) {
  if (!button) {
    log_error("hint: the view container has no close button to point at");
    return;
  }
  show_hand_at(button->position());
  invoke("hint_activate", kCloseSeconds);
}

// The open view's own close button, else the container's.
void Hint_Script::view_close_hand() {
  er::Global* g = hub();
  if (!g) return;
  GameObject* own = in_container(*g, numbered("zoom", G::current_zoom) + "/zoom_close");
  close_button_hand(own ? own : in_container(*g, "zoom_close"));
}

GameObject* Hint_Script::box_at(std::size_t box) const {
  er::Global* g = hub();
  GameObject* b = g && g->Boxes ? g->Boxes->child(box) : nullptr;
  if (!b) log_error("hint: the inventory strip has no box " + std::to_string(box));
  return b;
}

void Hint_Script::show_hand_at(Vec3 world_position) {
  er::Global* g = hub();
  GameObject* hand = g ? g->hand_mc : nullptr;
  if (!hand) return;
  // Placed before it is activated, so the hand does not show at its old position.
  hand->set_position(world_position);
  hand->set_active(true);
  // Follows the activation, so that the clip is started on an active object.
  restart_hand_clip();
}

void Hint_Script::restart_hand_clip() const {
  er::Global* g = hub();
  auto* a = g && g->hand_mc ? g->hand_mc->get_component<Animation>() : nullptr;
  if (!a || !a->find_clip(kHandClip)) return;
  // Stopped and rewound before playing, so a second hint in quick succession starts the clip from
  // its first frame. Without the clip the hand is shown unanimated.
  a->stop();
  a->set_time(kHandClip, 0);
  a->play(kHandClip);
}

// Hides the hand, in spite of its name. The timers of the pointing functions and the end of the
// board sequence call it.
void Hint_Script::hint_activate() {
  er::Global* g = hub();
  if (g && g->hand_mc) g->hand_mc->set_active(false);
}

// ------------------------------------------------------------ FindObjectPaths

void FindObjectPaths::describe(Describe<FindObjectPaths>& d) {
  d.field("objectName", &FindObjectPaths::objectName).field("parentObject", &FindObjectPaths::parentObject);
}

// Logs the path of each live object with exactly this name and whether it lies below parentObject.
// It changes nothing in the scene; with no parent set, each match is reported as not a child of
// "null".
void FindObjectPaths::start() {
  int count = 0;
  const std::string parent = parentObject ? parentObject->name() : std::string("null");
  for (GameObject* o : world().all_objects()) {
    if (o->destroyed() || o->name() != objectName) continue;
    ++count;
    const std::string path = GetPath(*o);
    log_info(objectName + " path " + std::to_string(count) + ": " + path);
    if (parentObject && o->is_child_of(parentObject))
      log_info(objectName + " is a child of " + parent + " at path: " + path);
    else
      log_info(objectName + " is not a child of " + parent);
  }
  if (count == 0) log_error("Could not find any objects with name: " + objectName);
}

}  // namespace er
