/*
 * Checks one scene document and returns its problems as findings, each an error or a warning. A
 * path that is a source of a built scene is handed to the level builder's own checks; other files
 * are parsed and loaded with their top-level objects switched off, and what the loader logs
 * becomes the first findings. Checker then goes over the same document next to the loaded objects:
 * it builds a tree of nodes, gathers names, sounds and the hub, and only then judges values, views
 * and hints against what it gathered. The load must come first, since each node looks up its
 * loaded twin as it is built. The text rules for conditions and item removals are plain functions
 * that return an empty string when nothing is wrong.
 */
#include "tools/scene_check.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "level/rooms/room_names.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "tools/level_build.h"

namespace er::scene_check {

std::string text_or(const Json& o, const char* key, const std::string& fallback) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Gives the number after the prefix, or nothing unless the rest is one to nine digits. "zoom12"
// with "zoom" gives 12; "zoom", "zoom1a" and "zoom-1" give nothing. Nine digits at most fit in an
// int.
std::optional<int> numbered_name(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() - prefix.size() > 9)
    return std::nullopt;
  for (char c : name.substr(prefix.size()))
    if (c < '0' || c > '9') return std::nullopt;
  return whole_number(name.substr(prefix.size()));
}

// Follows the registered base classes upwards, so a derived type passes for its base. A type
// without a class description still matches by its own exact name, which lets the checks work on
// types that are not registered here.
bool class_is(const std::string& type, const char* cls) {
  for (const ClassDesc* d = component_registry().class_of(type); d; d = d->base)
    if (d->name == cls) return true;
  return type == cls;
}

namespace {

// Item, door, view and similar numbers share this exclusive upper bound: the highest one accepted
// is kFlags - 1.
constexpr int kFlags = Global::kFlagCount;

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Room objects and the name their number follows, by the class they are (or derive from).
struct NumberedKind {
  const char* cls;
  const char* prefix;
};
// Order counts: check_numbered stops at the first row whose class the object has, so an object
// with two of these classes is held to the earlier row's prefix.
const NumberedKind kNumbered[] = {{"Bg_Enter", "Bg"},        {"Zoom_Touch", "zoom"},     {"Door_script", "door"},
                                  {"CollectableBase", "obj"}, {"Object_Collect", "obj"},  {"Object_Collect_3D", "obj"},
                                  {"HitScript", "board"},     {"PuzzleLock", "puzzle_lock"}};

// One object of the scene as written, with its path and its loaded twin.
struct Node {
  // Points into the document being checked, which therefore has to outlive the nodes and stay
  // unchanged while they are in use.
  const Json* json;
  std::string name;
  std::string path;
  const Node* parent;
  std::vector<const Node*> children;
  // Null when there is no loaded scene or it has no object at this path; checks that need the live
  // object are then skipped.
  GameObject* loaded = nullptr;
};

// Holds the state of a check of one document. The members only grow and are not reset, so each
// document needs a Checker of its own.
class Checker {
 public:
  explicit Checker(std::vector<Finding>& out) : out_(out) {}

  // Needs a document whose "objects" is an array; `scene` may be null. All roots go through
  // collect before any goes through walk, because a value in the first root may name a sound or a
  // render texture that the last root defines.
  void run(const Json& doc, Scene* scene) {
    scene_ = scene;
    const Json& objects = doc["objects"];
    for (const Json& o : objects)
      if (o.is_object()) roots_.push_back(build(o, nullptr));
    for (const Node* r : roots_) collect(*r);
    for (const Node* r : roots_) walk(*r);
    check_views();
    check_hints();
  }

 private:
  void error(const std::string& where, const std::string& text) { out_.push_back({true, where + ": " + text}); }
  void warning(const std::string& where, const std::string& text) { out_.push_back({false, where + ": " + text}); }

  // Makes the node before its children, so that a child can extend the parent's path: "door2"
  // below "Bg1" becomes "Bg1/door2". The reference `n` survives the recursion because adding at
  // the end of a deque does not move its elements. Children that are not objects are left out.
  const Node* build(const Json& o, const Node* parent) {
    Node& n = nodes_.emplace_back();
    n.json = &o;
    n.name = text_or(o, "name", "GameObject");
    n.path = parent ? parent->path + "/" + n.name : n.name;
    n.parent = parent;
    n.loaded = scene_ ? scene_->find(n.path) : nullptr;
    auto kids = o.find("children");
    if (kids != o.end() && kids->is_array())
      for (const Json& c : *kids)
        if (c.is_object()) n.children.push_back(build(c, &n));
    return &n;
  }

  static const Json* components(const Node& n) {
    auto it = n.json->find("components");
    return it != n.json->end() && it->is_array() ? &*it : nullptr;
  }
  // Empty for a component that is no object or has no text type; walk passes over such entries.
  static std::string type_of(const Json& c) { return c.is_object() ? text_or(c, "type", "") : std::string(); }
  bool node_has(const Node& n, const char* cls) const {
    if (const Json* cs = components(n))
      for (const Json& c : *cs)
        if (class_is(type_of(c), cls)) return true;
    return false;
  }

  // First pass: the bank, the hub, render-texture names and every object by name.
  void collect(const Node& n) {
    // Names repeat across rooms, so each maps to a list. The nodes are added parent first, in
    // document order, which makes front() the first one written.
    by_name_[n.name].push_back(&n);
    if (const Json* cs = components(n))
      for (const Json& c : *cs) {
        const std::string type = type_of(c);
        if (class_is(type, "AudioManager") && c.contains("sounds") && c["sounds"].is_array()) {
          // Kept apart from bank_ so that a bank with no sounds is told from a scene with no bank;
          // check_sound_name words the two differently. Several banks add up to one set of names.
          has_bank_ = true;
          for (const Json& s : c["sounds"])
            if (s.is_object() && s.contains("name") && s["name"].is_string()) bank_.insert(s["name"].get<std::string>());
        }
        // With more than one Global the last in document order is used, and the view and hint
        // checks read that one.
        if (class_is(type, "Global")) hub_ = &c, hub_node_ = &n;
        // These names stand for pictures drawn while running, so check_text must not look for a
        // file of that name.
        if (c.is_object() && c.contains("target_texture") && c["target_texture"].is_string())
          render_textures_.insert(c["target_texture"].get<std::string>());
      }
    for (const Node* c : n.children) collect(*c);
  }

  void walk(const Node& n) {
    check_numbered(n);
    if (const Json* cs = components(n))
      for (const Json& c : *cs) {
        const std::string type = type_of(c);
        if (type.empty()) continue;
        const std::string where = n.path + ": " + type;
        for (auto it = c.begin(); it != c.end(); ++it) {
          if (it.key() == "type" || it.key() == "enabled") continue;
          check_value(n, where + "." + it.key(), it.key(), it.value());
        }
        if (class_is(type, "Animation")) check_clips(n, where, c);
      }
    for (const Node* c : n.children) walk(*c);
  }

  // --------------------------------------------------------- numbered names

  void check_numbered(const Node& n) {
    for (const NumberedKind& k : kNumbered) {
      if (!node_has(n, k.cls)) continue;
      // A HitScript object may also be called key_hit1 or key_hit2. This has to come before the
      // prefix test, which would refuse the name for not starting with "board".
      if (k.prefix == std::string("board") && starts(n.name, "key_hit")) {
        number_of(n, "key_hit", 1, 2);
        return;
      }
      if (!starts(n.name, k.prefix)) {
        error(n.path, std::string("a ") + k.cls + " object is named " + k.prefix + "<number>");
        return;
      }
      number_of(n, k.prefix, 0, kFlags - 1);
      return;
    }
    // The views and item views of the container.
    if (n.parent && n.parent->name == "zoom_container" && n.name != "zoom_close") {
      if (starts(n.name, "zoom")) number_of(n, "zoom", 1, kFlags - 1);
      else if (starts(n.name, "inner")) number_of(n, "inner", 1, kFlags - 1);
    }
  }

  // Both bounds are inclusive. A bad name or number is reported here, so a caller may ignore the
  // result.
  std::optional<int> number_of(const Node& n, std::string_view prefix, int lo, int hi) {
    auto v = numbered_name(n.name, prefix);
    if (!v) {
      error(n.path, "the name " + quoted(n.name) + " is not " + std::string(prefix) + "<number>");
      return std::nullopt;
    }
    if (*v < lo || *v > hi) {
      error(n.path, "the number of " + quoted(n.name) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
      return std::nullopt;
    }
    return v;
  }

  // The path the hub gives comes first. If the hub gives none, or no object has it, the first
  // object named zoom_container serves; null if there is none either.
  const Node* container() const {
    if (hub_ && hub_->contains("zoom_container") && (*hub_)["zoom_container"].is_string()) {
      const std::string p = (*hub_)["zoom_container"].get<std::string>();
      for (auto& [name, nodes] : by_name_)
        for (const Node* n : nodes)
          if (n->path == p) return n;
    }
    auto it = by_name_.find("zoom_container");
    return it == by_name_.end() ? nullptr : it->second.front();
  }

  // Views are numbered without gaps, and every hotspot has its view.
  void check_views() {
    const Node* box = container();
    std::set<int> views;
    if (box)
      for (const Node* c : box->children)
        if (auto v = numbered_name(c->name, "zoom")) views.insert(*v);
    // The set is sorted, so the views can be counted along with `expect`. For zoom1, zoom2 and
    // zoom4, `expect` is 3 when 4 comes up and zoom3 is reported. The loop then stops, as one gap
    // would put every later view out of step.
    if (!views.empty()) {
      int expect = 1;
      for (int v : views) {
        if (v != expect) {
          error(box->path, "views are numbered from zoom1 without gaps: zoom" + std::to_string(expect) + " is missing");
          break;
        }
        ++expect;
      }
    }
    // An open-in-place cupboard marks code_arr[100] solved: a view 100 would read as solved with it.
    if (views.count(100))
      for (const Node& n : nodes_)
        if (node_has(n, "caboard_puzzle"))
          error(n.path, "an open-in-place cupboard marks code_arr[100], which the view zoom100 of this scene owns");
    for (auto& [name, nodes] : by_name_)
      for (const Node* n : nodes) {
        // Hotspots with another prefix or a malformed number are passed over, since check_numbered
        // has already reported them. Without a container `views` is empty, and each well-named
        // hotspot is an error.
        if (!node_has(*n, "Zoom_Touch") || !starts(n->name, "zoom")) continue;
        auto k = numbered_name(n->name, "zoom");
        if (k && !views.count(*k))
          error(n->path, "the hotspot opens zoom_container/" + n->name + ", which the scene does not have");
      }
  }

  // --------------------------------------------------------------- values

  void check_value(const Node& n, const std::string& where, const std::string& key, const Json& v) {
    if (v.is_string()) check_text(n, where, key, v.get<std::string>());
    else if (v.is_number() && key == "iobj_remove") check_removal_number(where, v);
    if (v.is_array()) {
      // A list of calls is judged as calls only. Without the return, the texts inside them would
      // also be checked as ordinary values under their own keys.
      if (is_call_list(v)) {
        for (const Json& call : v) check_call(where, call);
        return;
      }
      // Elements keep the key of their list, so each text in a "sprite" list is checked as a
      // picture. Members of an object are judged by their own key instead.
      for (std::size_t i = 0; i < v.size(); ++i) check_value(n, where + "[" + std::to_string(i) + "]", key, v[i]);
    } else if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) check_value(n, where + "." + it.key(), it.key(), it.value());
    }
  }

  // The field's key alone decides what a text means, except for "clip", which counts as a sound
  // file only inside a "sounds" list. The search for "condition" is case-sensitive, hence the
  // separate test for Condition_Event.
  void check_text(const Node&, const std::string& where, const std::string& key, const std::string& s) {
    if (has(key, "condition") || key == "Condition_Event") {
      if (auto p = condition_problem(s); !p.empty()) error(where, p);
    } else if (key == "iobj_remove") {
      if (auto p = removal_problem(s); !p.empty()) error(where, p);
    } else if (is_sound_name_key(key)) {
      check_sound_name(where, s);
    } else if (key == "sprite" || key == "texture" || key == "characterImage" || key == "Swap_Photo" ||
               key == "Shine_Photo") {
      if (!s.empty() && !render_textures_.count(s) && find_content_file(s, {".png"}).empty())
        warning(where, "no picture " + quoted(s) + " below the content folder (a placeholder is drawn)");
    } else if (key == "clip" && has(where, "sounds[")) {
      if (!s.empty() && find_content_file(s, {".wav", ".ogg"}).empty())
        warning(where, "no sound " + quoted(s) + " below the content folder (it stays silent)");
    }
  }

  // The length test keeps a key that is just "_snd" from matching; something must stand before the
  // ending.
  static bool is_sound_name_key(const std::string& key) {
    return key == "spcl_open_snd" || key == "hit_sound_name" || key == "bg_Sound" ||
           (key.size() > 4 && key.compare(key.size() - 4, 4, "_snd") == 0);
  }
  void check_sound_name(const std::string& where, const std::string& s) {
    if (s.empty()) return;
    if (!has_bank_) error(where, "names the sound " + quoted(s) + " but the scene has no sound bank (AudioManager)");
    else if (!bank_.count(s)) error(where, "the sound " + quoted(s) + " is not in the bank");
  }

  // The numeric form of an item removal. It accepts 0, as removal_problem accepts the text "0" for
  // no removal.
  void check_removal_number(const std::string& where, const Json& v) {
    long long n;
    if (!json_integer(v, 0, kFlags - 1, n)) error(where, "an item number is 0.." + std::to_string(kFlags - 1));
  }

  // ------------------------------------------------------------ calls

  static bool is_call(const Json& c) {
    // A call is written as an object with target, op and perhaps arg, or as an array of two or
    // three texts in that order.
    return (c.is_object() && c.contains("target") && c.contains("op")) ||
           (c.is_array() && c.size() >= 2 && c.size() <= 3 && c[0].is_string() && c[1].is_string() &&
            (c.size() == 2 || c[2].is_string()));
  }
  static bool is_call_list(const Json& v) {
    // An empty list would pass the loop below without a single call in it, so it is ruled out
    // first.
    if (v.empty()) return false;
    for (const Json& c : v)
      if (!is_call(c)) return false;
    return true;
  }

  void check_call(const std::string& where, const Json& c) {
    const Json& target = c.is_array() ? c[0] : c["target"];
    const Json& op = c.is_array() ? c[1] : c["op"];
    // An argument that is missing or no text becomes empty, and check_sound_name takes an empty
    // name as no sound.
    const std::string arg = c.is_array() ? (c.size() > 2 ? c[2].get<std::string>() : "")
                                         : (c.contains("arg") && c["arg"].is_string() ? c["arg"].get<std::string>() : "");
    if (!target.is_string() || !op.is_string()) return;  // the loader reports the value
    GameObject* o = scene_ ? scene_->find(target.get<std::string>()) : nullptr;
    // If the target is not found the operation goes unchecked, but a sound named in the argument
    // is still looked up below.
    if (o) check_op(where, *o, op.get<std::string>());
    if (op == "Play_Sound" || op == "Stop_Sound" || op == "play_sound_fun") check_sound_name(where, arg);
  }

  // An operation no component of the object has; types the checker does not know are given the benefit.
  void check_op(const std::string& where, const GameObject& o, const std::string& op) {
    for (const auto& comp : o.components())
      if (comp->has_op(op)) return;
    if (unknown_types_on(o)) return;
    error(where, "no component of " + o.path() + " has the operation " + quoted(op));
  }
  // Goes back from the loaded object to the document, where the types stand as written, including
  // those the registry lacks. Names repeat, so the path decides which node is meant.
  bool unknown_types_on(const GameObject& o) const {
    for (const Node* n : by_name_.count(o.name()) ? by_name_.at(o.name()) : std::vector<const Node*>{})
      if (n->path == o.path())
        if (const Json* cs = components(*n))
          for (const Json& c : *cs)
            if (!component_registry().has(type_of(c))) return true;
    return false;
  }

  // -------------------------------------------------------- animation clips

  void check_clips(const Node& n, const std::string& where, const Json& c) {
    auto clips = c.find("clips");
    if (clips == c.end() || !clips->is_array()) return;
    for (const Json& clip : *clips) {
      if (!clip.is_object()) continue;
      const std::string cw = where + " clip " + quoted(text_or(clip, "name", ""));
      if (auto t = clip.find("tracks"); t != clip.end() && t->is_array())
        for (const Json& track : *t) {
          if (!track.is_object() || !track.contains("path") || !track["path"].is_string()) continue;
          const std::string p = track["path"].get<std::string>();
          // Track paths are relative to the object that carries the Animation. An empty path is
          // not looked up.
          if (!p.empty() && n.loaded && !n.loaded->find(p)) error(cw, "the track's path " + quoted(p) + " names no object below it");
        }
      if (auto e = clip.find("events"); e != clip.end() && e->is_array())
        for (const Json& ev : *e) {
          if (!ev.is_object() || !ev.contains("function") || !ev["function"].is_string()) continue;
          const std::string fn = ev["function"].get<std::string>();
          // An event's function is looked up like a call's operation, on the object that carries
          // the Animation.
          if (n.loaded) check_op(cw, *n.loaded, fn);
          if (fn == "play_sound_fun" && ev.contains("arg") && ev["arg"].is_string())
            check_sound_name(cw, ev["arg"].get<std::string>());
        }
    }
  }

  // ------------------------------------------------------------ hints

  // Each entry names one room object the hint walk finds: counted once in a
  // room or below the view container (a zoom<k> there only as a hotspot).
  void check_hints() {
    if (!hub_ || !hub_->contains("hint_arr") || !(*hub_)["hint_arr"].is_array()) return;
    const Json& list = (*hub_)["hint_arr"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) continue;
      const std::string name = list[i].get<std::string>();
      const std::string where = hub_node_->path + ": Global.hint_arr[" + std::to_string(i) + "]";
      std::size_t prefix = 0;
      // None of these prefixes begins another, so at most one matches and the order is free. Zero
      // afterwards means that none did.
      for (const char* p : {"puzzle_lock", "board", "door", "zoom", "obj"})
        if (starts(name, p)) prefix = std::string_view(p).size();
      if (!prefix || !numbered_name(name, name.substr(0, prefix))) {
        error(where, quoted(name) + " is not obj<n>, door<n>, board<n>, zoom<k> or puzzle_lock<n>");
        continue;
      }
      const bool lock = starts(name, "puzzle_lock");
      const bool zoom = starts(name, "zoom");
      int count = 0;
      auto it = by_name_.find(name);
      if (it != by_name_.end())
        for (const Node* n : it->second) {
          // A zoom name usually occurs twice: with the hotspot Bg1/zoom3 and the view
          // zoom_container/zoom3, the first counts for its room and the second does not, as it has
          // no Zoom_Touch, so the count is 1. Locks count wherever they are and may occur more
          // than once.
          bool counts = lock || has(n->path, "Bg");
          if (!counts && has(n->path, "zoom_container")) counts = !zoom || node_has(*n, "Zoom_Touch");
          if (counts) ++count;
        }
      if (count == 0) error(where, quoted(name) + " names no object in a room or view");
      else if (count > 1 && !lock) error(where, quoted(name) + " is found " + std::to_string(count) + " times; the hint walk needs one");
    }
  }

  std::vector<Finding>& out_;
  Scene* scene_ = nullptr;
  std::deque<Node> nodes_;  // stable addresses
  std::vector<const Node*> roots_;
  std::map<std::string, std::vector<const Node*>> by_name_;
  std::set<std::string> bank_;
  bool has_bank_ = false;
  std::set<std::string> render_textures_;
  // The hub's component as written, pointing into the document; hub_node_ is the object that holds
  // it. Both are set together in collect.
  const Json* hub_ = nullptr;
  const Node* hub_node_ = nullptr;
};

// Loads the scene as written with every top-level object switched off, so
// that it builds and reads everything but starts nothing; then puts the
// objects' own flags back (no copy of the document is made).
Scene* load_switched_off(World& world, Json& doc) {
  // One entry for each element that is an object, empty where it had no "active" member. Both
  // loops skip the same elements, which keeps index `i` in step: for an object with active true, a
  // bare 5 and an object without the member, the entries are true and empty, and the second object
  // has its added member erased again.
  std::vector<std::optional<Json>> active;
  for (Json& o : doc["objects"]) {
    if (!o.is_object()) continue;
    auto it = o.find("active");
    active.push_back(it == o.end() ? std::nullopt : std::optional<Json>(std::move(*it)));
    o["active"] = false;
  }
  Scene* scene = world.load_scene_json(doc, text_or(doc, "name", "scene"));
  std::size_t i = 0;
  for (Json& o : doc["objects"]) {
    if (!o.is_object()) continue;
    if (active[i]) o["active"] = std::move(*active[i]);
    else o.erase("active");
    ++i;
  }
  return scene;
}

}  // namespace

// Splits at commas and returns the first problem found. Each token needs one run of digits and a
// known kind: in "obj3,door12" the runs are 3 and 12, while "obj3x4" is refused for its second
// run. Empty text and "0" mean no condition.
std::string condition_problem(const std::string& cond) {
  if (cond.empty() || cond == "0") return {};
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = cond.find(',', from);
    const std::string token = cond.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    std::size_t d = 0;
    while (d < token.size() && !is_digit(token[d])) ++d;
    std::size_t e = d;
    while (e < token.size() && is_digit(token[e])) ++e;
    bool one_run = e > d;
    for (std::size_t k = e; k < token.size(); ++k)
      if (is_digit(token[k])) one_run = false;
    const bool kind = condition_kind(token) != nullptr;
    const std::string head = "condition " + quoted(cond) + ": token " + quoted(token);
    if (!one_run) return head + " needs one number";
    // The length is tested before std::stoi, which throws on a number too large for an int.
    if (e - d > 9 || std::stoi(token.substr(d, e - d)) >= kFlags)
      return head + ": the number is outside 0.." + std::to_string(kFlags - 1);
    if (!kind) return head + " names no kind (obj, seen, code, door, puzzle, hit) and never holds";
    if (comma == std::string::npos) return {};
    // After a trailing comma this equals the text's length, so the next token is empty and is
    // refused for having no number.
    from = comma + 1;
  }
}

std::string removal_problem(const std::string& removal) {
  if (removal.empty() || removal == "0") return {};
  std::vector<std::string> items;
  std::stringstream ss(removal);
  for (std::string part; std::getline(ss, part, ',');) items.push_back(part);
  // std::getline gives no last part after a trailing comma, so "7," would pass as "7". The empty
  // part is added to be judged like the others.
  if (removal.back() == ',') items.push_back("");
  const std::string head = "item removal " + quoted(removal);
  if (items.size() > 2) return head + ": at most two item numbers (\"7\" or \"7,12\")";
  for (const std::string& it : items) {
    auto n = whole_number(it);
    // The second test admits digits and spaces only, so a sign or a letter is refused whatever
    // whole_number makes of it.
    if (!n || it.find_first_not_of(" 0123456789") != std::string::npos)
      return head + ": " + quoted(it) + " is not an item number";
    // Zero means no removal only when it is the whole text; in a list such as "0,5" it is out of
    // range.
    if (*n < 1 || *n >= kFlags) return head + ": item " + it + " is outside 1.." + std::to_string(kFlags - 1);
  }
  return {};
}

std::vector<Finding> check_scene_file(const std::string& path) {
  // The sources of built scenes: each is checked as the scene it builds (the
  // built file is checked as a scene of its own).
  if (level_build::is_room_file(path)) return {};
  if (!level_build::content_of_description(path).empty()) {
    const std::string problem = level_build::built_level_problem(path);
    if (problem.empty()) return {};
    return {{true, problem}};
  }
  const std::filesystem::path content = level_build::content_of_board(path);
  if (!content.empty()) {
    const std::string problem = level_build::built_view_problem(content, level_build::copy_of_board(path));
    if (problem.empty()) return {};
    return {{true, problem}};
  }
  std::vector<Finding> out;
  std::string text;
  if (std::string why; !level_build::read_text(path, text, why)) return {{true, "cannot be read (" + why + ")"}};
  // Refused past the loader's nesting limit, as the loader refuses it.
  Json doc;
  std::string error;
  if (!parse_json(text, doc, error)) return {{true, "is not valid JSON: " + error}};
  // load_switched_off and Checker::run go through "objects" without testing it again, so anything
  // else has to be turned away here.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return {{true, "is not a scene (an object with an \"objects\" list)"}};
  // The scene's own name is text, as every object's is.
  if (auto it = doc.find("name"); it != doc.end() && !it->is_string())
    out.push_back({true, "bad value for the scene's \"name\": " + json_excerpt(*it) + " (expected text)"});

  // What the loader reports, with the switched-off copy.
  log::clear();
  // Declared at function level so that the world the scene is loaded into lives until Checker is
  // done with the scene's objects.
  Headless h;
  Scene* scene = load_switched_off(h.world(), doc);
  for (const LogLine& l : log::lines()) {
    if (l.level == LogLevel::Info) continue;
    // Becomes a warning whatever level it was logged at, since a type may be unknown only to this
    // tool.
    if (has(l.text, "unknown component type"))
      out.push_back({false, l.text + " (not registered in scene_check: only the level's field names are read)"});
    else
      out.push_back({l.level == LogLevel::Error, l.text});
  }
  // The log is shared, so this scene's lines are removed before anything else reads it.
  log::clear();
  try {
    Checker(out).run(doc, scene);
  } catch (const Json::exception& e) {
    // Checker writes straight into `out`, so the findings made before the exception are kept and
    // this one is added after them.
    out.push_back({true, std::string("the check stopped on a value of an unexpected kind: ") + e.what()});
  }
  return out;
}

}  // namespace er::scene_check
