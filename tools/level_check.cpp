#include "tools/level_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "level/items/lens.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "puzzles/common/copies.h"
#include "shell/levels/level_progress.h"
#include "tools/level_build.h"
#include "tools/level_walk.h"
#include "tools/scene_check.h"

namespace er::level_check {
namespace {

namespace fs = std::filesystem;

using scene_check::class_is;
using scene_check::numbered_name;
using scene_check::text_or;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of 1..9 digits at `at`: its value, and `at` moved past it.
std::optional<int> digits_at(std::string_view s, std::size_t& at) {
  std::size_t end = at;
  while (end < s.size() && is_digit(s[end])) ++end;
  if (end == at || end - at > 9) return std::nullopt;
  int v = 0;
  std::from_chars(s.data() + at, s.data() + end, v);
  at = end;
  return v;
}

// Numbers of a list ("3" or "3,12"), from `first` on; bad entries are the scene checker's to report.
std::vector<int> numbers_of(const std::string& list, std::size_t first = 0) {
  std::vector<int> out;
  const auto tokens = split_condition_tokens(list);
  for (std::size_t i = first; i < tokens.size(); ++i)
    if (auto n = parse_int(tokens[i].text); n && *n > 0 && *n < Global::kFlagCount) out.push_back(*n);
  return out;
}

bool is_condition_key(const std::string& key) {
  return key.find("condition") != std::string::npos || key == "Condition_Event" ||
         (key.size() > 9 && key.compare(key.size() - 9, 9, "_hint_end") == 0);
}

// The kind word of a condition token ("obj", "seen", "code", "door", ...) and its number.
struct Token {
  std::string kind;
  int number = 0;
};
std::vector<Token> tokens_of(const std::string& cond) {
  std::vector<Token> out;
  if (is_no_condition(cond)) return out;
  for (const ConditionToken& t : split_condition_tokens(cond)) {
    if (!t.number) continue;
    if (const char* k = condition_kind(t.text)) out.push_back({k, *t.number});
  }
  return out;
}

// How a registered puzzle type's clue gate reads its view's clue, from a
// component made by the registry (cached by type); nothing for a type that is
// no puzzle or is not registered.
struct BoardGate {
  PuzzleRules::Gate gate;
  PuzzleClue clue;
};
const std::optional<BoardGate>& registered_gate(const std::string& type) {
  static std::map<std::string, std::optional<BoardGate>> known;
  auto it = known.find(type);
  if (it != known.end()) return it->second;
  std::optional<BoardGate> g;
  if (std::unique_ptr<Component> c = component_registry().create(type))
    if (const auto* board = dynamic_cast<const Puzzle*>(c.get())) g = BoardGate{board->rules().gate, board->clue()};
  return known.emplace(type, std::move(g)).first->second;
}

// Whether a gate reads the clue of the board's view; a gate of an unknown
// kind as a seen_val gate that self_puzzle turns off.
bool reads_view_clue(const std::optional<PuzzleRules::Gate>& gate, const PuzzleClue& c) {
  if (!gate) return c.seen_val != 0 && !c.self_puzzle;
  switch (*gate) {
    case PuzzleRules::Gate::SeenVal: return c.seen_val != 0;
    case PuzzleRules::Gate::SelfPuzzle: return !c.self_puzzle;
    case PuzzleRules::Gate::Always: return true;
    case PuzzleRules::Gate::None: return false;
  }
  return false;
}

// One component of the level: where it sits and its fields.
struct Place {
  std::string path;
  int view = 0;  // the view zoom<k> it is below, 0: none
  const Json* fields;
  std::string who(const std::string& type) const { return path + ": " + type; }
};

// What a level scene holds, read once, without recursion.
struct Level {
  std::map<std::string, std::vector<Place>> by_type;
  std::set<int> views;
  std::set<int> items;    // the hub's obj_names
  std::set<int> pickups;  // obj<k> objects that collect item k
  std::set<int> doors;
  std::map<int, std::set<std::string>> clue_set;   // seen<k>: what sets it
  std::map<int, std::set<std::string>> clue_read;  // seen<k>: what reads it
  std::vector<std::pair<std::string, Place>> boards;  // the puzzles in views, by type, whose gates may read the view's clue

  void read(const Json& doc) {
    struct Object {
      const Json* json;
      std::string path;
    };
    std::vector<Object> objects;
    std::vector<Object> todo;
    const Json& roots = doc["objects"];
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
      if (it->is_object()) todo.push_back({&*it, text_or(*it, "name")});
    while (!todo.empty()) {
      Object o = std::move(todo.back());
      todo.pop_back();
      auto kids = o.json->find("children");
      if (kids != o.json->end() && kids->is_array())
        for (auto it = kids->rbegin(); it != kids->rend(); ++it)
          if (it->is_object()) todo.push_back({&*it, o.path + "/" + text_or(*it, "name")});
      objects.push_back(std::move(o));
    }
    std::string container;
    for (const Object& o : objects)
      for (const Json* c : components(*o.json))
        if (text_or(*c, "type") == "Global") {
          container = text_or(*c, "zoom_container");
          read_hub(*c);
        }
    if (container.empty())
      for (const Object& o : objects)
        if (text_or(*o.json, "name") == "zoom_container" && container.empty()) container = o.path;
    for (const Object& o : objects) {
      const std::string name = text_or(*o.json, "name");
      int view = 0;
      if (!container.empty() && o.path.starts_with(container + "/")) {
        const std::string rest = o.path.substr(container.size() + 1);
        const std::string first = rest.substr(0, rest.find('/'));
        if (auto k = numbered_name(first, "zoom")) {
          view = *k;
          if (first == rest) views.insert(*k);
        }
      }
      for (const Json* c : components(*o.json)) {
        const std::string type = text_or(*c, "type");
        if (type.empty()) continue;
        Place p{o.path, view, c};
        if (auto k = numbered_name(name, "obj"); k && class_is(type, "CollectableBase")) pickups.insert(*k);
        if (auto k = numbered_name(name, "door"); k && class_is(type, "Door_script")) doors.insert(*k);
        if (view && class_is(type, "NumberLock")) clue_read[view].insert(p.who(type));  // a code lock reads its view's clue
        if (view && class_is(type, "Puzzle")) boards.emplace_back(type, p);
        read_fields(p, type);
        by_type[type].push_back(std::move(p));
      }
    }
  }

  static std::vector<const Json*> components(const Json& o) {
    std::vector<const Json*> out;
    auto it = o.find("components");
    if (it != o.end() && it->is_array())
      for (const Json& c : *it)
        if (c.is_object()) out.push_back(&c);
    return out;
  }

  void read_hub(const Json& hub) {
    auto names = hub.find("obj_names");
    if (names == hub.end() || !names->is_array()) return;
    for (std::size_t i = 1; i < names->size(); ++i)
      if ((*names)[i].is_string() && !(*names)[i].get<std::string>().empty()) items.insert(static_cast<int>(i));
  }

  // The clues a component's fields set and read, at any depth of its values.
  void read_fields(const Place& p, const std::string& type) {
    std::vector<std::pair<std::string, const Json*>> todo;
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) todo.emplace_back(it.key(), &it.value());
    while (!todo.empty()) {
      auto [key, v] = std::move(todo.back());
      todo.pop_back();
      if (v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) todo.emplace_back(it.key(), &it.value());
        continue;
      }
      if (v->is_array()) {
        for (const Json& e : *v) todo.emplace_back(key, &e);
        continue;
      }
      const std::string who = p.who(type) + "." + key;
      if (key == "seen_true" && v->is_string())
        for (int n : numbers_of(v->get<std::string>())) clue_set[n].insert(who);
      if ((key == "saw_another_hint" || key == "Saw_Another_Hint") && v->is_number_integer()) {
        const long long n = v->get<long long>();
        if (n > 0 && n < Global::kFlagCount) clue_set[static_cast<int>(n)].insert(who);
      }
      // An item view's list: the item, then the clues its opening sets.
      if (type == "Container_Zoom" && numbered_name(key, "inner") && v->is_string())
        for (int n : numbers_of(v->get<std::string>(), 1)) clue_set[n].insert(who);
      if (is_condition_key(key) && v->is_string())
        for (const Token& t : tokens_of(v->get<std::string>()))
          if (t.kind == "seen") clue_read[t.number].insert(p.who(type));
    }
  }
};

// The records' clues by copy name.
using Records = std::map<std::string, const PuzzleClue*>;

// A copy's clue as its place in the scene has it: the record's values, each
// replaced by the scene's where its component sets that field.
PuzzleClue clue_at(const PuzzleClue& record, const Place& p) {
  PuzzleClue c = record;
  const Json& f = *p.fields;
  long long n;
  if (auto it = f.find("seen_val"); it != f.end() && json_integer(*it, 0, Global::kFlagCount - 1, n))
    c.seen_val = static_cast<int>(n);
  if (auto it = f.find("saw_another_hint"); it != f.end() && json_integer(*it, 0, Global::kFlagCount - 1, n))
    c.saw_another_hint = static_cast<int>(n);
  if (auto it = f.find("selfpuzzle"); it != f.end() && it->is_boolean()) c.self_puzzle = it->get<bool>();
  if (auto it = f.find("need_conditions"); it != f.end() && it->is_string()) c.need_conditions = it->get<std::string>();
  if (auto it = f.find("iobj_conditions"); it != f.end() && it->is_string()) c.iobj_conditions = it->get<std::string>();
  if (auto it = f.find("iobj_remove"); it != f.end()) {
    if (it->is_string()) c.iobj_remove = it->get<std::string>();
    else if (json_integer(*it, 0, Global::kFlagCount - 1, n)) c.iobj_remove = n ? std::to_string(n) : "";
  }
  return c;
}

class Checker {
 public:
  Checker(const std::string& file, const Level& level, const Records& records, std::vector<Problem>& out)
      : file_(file), level_(level), records_(records), out_(out) {}

  void copy(const Copy& c, LevelRef ref) {
    auto it = level_.by_type.find(c.name);
    if (it == level_.by_type.end()) {
      report("the level has no " + c.name + " (its name puts it in game " + std::to_string(ref.game) +
             "'s level " + std::to_string(ref.level) + ")");
      return;
    }
    if (!c.clue) return;
    for (const Place& p : it->second) clue(c, clue_at(*c.clue, p), p);
  }

 private:
  void report(const std::string& text) { out_.push_back({file_, text}); }

  void clue(const Copy& copy, const PuzzleClue& c, const Place& p) {
    const std::string& name = copy.name;
    const std::string who = name + " (" + p.path + ")";
    if (c.seen_val != 0 && !copy.seen_val_switch && p.view != c.seen_val)
      report(who + ": its seen_val " + std::to_string(c.seen_val) + " puts it in the view zoom" +
             std::to_string(c.seen_val) + ", but it sits " +
             (p.view ? "in zoom" + std::to_string(p.view) : std::string("outside the views")));
    if (reads_view_clue(copy.gate, c)) {
      // The gate reads the clue of the view the board is open in.
      const int gate = p.view ? p.view : c.seen_val;
      if (gate == 0)
        report(who + ": its gate reads the clue of the view it is open in, but it sits outside the views");
      else if (!level_.clue_set.count(gate))
        report(who + ": its gate needs the clue seen" + std::to_string(gate) +
               ", which nothing in the level sets (a seen_true, a saw_another_hint)");
    }
    conditions(who, "need_conditions", c.need_conditions);
    conditions(who, "iobj_conditions", c.iobj_conditions);
    removal(who, c.iobj_remove);
    if (c.saw_another_hint != 0) {
      const int h = c.saw_another_hint;
      bool used = false;
      if (auto r = level_.clue_read.find(h); r != level_.clue_read.end())
        for (const std::string& reader : r->second) used = used || reader != p.who(name);
      used = used || other_copy_reads(h, name);
      if (!used)
        report(who + ": it hands out the clue seen" + std::to_string(h) + " (saw_another_hint), which no other step of the level uses");
    }
  }

  // Whether a copy of the level other than `name` reads clue `h` in its record's
  // conditions (a gate reads its view's clue, which the view's readers hold).
  bool other_copy_reads(int h, const std::string& name) const {
    for (const auto& [type, places] : level_.by_type) {
      if (type == name) continue;
      auto rec = records_.find(type);
      if (rec == records_.end()) continue;
      for (const Place& p : places) {
        const PuzzleClue c = clue_at(*rec->second, p);
        for (const std::string* cond : {&c.need_conditions, &c.iobj_conditions})
          for (const Token& t : tokens_of(*cond))
            if (t.kind == "seen" && t.number == h) return true;
      }
    }
    return false;
  }

  void conditions(const std::string& who, const char* field, const std::string& cond) {
    if (const std::string bad = scene_check::condition_problem(cond); !bad.empty()) {
      report(who + ": " + field + ": " + bad);
      return;
    }
    for (const Token& t : tokens_of(cond)) {
      const std::string n = std::to_string(t.number);
      const std::string head = who + ": its " + field + " \"" + cond + "\" names ";
      if (t.kind == "code" && !level_.views.count(t.number))
        report(head + "the view zoom" + n + ", which the level does not have");
      else if (t.kind == "seen" && !level_.clue_set.count(t.number))
        report(head + "the clue seen" + n + ", which nothing in the level sets");
      else if (t.kind == "obj" && !level_.pickups.count(t.number))
        report(head + "the item obj" + n + ", which nothing in the level collects");
      else if (t.kind == "door" && !level_.doors.count(t.number))
        report(head + "door" + n + ", which the level does not have");
    }
  }

  void removal(const std::string& who, const std::string& items) {
    if (is_no_condition(items)) return;
    if (const std::string bad = scene_check::removal_problem(items); !bad.empty()) {
      report(who + ": " + bad);
      return;
    }
    for (int k : numbers_of(items)) {
      const std::string n = std::to_string(k);
      // A second removal finds the item gone.
      if (auto [first, fresh] = removed_by_.emplace(k, who); !fresh && first->second != who)
        report(who + ": it removes item " + n + ", which " + first->second +
               " removes too (set the scene's iobj_remove of one of them)");
      if (!level_.items.count(k))
        report(who + ": it removes item " + n + ", which the level does not have (no name in the hub's obj_names)");
      else if (!level_.pickups.count(k))
        report(who + ": it removes item " + n + ", which nothing in the level puts in the inventory (no obj" + n + ")");
    }
  }

  const std::string& file_;
  const Level& level_;
  const Records& records_;
  std::vector<Problem>& out_;
  std::map<int, std::string> removed_by_;  // item: the first copy that removes it
};

// The boards of the views whose gates read their view's clue (a board with
// no gate, or one its scene turns off, reads none).
void board_clues(Level& level, const std::vector<Copy>& copies, const Records& records) {
  std::map<std::string, const Copy*> by_name;
  for (const Copy& c : copies) by_name[c.name] = &c;
  for (const auto& [type, p] : level.boards) {
    std::optional<PuzzleRules::Gate> gate;
    PuzzleClue clue;
    if (auto c = by_name.find(type); c != by_name.end()) {
      gate = c->second->gate;
      if (auto rec = records.find(type); rec != records.end()) clue = *rec->second;
    } else if (const auto& g = registered_gate(type)) {
      gate = g->gate;
      clue = g->clue;
    } else {
      level.clue_read[p.view].insert(p.who(type));  // a kind the check does not know
      continue;
    }
    if (reads_view_clue(gate, clue_at(clue, p))) level.clue_read[p.view].insert(p.who(type));
  }
}

// Copies of another level or game in this one. A scene that is not named
// after its file (the demo level standing in for a game's level under a
// link) keeps the copies it was made with.
void foreign_copies(const std::string& file, const Json& doc, const Level& level, LevelRef ref,
                    std::vector<Problem>& out) {
  if (text_or(doc, "name") != fs::path(file).stem().string()) return;
  for (const auto& [type, places] : level.by_type) {
    const auto of = level_of(type);
    if (!of || (of->game == ref.game && of->level == ref.level)) continue;
    for (const Place& p : places)
      out.push_back({file, type + " (" + p.path + ") is a copy of game " + std::to_string(of->game) + "'s level " +
                               std::to_string(of->level) + ", not of this level"});
  }
}

// The lens copies of the level set the clues of their rules; the clues they set.
std::set<int> lens_clues(Level& level) {
  std::set<int> out;
  for (const LensRule& rule : inv_mask::rules())
    if (level.by_type.count(rule.name))
      for (const auto& [room, clue] : rule.room_clues) level.clue_set[clue].insert(rule.name), out.insert(clue);
  return out;
}

// The records of the level's copies set the clues they hand out.
void record_clues(Level& level, const Records& records) {
  for (const auto& [type, places] : level.by_type)
    if (auto rec = records.find(type); rec != records.end())
      for (const Place& p : places)
        if (const int h = clue_at(*rec->second, p).saw_another_hint; h > 0 && h < Global::kFlagCount)
          level.clue_set[h].insert(p.who(type));
}

// The order a player meets the level in, from a walk from its first room:
// a view that no reachable hotspot opens, a copy whose removal waits for
// another view than its own, and a copy that removes an item a player finds
// only behind it (after it, or something that needs it, is solved).
// `lens`: the clues the level's lens copies set, which the walk does not follow.
void play_order(const std::string& file, const Json& doc, const Level& level, LevelRef ref,
                const std::vector<Copy>& copies, const Records& records, const std::set<int>& lens,
                std::vector<Problem>& out) {
  std::map<std::string, const Copy*> by_name;
  for (const Copy& c : copies) by_name[c.name] = &c;
  std::vector<level_walk::Solver> solvers;
  std::vector<std::string> who;
  std::vector<bool> own;  // a copy of this level (the demo level keeps others' copies as they were made)
  for (const auto& [type, places] : level.by_type) {
    const auto of = level_of(type);
    auto rec = records.find(type);
    auto copy = by_name.find(type);
    if (rec == records.end() || copy == by_name.end()) continue;
    for (const Place& p : places) {
      const PuzzleClue c = clue_at(*rec->second, p);
      const int gate = reads_view_clue(copy->second->gate, c) ? (p.view ? p.view : c.seen_val) : 0;
      solvers.push_back({p.path, type, c, gate});
      who.push_back(type + " (" + p.path + ")");
      own.push_back(of && of->game == ref.game && of->level == ref.level);
      if (!own.back() || is_no_condition(c.iobj_remove) || !scene_check::removal_problem(c.iobj_remove).empty()) continue;
      // The removal follows the solve of the view it is open in.
      for (const Token& t : tokens_of(c.iobj_conditions))
        if (t.kind == "code" && t.number != p.view)
          out.push_back({file, who.back() + ": its iobj_conditions \"" + c.iobj_conditions + "\" names the view zoom" +
                                   std::to_string(t.number) + ", but it sits " +
                                   (p.view ? "in zoom" + std::to_string(p.view) : std::string("outside the views")) +
                                   ": the removal follows the solve of the view it is open in"});
    }
  }
  const level_walk::Walk walk(doc, solvers, lens);
  if (!walk.has_start()) return;
  const level_walk::Reach all = walk.run();
  for (int k : walk.views())
    if (!all.views.count(k))
      out.push_back({file, "the view zoom" + std::to_string(k) + " is never opened: no hotspot zoom" + std::to_string(k) +
                               " that a player can reach from the first room opens it"});
  for (std::size_t i = 0; i < solvers.size(); ++i) {
    if (!own[i] || !all.solved[i]) continue;
    std::optional<level_walk::Reach> without;
    for (int k : numbers_of(solvers[i].clue.iobj_remove)) {
      if (!all.items.count(k)) continue;
      if (!without) without = walk.run(i);
      if (!without->items.count(k))
        out.push_back({file, who[i] + ": it removes item " + std::to_string(k) +
                                 ", which a player finds only after it is solved: it cannot be held then"});
    }
  }
}

// One game button of the menu.
struct Game {
  int id = 0;
  std::string scene_name;
  int levels = 0;
  bool live = false;
  std::string blocked;  // ",2,3,"
};

bool plain_name(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

std::vector<Game> games_of(const Json& menu, const std::string& file, std::vector<Problem>& out) {
  std::vector<Game> games;
  std::vector<const Json*> todo;
  if (menu.contains("objects") && menu["objects"].is_array())
    for (const Json& o : menu["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const Json& o = *todo.back();
    todo.pop_back();
    if (!o.is_object()) continue;
    if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
      for (const Json& c : *kids) todo.push_back(&c);
    for (const Json* c : Level::components(o)) {
      if (text_or(*c, "type") != "Game_Property") continue;
      Game g;
      const std::string id = text_or(*c, "Game_ID");
      const auto n = parse_int(id);
      long long levels = 0;
      const auto total = c->find("Total_Levels");
      g.scene_name = text_or(*c, "Scene_Name");
      const std::string status = text_or(*c, "Game_Status");
      const std::string where = "the game button " + text_or(o, "name") + " (Game_ID \"" + id + "\")";
      if (!n || *n < 0) {
        out.push_back({file, where + ": Game_ID is not a game number"});
        continue;
      }
      if (total == c->end() || !json_integer(*total, 0, Game_Property::kMaxLevels, levels)) {
        out.push_back({file, where + ": Total_Levels is not a count of 0.." + std::to_string(Game_Property::kMaxLevels)});
        continue;
      }
      if (status != "Live" && status != "coming_soon") continue;  // a hidden button
      if (!plain_name(g.scene_name)) {
        out.push_back({file, where + ": Scene_Name \"" + g.scene_name + "\" is not a scene name (letters, digits, _ and -)"});
        continue;
      }
      g.id = *n;
      g.levels = static_cast<int>(levels);
      g.live = status == "Live";
      g.blocked = text_or(*c, "Block_Levels");
      games.push_back(std::move(g));
    }
  }
  return games;
}

// Scenes named as a level of the game past its Total_Levels (or as its level
// 0): the games menu never opens them, so nothing checks them either.
void past_the_count(const fs::path& scenes, const Game& g, std::vector<Problem>& out) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(scenes, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string f = it->path().filename().string();
    if (!f.starts_with(g.scene_name) || !f.ends_with(".json")) continue;
    std::size_t at = g.scene_name.size();
    const auto n = digits_at(f, at);
    if (n && at == f.size() - 5 && (*n < 1 || *n > g.levels)) found.emplace_back(*n, it->path().string());
  }
  std::sort(found.begin(), found.end());
  for (const auto& [n, file] : found)
    out.push_back({file, "is named as level " + std::to_string(n) + " of game " + std::to_string(g.id) +
                             ", whose Total_Levels is " + std::to_string(g.levels) +
                             ": the games menu never opens it"});
}

}  // namespace

std::optional<LevelRef> level_of(std::string_view name) {
  std::optional<LevelRef> found;
  const auto letter = [](std::string_view s, std::size_t at, char upper) {
    return at + 1 < s.size() && s[at] == '_' && (s[at + 1] == upper || s[at + 1] == upper - 'A' + 'a');
  };
  for (std::size_t at = name.find('_'); at != std::string_view::npos; at = name.find('_', at + 1)) {
    if (!letter(name, at, 'G')) continue;
    std::size_t i = at + 2;
    auto game = digits_at(name, i);
    if (!game || !letter(name, i, 'L')) continue;
    i += 2;
    auto level = digits_at(name, i);
    if (level && (i == name.size() || name[i] == '_')) found = LevelRef{*game, *level};
  }
  return found;
}

std::vector<Copy> registered_copies() {
  std::vector<Copy> out;
  for (std::string& n : component_registry().names()) {
    auto ref = level_of(n);
    if (!ref || ref->game < 1) continue;
    const RegisteredClue* rec = registered_clue(n);
    std::optional<PuzzleRules::Gate> gate;
    if (const auto& g = registered_gate(n)) gate = g->gate;
    out.push_back({std::move(n), rec ? rec->clue : nullptr, rec && rec->seen_val_switch, gate});
  }
  return out;
}

std::vector<Problem> check_level(const std::string& file, const Json& doc, LevelRef ref,
                                 const std::vector<Copy>& copies) {
  std::vector<Problem> out;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return {{file, "is not a scene (an object with an \"objects\" list)"}};
  try {
    Level level;
    level.read(doc);
    Records records;
    for (const Copy& c : copies)
      if (c.clue) records[c.name] = c.clue;
    const std::set<int> lens = lens_clues(level);
    record_clues(level, records);
    board_clues(level, copies, records);
    foreign_copies(file, doc, level, ref, out);
    Checker check(file, level, records, out);
    for (const Copy& c : copies)
      if (auto r = level_of(c.name); r && r->game == ref.game && r->level == ref.level) check.copy(c, ref);
    play_order(file, doc, level, ref, copies, records, lens, out);
  } catch (const Json::exception& e) {
    out.push_back({file, std::string("the level check stopped on a value of an unexpected kind: ") + e.what()});
  }
  return out;
}

std::vector<Problem> check_content(const fs::path& content, const std::vector<Copy>& copies, int* levels) {
  std::vector<Problem> out;
  if (levels) *levels = 0;
  const fs::path menu_file = content / "scenes" / "main_scene.json";
  std::string text, error;
  Json menu;
  if (!level_build::read_text(menu_file, text)) return {{menu_file.string(), "cannot be read (the games menu)"}};
  if (!parse_json(text, menu, error)) return {{menu_file.string(), "is not valid JSON: " + error}};
  for (const Game& g : games_of(menu, menu_file.string(), out)) {
    for (int n = 1; n <= g.levels; ++n) {
      const fs::path file = content / "scenes" / (g.scene_name + std::to_string(n) + ".json");
      const std::string name = file.string();
      if (std::error_code ec; !fs::exists(file, ec)) {
        // A game still to come may lack its levels; a blocked level cannot be opened.
        if (g.live && !Game_Property::blocked(g.blocked, n))
          out.push_back({name, "game " + std::to_string(g.id) + " is live, but its level " + std::to_string(n) + " of " +
                                   std::to_string(g.levels) + " has no scene"});
        continue;
      }
      Json doc;
      if (!level_build::read_text(file, text)) {
        out.push_back({name, "cannot be read"});
        continue;
      }
      if (!parse_json(text, doc, error)) {
        out.push_back({name, "is not valid JSON: " + error});
        continue;
      }
      for (Problem& p : check_level(name, doc, {g.id, n}, copies)) out.push_back(std::move(p));
      if (levels) ++*levels;
    }
    past_the_count(content / "scenes", g, out);
  }
  return out;
}

}  // namespace er::level_check
