#include "tools/level_walk.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "tools/level_check.h"
#include "tools/scene_check.h"

namespace er::level_walk {
namespace {

using scene_check::class_is;
using scene_check::numbered_name;
using scene_check::text_or;

// The progress flags a condition token tests.
enum Kind { Obj, Seen, Code, Door, Lock, Hit, kKinds };

std::optional<Kind> kind_of(std::string_view token) {
  const char* word = condition_kind(token);
  if (!word) return std::nullopt;
  static const std::map<std::string_view, Kind> kinds = {{"obj", Obj},   {"seen", Seen},  {"code", Code},
                                                         {"door", Door}, {"puzzle", Lock}, {"hit", Hit}};
  auto it = kinds.find(word);
  return it == kinds.end() ? std::nullopt : std::optional<Kind>(it->second);
}

bool is_flag(long long n) { return n > 0 && n < Global::kFlagCount; }

// The number after the first `skip` characters of a name, as the components read theirs.
int number_after(const std::string& name, std::size_t skip) {
  if (name.size() <= skip) return 0;
  const auto n = parse_int(std::string_view(name).substr(skip));
  return n && is_flag(*n) ? *n : 0;
}

int flag_field(const Json& c, const char* key) {
  long long n = 0;
  auto it = c.find(key);
  return it != c.end() && json_integer(*it, 0, Global::kFlagCount - 1, n) ? static_cast<int>(n) : 0;
}

// The numbers of a comma list ("3,4"), from entry `first` on.
std::vector<int> list_numbers(const std::string& list, std::size_t first = 0) {
  std::vector<int> out;
  if (is_no_condition(list)) return out;
  const auto tokens = split_condition_tokens(list);
  for (std::size_t i = first; i < tokens.size(); ++i)
    if (tokens[i].number && is_flag(*tokens[i].number)) out.push_back(*tokens[i].number);
  return out;
}

// A condition string as tokens; a token without a kind or a usable number
// has no kind here (the check reports it; the walk lets it hold).
struct Token {
  std::optional<Kind> kind;
  int number = 0;
};
using Condition = std::vector<Token>;
Condition condition_of(const std::string& s) {
  Condition out;
  if (is_no_condition(s)) return out;
  for (const ConditionToken& t : split_condition_tokens(s))
    out.push_back(t.number && is_flag(*t.number) ? Token{kind_of(t.text), *t.number} : Token{});
  return out;
}

struct Node {
  std::string name;
  int parent = -1;
  bool active = true;
  int room = 0;       // Bg<n> of the canvas
  int view = 0;       // the view zoom<k> of the view container
  int in_view = 0;    // the view it lies in
  bool loose = false; // below a puzzle's object, whose pieces the puzzle shows itself
};

using Shows = std::vector<int>;  // objects, by index

// What the player can do at an object once it is reachable.
struct Enter {  // a room's arrows and clues, or a control that moves to a room
  int node;
  std::vector<int> rooms, clues;
};
struct Hotspot {  // opens its view; shows its open look once the view is solved
  int node, view;
  std::vector<int> clues;
  Shows reveal;
};
struct Pickup {
  int node, item;
};
struct Board {  // takes the items of its ids; complete, it shows its content
  int node;
  std::vector<int> ids;
  Shows reveal;
  int clue, solves;  // solves: the view it solves, 0 none
};
struct DoorRule {
  int node, door;
  Shows reveal;
  int clue;
};
struct LockRule {  // solved with a puzzle inside it
  int node, lock;
  Shows reveal;
};
struct Event {  // shows its list while its condition holds
  int node;
  Condition cond;
  bool visibility_list;  // a Hide_Show entry, where a puzzle token never holds
  Shows shows;
};
struct PuzzleRule {
  int node, view, gate, hint;
  Condition need;
  int lock = -1;  // the lock it lies in
  Shows reveal;   // what its fields name
};
struct Reveal {  // a component the walk does not follow shows what it names
  int node;
  Shows shows;
};

struct State {
  std::vector<char> shown, reach, solved, locks;
  std::set<int> rooms, views;
  std::array<std::set<int>, kKinds> flags;
  bool changed = false;

  void add(std::set<int>& s, int v) {
    if (v > 0 && s.insert(v).second) changed = true;
  }
  void show(const Shows& list) {
    for (int i : list)
      if (!shown[static_cast<std::size_t>(i)]) shown[static_cast<std::size_t>(i)] = 1, changed = true;
  }
  void mark(std::vector<char>& v, int i) {
    if (!v[static_cast<std::size_t>(i)]) v[static_cast<std::size_t>(i)] = 1, changed = true;
  }
};

}  // namespace

struct Walk::Scene {
  std::vector<Node> nodes;
  std::map<std::string, int> by_path;
  std::vector<char> start_shown;
  std::set<int> views;
  std::vector<Enter> enters;
  std::vector<Hotspot> hotspots;
  std::vector<Pickup> pickups;
  std::vector<Board> boards;
  std::vector<DoorRule> doors;
  std::vector<LockRule> locks;
  std::vector<Event> events;
  std::vector<PuzzleRule> puzzles;
  std::vector<Reveal> reveals;
  std::vector<int> known;  // solver: its puzzle rule, -1 when not in the scene
  // Flags something the walk follows sets; a flag nothing sets is the
  // check's to report and holds here.
  std::array<std::set<int>, kKinds> sourced;
  std::set<int> free_clues;
  std::vector<char> showable, named;  // shown by what the walk follows; named by what it does not

  int find(const std::string& path) const {
    auto it = by_path.find(path);
    return it == by_path.end() ? -1 : it->second;
  }
  Shows list(const Json& c, const char* key) const {
    Shows out;
    auto it = c.find(key);
    if (it == c.end() || !it->is_array()) return out;
    for (const Json& e : *it)
      if (e.is_string())
        if (int i = find(e.get<std::string>()); i >= 0) out.push_back(i);
    return out;
  }
  // The "object" child (the open look) and a show list.
  Shows reveal(const std::string& path, const Json& c) {
    Shows out = list(c, "show_arr");
    if (int o = find(path + "/object"); o >= 0) out.push_back(o);
    for (int i : out) showable[static_cast<std::size_t>(i)] = 1;
    return out;
  }
  // Every object a component's fields name, at any depth; the clues of its
  // clue fields go to `clues`.
  Shows names(const Json& c, std::vector<int>* clues) const {
    Shows out;
    std::vector<std::pair<std::string, const Json*>> todo;
    for (auto it = c.begin(); it != c.end(); ++it) todo.emplace_back(it.key(), &it.value());
    while (!todo.empty()) {
      auto [key, v] = std::move(todo.back());
      todo.pop_back();
      if (v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) todo.emplace_back(it.key(), &it.value());
      } else if (v->is_array()) {
        for (const Json& e : *v) todo.emplace_back(key, &e);
      } else if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        if (int i = find(s); i >= 0 && key != "type") out.push_back(i);
        if (clues && key == "seen_true")
          for (int n : list_numbers(s)) clues->push_back(n);
        if (clues && numbered_name(key, "inner"))  // an item view's list: the item, then its clues
          for (int n : list_numbers(s, 1)) clues->push_back(n);
      } else if (clues && (key == "saw_another_hint" || key == "Saw_Another_Hint") && v->is_number_integer() &&
                 is_flag(v->get<long long>())) {
        clues->push_back(static_cast<int>(v->get<long long>()));
      }
    }
    return out;
  }

  void read(const Json& doc, const std::vector<Solver>& solvers);
  void component(int i, const std::string& path, const Json& c, const std::vector<Solver>& solvers,
                 std::map<int, int>& lock_of, std::vector<char>& puzzle_at);
};

void Walk::Scene::read(const Json& doc, const std::vector<Solver>& solvers) {
  struct Todo {
    const Json* json;
    int parent;
    std::string path;
  };
  std::vector<const Json*> jsons;
  std::vector<std::string> paths;
  std::vector<Todo> todo;
  if (auto roots = doc.find("objects"); doc.is_object() && roots != doc.end() && roots->is_array())
    for (auto it = roots->rbegin(); it != roots->rend(); ++it)
      if (it->is_object()) todo.push_back({&*it, -1, text_or(*it, "name")});
  while (!todo.empty()) {  // depth first, each object after its parent
    Todo t = std::move(todo.back());
    todo.pop_back();
    const int i = static_cast<int>(nodes.size());
    Node n;
    n.name = text_or(*t.json, "name");
    n.parent = t.parent;
    if (auto a = t.json->find("active"); a != t.json->end() && a->is_boolean()) n.active = a->get<bool>();
    nodes.push_back(std::move(n));
    jsons.push_back(t.json);
    by_path.emplace(t.path, i);
    if (auto kids = t.json->find("children"); kids != t.json->end() && kids->is_array())
      for (auto it = kids->rbegin(); it != kids->rend(); ++it)
        if (it->is_object()) todo.push_back({&*it, i, t.path + "/" + text_or(*it, "name")});
    paths.push_back(std::move(t.path));
  }
  const auto components = [&](std::size_t i) {
    std::vector<const Json*> out;
    if (auto cs = jsons[i]->find("components"); cs != jsons[i]->end() && cs->is_array())
      for (const Json& c : *cs)
        if (c.is_object()) out.push_back(&c);
    return out;
  };
  int container = -1;
  for (std::size_t i = 0; i < nodes.size() && container < 0; ++i)
    for (const Json* c : components(i))
      if (text_or(*c, "type") == "Global") container = find(text_or(*c, "zoom_container"));
  for (std::size_t i = 0; i < nodes.size() && container < 0; ++i)
    if (nodes[i].name == "zoom_container") container = static_cast<int>(i);

  showable.assign(nodes.size(), 0);
  named.assign(nodes.size(), 0);
  std::vector<char> in_container(nodes.size(), 0), puzzle_at(nodes.size(), 0);
  std::map<int, int> lock_of;  // object: the lock rule of the lock it lies in
  known.assign(solvers.size(), -1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Node& n = nodes[i];
    if (n.parent >= 0) {
      const auto p = static_cast<std::size_t>(n.parent);
      in_container[i] = in_container[p] || n.parent == container;
      if (n.parent == container)
        if (auto k = numbered_name(n.name, "zoom")) n.view = *k, views.insert(*k);
      if (!in_container[i] && nodes[p].parent < 0)
        if (auto r = numbered_name(n.name, "Bg")) n.room = *r;
      n.in_view = n.view ? n.view : nodes[p].in_view;
      n.loose = !n.room && !n.view && (nodes[p].loose || puzzle_at[p]);
      if (auto l = lock_of.find(n.parent); l != lock_of.end()) lock_of.emplace(static_cast<int>(i), l->second);
    }
    for (const Json* c : components(i)) component(static_cast<int>(i), paths[i], *c, solvers, lock_of, puzzle_at);
  }
  start_shown.assign(nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    // An inactive object that nothing the walk knows shows: something else
    // shows it (a puzzle's own code, a story step), so it counts as shown.
    start_shown[i] = nodes[i].active || (!showable[i] && !named[i]);
}

void Walk::Scene::component(int i, const std::string& path, const Json& c, const std::vector<Solver>& solvers,
                            std::map<int, int>& lock_of, std::vector<char>& puzzle_at) {
  const Node& n = nodes[static_cast<std::size_t>(i)];
  const std::string type = text_or(c, "type");
  if (type.empty()) return;
  const auto mark = [&](const Shows& s) {
    for (int j : s) showable[static_cast<std::size_t>(j)] = 1;
  };
  if (class_is(type, "Bg_Enter")) {
    Enter e{i, {flag_field(c, "left_bg_num"), flag_field(c, "right_bg_num")}, list_numbers(text_or(c, "seen_true"))};
    for (int k : e.clues) sourced[Seen].insert(k);
    enters.push_back(std::move(e));
  } else if (class_is(type, "Bgmove")) {
    // The strip's arrows go where the room's Bg_Enter says; another control to the room its name numbers.
    if (n.name != "left_arw" && n.name != "right_arw")
      if (int r = number_after(n.name, 3)) enters.push_back({i, {r}, {}});
  } else if (class_is(type, "Zoom_Touch")) {
    if (int k = number_after(n.name, 4)) {
      Hotspot h{i, k, list_numbers(text_or(c, "seen_true")), reveal(path, c)};
      for (int s : h.clues) sourced[Seen].insert(s);
      hotspots.push_back(std::move(h));
    }
  } else if (class_is(type, "CollectableBase")) {
    if (int k = number_after(n.name, 3)) pickups.push_back({i, k}), sourced[Obj].insert(k);
  } else if (class_is(type, "HitScript")) {
    Board b{i, {}, reveal(path, c), flag_field(c, "Saw_Another_Hint"), 0};
    if (auto ids = c.find("hit_arr"); ids != c.end() && ids->is_array())
      for (const Json& id : *ids)
        if (id.is_number_integer() && is_flag(id.get<long long>())) b.ids.push_back(static_cast<int>(id.get<long long>()));
    if (auto z = c.find("zoom_solve"); z != c.end() && z->is_boolean() && z->get<bool>()) b.solves = n.in_view;
    for (int id : b.ids) sourced[Hit].insert(id);
    sourced[Seen].insert(b.clue);
    sourced[Code].insert(b.solves);
    boards.push_back(std::move(b));
  } else if (class_is(type, "Door_script")) {
    const int d = flag_field(c, "door_val") ? flag_field(c, "door_val") : number_after(n.name, 4);
    doors.push_back({i, d, reveal(path, c), flag_field(c, "saw_another_hint")});
    sourced[Door].insert(d);
    sourced[Seen].insert(doors.back().clue);
  } else if (class_is(type, "PuzzleLock")) {
    locks.push_back({i, number_after(n.name, 11), reveal(path, c)});
    sourced[Lock].insert(locks.back().lock);
    lock_of[i] = static_cast<int>(locks.size() - 1);
  } else if (class_is(type, "Hide_Show")) {
    if (auto entries = c.find("Condition_Event"); entries != c.end() && entries->is_array())
      for (const Json& e : *entries) {
        if (!e.is_object() || is_no_condition(text_or(e, "conditions"))) break;  // ends the list
        events.push_back({i, condition_of(text_or(e, "conditions")), true, list(e, "show_arr")});
        mark(events.back().shows);
      }
  } else if (class_is(type, "show_hide_chk")) {
    if (const std::string cond = text_or(c, "show_arr_condition"); !cond.empty()) {
      events.push_back({i, condition_of(cond), false, list(c, "show_arr")});
      mark(events.back().shows);
    }
  } else if (type != "Global" && type != "Hint_Script") {  // the hub's and the hints' lists show nothing
    int solver = -1;
    for (std::size_t s = 0; s < solvers.size() && solver < 0; ++s)
      if (solvers[s].type == type && find(solvers[s].path) == i) solver = static_cast<int>(s);
    std::vector<int> clues;
    Shows shows = names(c, &clues);
    for (int j : shows) named[static_cast<std::size_t>(j)] = 1;
    // A puzzle of a view solves it; one the check has no record of needs nothing but to be reached.
    const bool puzzle = solver >= 0 || (n.in_view && (class_is(type, "Puzzle") || class_is(type, "NumberLock") ||
                                                      level_check::level_of(type)));
    if (!puzzle) {
      for (int k : clues) free_clues.insert(k);
      if (!shows.empty()) reveals.push_back({i, std::move(shows)});
      return;
    }
    PuzzleRule p{i, n.in_view, 0, 0, {}, -1, std::move(shows)};
    if (solver >= 0) {
      const Solver& s = solvers[static_cast<std::size_t>(solver)];
      p.gate = s.gate_clue;
      p.hint = is_flag(s.clue.saw_another_hint) ? s.clue.saw_another_hint : 0;
      p.need = condition_of(s.clue.need_conditions);
      known[static_cast<std::size_t>(solver)] = static_cast<int>(puzzles.size());
    } else {
      for (int k : clues) free_clues.insert(k);  // what a kind sets is its own
    }
    if (auto l = lock_of.find(i); l != lock_of.end()) p.lock = l->second;
    sourced[Code].insert(p.view);
    sourced[Seen].insert(p.hint);
    puzzles.push_back(std::move(p));
    puzzle_at[static_cast<std::size_t>(i)] = 1;
  }
}

Walk::Walk(const Json& doc, const std::vector<Solver>& solvers, const std::set<int>& free_clues)
    : scene_(std::make_unique<Scene>()) {
  scene_->free_clues = free_clues;
  scene_->read(doc, solvers);
}

Walk::~Walk() = default;

bool Walk::has_start() const {
  for (const Node& n : scene_->nodes)
    if (n.room == 1) return true;
  return false;
}

const std::set<int>& Walk::views() const { return scene_->views; }

Reach Walk::run(std::optional<std::size_t> blocked) const {
  const Scene& sc = *scene_;
  State s;
  s.shown = sc.start_shown;
  s.reach.assign(sc.nodes.size(), 0);
  s.solved.assign(sc.puzzles.size(), 0);
  s.locks.assign(sc.locks.size(), 0);
  s.rooms.insert(1);
  const int skip = blocked && *blocked < sc.known.size() ? sc.known[*blocked] : -1;
  const auto has = [&](Kind k, int n) {
    return s.flags[k].count(n) || !sc.sourced[k].count(n) || (k == Seen && sc.free_clues.count(n));
  };
  const auto holds = [&](const Condition& cond, bool visibility_list) {
    for (const Token& t : cond)
      if (t.kind && (visibility_list && *t.kind == Lock ? true : !has(*t.kind, t.number))) return false;
    return true;
  };
  const auto at = [&](int node) { return s.reach[static_cast<std::size_t>(node)] != 0; };
  do {
    s.changed = false;
    for (std::size_t i = 0; i < sc.nodes.size(); ++i) {
      const Node& n = sc.nodes[i];
      if (n.room) s.reach[i] = s.rooms.count(n.room);
      else if (n.view) s.reach[i] = s.views.count(n.view);
      else if (n.parent < 0) s.reach[i] = 1;
      else s.reach[i] = s.reach[static_cast<std::size_t>(n.parent)] && (s.shown[i] || n.loose);
    }
    for (const Enter& e : sc.enters)
      if (at(e.node)) {
        for (int r : e.rooms) s.add(s.rooms, r);
        for (int k : e.clues) s.add(s.flags[Seen], k);
      }
    for (const Hotspot& h : sc.hotspots)
      if (at(h.node)) {
        s.add(s.views, h.view);
        for (int k : h.clues) s.add(s.flags[Seen], k);
        if (has(Code, h.view)) s.show(h.reveal);
      }
    for (const Pickup& p : sc.pickups)
      if (at(p.node)) s.add(s.flags[Obj], p.item);
    for (const Board& b : sc.boards) {
      if (!at(b.node)) continue;
      bool complete = true;
      for (int id : b.ids) {
        if (has(Obj, id)) s.add(s.flags[Hit], id);
        complete = complete && s.flags[Hit].count(id);
      }
      if (!complete) continue;
      s.show(b.reveal);
      s.add(s.flags[Seen], b.clue);
      s.add(s.flags[Code], b.solves);
    }
    for (const DoorRule& d : sc.doors)
      if (at(d.node)) {
        s.add(s.flags[Door], d.door);
        s.show(d.reveal);
        s.add(s.flags[Seen], d.clue);
      }
    for (std::size_t l = 0; l < sc.locks.size(); ++l)
      if (s.locks[l]) {
        s.add(s.flags[Lock], sc.locks[l].lock);
        s.show(sc.locks[l].reveal);
      }
    for (const Event& e : sc.events)
      if (at(e.node) && holds(e.cond, e.visibility_list)) s.show(e.shows);
    for (std::size_t j = 0; j < sc.puzzles.size(); ++j) {
      const PuzzleRule& p = sc.puzzles[j];
      if (static_cast<int>(j) == skip || !at(p.node) || (p.gate && !has(Seen, p.gate)) || !holds(p.need, false))
        continue;
      s.mark(s.solved, static_cast<int>(j));
      s.add(s.flags[Code], p.view);
      s.add(s.flags[Seen], p.hint);
      if (p.lock >= 0) s.mark(s.locks, p.lock);
      s.show(p.reveal);
    }
    for (const Reveal& r : sc.reveals)
      if (at(r.node)) s.show(r.shows);
  } while (s.changed);
  Reach out;
  out.views = s.views;
  out.items = s.flags[Obj];
  for (int rule : sc.known) out.solved.push_back(rule >= 0 && s.solved[static_cast<std::size_t>(rule)]);
  return out;
}

}  // namespace er::level_walk
