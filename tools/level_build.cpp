#include "tools/level_build.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/core/json_text.h"
#include "platform/core/world.h"
#include "platform/files/atomic_file.h"

namespace er::level_build {
namespace {

// What a source (a board file, a level description) may say, and where it
// goes in its template (the room, the level frame).
enum class Kind {
  Value,    // a field: the template's value unless the source gives one (null: no such field)
  Keep,     // an object of the template, kept only when the source says true
  Add,      // an object the source holds whole, added as the last child of its parent
  AddRest,  // objects the source holds, added as children of the object (before the Add rows below it)
  Name,     // the scene's name
  Rooms,    // the rooms Bg<n>, before the object, and their names in the hub
  Items,    // the items: their names in the hub, their inventory pictures and flights
  Views,    // the close-up views zoom<k>, children of the object, each with its copy's board
};

struct Row {
  const char* key;        // in the source
  const char* object;     // path of the object in the scene
  const char* component;  // "" for a field of the object itself
  const char* field;
  Kind kind;
};

// A view scene's rows are the room's own marks (its "board_keys"): see view_rows().
constexpr const char* kBoardKeys = "board_keys";
constexpr const char* kBoardKey = "board";

constexpr const char* kGlobal = "Global";

constexpr Row kLevelRows[] = {
    {"name", "", "", "name", Kind::Name},
    {"game_name", "Canvas", kGlobal, "game_name", Kind::Value},
    {"heading", "Canvas/Title/heading", "Text", "text", Kind::Value},
    {"subtitle", "Canvas/Title/subtitle", "Text", "text", Kind::Value},
    {"progress", "Canvas", kGlobal, "total_progress_count", Kind::Value},
    {"sounds", "Canvas", "AudioManager", "sounds", Kind::Value},
    {"rooms", "Canvas/Bg_Info", "", "", Kind::Rooms},
    {"items", "Canvas", "", "", Kind::Items},
    {"views", "Canvas/zoom_container", "", "", Kind::Views},
    {"book_pages", "Canvas/zoom_container/books", "", "", Kind::AddRest},
    {"book_conditions", "Canvas/zoom_container", "Container_Zoom", "Zoom_Book", Kind::Value},
    {"hints", "Canvas", kGlobal, "hint_arr", Kind::Value},
    {"story", "Canvas/popups", "", "", Kind::AddRest},
    {"cut_scenes", "Canvas/Motion_Picture", "", "", Kind::AddRest},
    {"end_heading", "Canvas/AndroidComplete/heading", "Text", "text", Kind::Value},
    {"end_text", "Canvas/AndroidComplete/found", "Text", "text", Kind::Value},
};

std::string parent_of(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string leaf_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A list field of an object ("objects", "children", "components"), or null.
OJson* children_of(OJson& parent, const char* key) {
  auto it = parent.find(key);
  return it != parent.end() && it->is_array() ? &*it : nullptr;
}

OJson* named(OJson* list, const std::string& name) {
  if (!list) return nullptr;
  for (OJson& o : *list)
    if (o.is_object() && o.value("name", OJson()) == name) return &o;
  return nullptr;
}

OJson* find_object(OJson& doc, const std::string& path) {
  OJson* at = nullptr;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '/');) {
    at = named(at ? children_of(*at, "children") : children_of(doc, "objects"), part);
    if (!at) return nullptr;
  }
  return at;
}

// The object or component that holds a Value row's field.
OJson* holder(OJson& doc, const Row& r) {
  OJson* o = find_object(doc, r.object);
  if (!o || !*r.component) return o;
  OJson* comps = children_of(*o, "components");
  if (!comps) return nullptr;
  for (OJson& c : *comps)
    if (c.is_object() && c.value("type", OJson()) == r.component) return &c;
  return nullptr;
}

// A Value row's field, null when absent.
OJson field_value(OJson& doc, const Row& r) {
  OJson* h = holder(doc, r);
  if (!h) return nullptr;
  auto it = h->find(r.field);
  return it == h->end() ? OJson() : *it;
}

bool remove_object(OJson& doc, const std::string& path) {
  OJson* p = path.find('/') == std::string::npos ? &doc : find_object(doc, parent_of(path));
  OJson* list = p ? children_of(*p, p == &doc ? "objects" : "children") : nullptr;
  if (!list) return false;
  const std::string leaf = leaf_of(path);
  for (auto it = list->begin(); it != list->end(); ++it)
    if (it->is_object() && it->value("name", OJson()) == leaf) {
      list->erase(it);
      return true;
    }
  return false;
}

bool append_child(OJson& doc, const std::string& parent, OJson child, std::string& error) {
  OJson* p = find_object(doc, parent);
  if (!p) {
    error = "the template has no object " + parent;
    return false;
  }
  if (!p->contains("children")) (*p)["children"] = OJson::array();
  OJson* list = children_of(*p, "children");
  if (!list) {
    error = parent + ": its children are not a list";
    return false;
  }
  list->push_back(std::move(child));
  return true;
}

// A field of the hub, which every scene has.
OJson* hub_field(OJson& doc, const char* field) {
  OJson* h = holder(doc, {"", "Canvas", kGlobal, field, Kind::Value});
  return h ? &(*h)[field] : nullptr;
}

// A scene or copy name that is a plain file name: letters, digits, '_' and '-'.
bool plain_name(const OJson& v) {
  if (!v.is_string() || v.get<std::string>().empty()) return false;
  for (char c : v.get<std::string>())
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

bool is_number_pair(const OJson& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Rooms: {"name": "Hall", "left": 1, "right": 3, "objects": [...]}, as Bg1, Bg2.. before `before`.
bool add_rooms(OJson& doc, const OJson& rooms, const std::string& before, std::string& error) {
  OJson* parent = find_object(doc, parent_of(before));
  OJson* list = parent ? children_of(*parent, "children") : nullptr;
  OJson* mark = named(list, leaf_of(before));
  if (!mark) {
    error = "the frame has no object " + before;
    return false;
  }
  if (!rooms.is_array() || rooms.empty()) {
    error = "\"rooms\" is a list of one room or more";
    return false;
  }
  std::size_t at = static_cast<std::size_t>(mark - &(*list)[0]);
  OJson names = OJson::array();
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const OJson& room = rooms[i];
    const std::string which = "room " + std::to_string(i + 1);
    if (!room.is_object() || !room.value("name", OJson()).is_string() || !room.value("objects", OJson()).is_array()) {
      error = which + " is an object with a \"name\" and its \"objects\"";
      return false;
    }
    OJson enter = {{"type", "Bg_Enter"}};
    for (const auto& [side, field] : {std::pair{"left", "left_bg_num"}, std::pair{"right", "right_bg_num"}}) {
      if (!room.contains(side)) continue;
      const OJson& n = room[side];
      if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > static_cast<long long>(rooms.size())) {
        error = which + ": \"" + side + "\" is the number of a room, 1.." + std::to_string(rooms.size());
        return false;
      }
      enter[field] = n;
    }
    for (auto f = room.begin(); f != room.end(); ++f)
      if (f.key() != "name" && f.key() != "objects" && f.key() != "left" && f.key() != "right") {
        error = which + ": unknown field \"" + f.key() + "\"";
        return false;
      }
    names.push_back(room["name"]);
    OJson bg = {{"name", "Bg" + std::to_string(i + 1)}, {"active", false}, {"components", {enter}},
                {"children", room["objects"]}};
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at + i), std::move(bg));
  }
  OJson* room_names = hub_field(doc, "room_names");
  if (!room_names) {
    error = "the frame has no hub";
    return false;
  }
  *room_names = std::move(names);
  return true;
}

// The highest item number: the hub's progress flags are indexed by item number.
constexpr int kMaxItem = 314;

// A list numbered from 1, or an object keyed by number ("18": ...): the
// entries by number, in order. False with `error` set for a key that is no
// number of 1..max or a value of another kind.
bool numbered_entries(const OJson& v, const char* what, int max, std::vector<std::pair<int, const OJson*>>& out,
                      std::string& error) {
  if (v.is_array()) {
    if (v.size() > static_cast<std::size_t>(max)) {
      error = std::string("\"") + what + "\" holds at most " + std::to_string(max);
      return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) out.emplace_back(static_cast<int>(i) + 1, &v[i]);
    return true;
  }
  if (!v.is_object()) {
    error = std::string("\"") + what + "\" is a list, or an object keyed by number";
    return false;
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    int n = 0;
    const auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
    if (ec != std::errc() || end != k.data() + k.size() || k[0] == '0' || n < 1 || n > max) {
      error = std::string("\"") + what + "\": the key \"" + k + "\" is no number of 1.." + std::to_string(max);
      return false;
    }
    out.emplace_back(n, &it.value());
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

// Items: {"name": "Brass key", "sprite": "brass_key", "cell": [w, h], "size": [w, h]}, numbered from 1
// or keyed by number (a number left out gets an empty name and an empty box and picture):
// the hub's name, the picture in the strip's box (cell) and the one that flies there (size).
bool add_items(OJson& doc, const OJson& items, std::string& error) {
  OJson* boxes = find_object(doc, "Canvas/iBox");
  OJson* flights = find_object(doc, "Canvas/tween");
  OJson* names = hub_field(doc, "obj_names");
  if (!boxes || !flights || !names || !names->is_array() || names->size() != 1) {
    error = "the frame has no Canvas/iBox, Canvas/tween or hub obj_names [\"\"]";
    return false;
  }
  std::vector<std::pair<int, const OJson*>> numbered;
  if (!numbered_entries(items, "items", kMaxItem, numbered, error)) return false;
  if (!boxes->contains("children")) (*boxes)["children"] = OJson::array();
  OJson& flying = (*flights)["children"];
  for (const auto& [number, entry] : numbered) {
    const OJson& item = *entry;
    const std::string n = std::to_string(number);
    if (!item.is_object() || item.size() != 4 || !item.value("name", OJson()).is_string() ||
        !item.value("sprite", OJson()).is_string() || !is_number_pair(item.value("cell", OJson())) ||
        !is_number_pair(item.value("size", OJson()))) {
      error = "item " + n + " is {\"name\", \"sprite\", \"cell\": [w, h], \"size\": [w, h]}";
      return false;
    }
    // The strip and the flights find an item's pictures by its place among their children.
    const auto add = [&](const std::string& name, OJson box, OJson flight) {
      names->push_back(name);
      const std::string at = std::to_string(names->size() - 1);
      (*boxes)["children"].push_back({{"name", at}, {"active", false}});
      if (!box.empty()) (*boxes)["children"].back()["components"] = std::move(box);
      OJson f = {{"name", at}, {"active", false}};
      if (!flight.empty()) f["components"] = std::move(flight);
      auto effect = flying.end();
      for (auto c = flying.begin(); c != flying.end(); ++c)
        if (c->value("name", OJson()) == "effect") effect = c;
      flying.insert(effect, std::move(f));
    };
    while (names->size() < static_cast<std::size_t>(number)) add("", OJson::array(), OJson::array());
    const auto picture = [&](const char* size) {
      return OJson{{"type", "SpriteRenderer"}, {"sprite", item["sprite"]}, {"size", item[size]}, {"sorting_order", 40}};
    };
    add(item["name"].get<std::string>(), OJson::array({{{"type", "Inventory_Script"}}, picture("cell")}),
        OJson::array({picture("size")}));
  }
  return true;
}

// The highest view number the hub scans for.
constexpr int kMaxView = 50;

// Views: objects without their name, numbered zoom1, zoom2.. or keyed by
// number without gaps (the hint walk's search for a view stops at the first
// missing number); "copy" names the copy whose board (from its board file) is
// the view's last child "board".
bool add_views(OJson& doc, const OJson& views, const std::string& container, const fs::path& content,
               std::string& error) {
  std::vector<std::pair<int, const OJson*>> numbered;
  if (!numbered_entries(views, "views", kMaxView, numbered, error)) return false;
  for (std::size_t i = 0; i < numbered.size(); ++i)
    if (numbered[i].first != static_cast<int>(i) + 1) {
      error = "\"views\" are numbered from 1 without gaps: view " + std::to_string(i + 1) + " is missing";
      return false;
    }
  for (const auto& [number, entry] : numbered) {
    const std::string name = "zoom" + std::to_string(number);
    const OJson& v = *entry;
    if (!v.is_object() || v.contains("name") || v.contains("active")) {
      error = "view " + std::to_string(number) + " is an object without a name (it is " + name + ") or \"active\"";
      return false;
    }
    OJson view = {{"name", name}, {"active", false}};
    for (auto f = v.begin(); f != v.end(); ++f)
      if (f.key() != "copy") view[f.key()] = f.value();
    if (v.contains("copy")) {
      OJson board;
      const OJson& copy = v["copy"];
      if (!plain_name(copy) || !read_json(board_file(content, copy.get<std::string>()), board, error) ||
          !board.contains("board")) {
        error = name + ": its copy " + copy.dump() + " has no board file with a board" + (error.empty() ? "" : ": " + error);
        return false;
      }
      if (!view.contains("children")) view["children"] = OJson::array();
      if (!view["children"].is_array() || named(&view["children"], "board")) {
        error = name + ": the copy's board goes beside children of other names";
        return false;
      }
      view["children"].push_back(std::move(board["board"]));
    }
    if (!append_child(doc, container, std::move(view), error)) return false;
  }
  return true;
}

// Puts what the source says for one row into the scene being built.
bool apply_row(OJson& doc, const Row& r, const OJson& source, std::string& error, const fs::path& content = {}) {
  auto it = source.find(r.key);
  const bool given = it != source.end();
  const std::string key = std::string("\"") + r.key + "\"";
  switch (r.kind) {
    case Kind::Name:
      if (!given || !plain_name(*it)) {
        error = key + " is the level's scene name (letters, digits, _ and -)";
        return false;
      }
      doc["name"] = *it;
      return true;
    case Kind::Rooms:
      if (!given) {
        error = "a level has its " + key;
        return false;
      }
      return add_rooms(doc, *it, r.object, error);
    case Kind::Items:
      return !given || add_items(doc, *it, error);
    case Kind::Views:
      return !given || add_views(doc, *it, r.object, content, error);
    case Kind::Value: {
      if (!given) return true;
      OJson* h = holder(doc, r);
      if (!h) {
        error = key + ": the template has no " + r.object + (*r.component ? std::string(" ") + r.component : "");
        return false;
      }
      if (it->is_null()) h->erase(r.field);
      else (*h)[r.field] = *it;
      return true;
    }
    case Kind::Keep:
      if (given && !it->is_boolean()) {
        error = key + " is true or false";
        return false;
      }
      if (given && it->get<bool>()) return true;
      if (!remove_object(doc, r.object)) {
        error = "the room has no object " + std::string(r.object);
        return false;
      }
      return true;
    case Kind::Add:
      if (!given) return true;
      if (!it->is_object() || it->value("name", OJson()) != leaf_of(r.object)) {
        error = key + " is an object named \"" + leaf_of(r.object) + "\"";
        return false;
      }
      return append_child(doc, parent_of(r.object), *it, error);
    case Kind::AddRest:
      if (!given) return true;
      if (!it->is_array()) {
        error = key + " is a list of objects";
        return false;
      }
      for (const OJson& o : *it)
        if (!append_child(doc, r.object, o, error)) return false;
      return true;
  }
  return true;
}

// ---------------------------------------------------------------- room changes
//
// Where a view differs from its room beyond what the rows say: a list of
// changes of objects by path, applied in order to the room once the rows are
// in, each one of
//   {"remove": "Canvas/Bg1/poster"}
//   {"add": "Canvas/Bg1", "at": 3, "object": {...}}   ("add": "" for the scene's top level)
//   {"replace": "Canvas/zoom_container/zoom1/board", "with": {...}}

constexpr const char* kRoomChanges = "room_changes";

// The list an object path's children are in ("" : the scene's top level).
OJson* child_list(OJson& doc, const std::string& parent) {
  if (parent.empty()) return children_of(doc, "objects");
  OJson* p = find_object(doc, parent);
  if (!p) return nullptr;
  if (!p->contains("children")) (*p)["children"] = OJson::array();
  return children_of(*p, "children");
}

bool apply_room_changes(OJson& doc, const OJson& changes, std::string& error) {
  if (!changes.is_array()) {
    error = std::string("\"") + kRoomChanges + "\" is a list of changes";
    return false;
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const OJson& c = changes[i];
    const std::string which = std::string(kRoomChanges) + " " + std::to_string(i + 1);
    const auto text = [&](const char* key) { return c.is_object() && c.contains(key) && c[key].is_string(); };
    const auto object = [&](const char* key) {
      return c.contains(key) && c[key].is_object() && c[key].value("name", OJson()).is_string();
    };
    if (text("remove") && c.size() == 1) {
      if (!remove_object(doc, c["remove"].get<std::string>())) {
        error = which + ": the room has no object " + c["remove"].get<std::string>() + " to remove";
        return false;
      }
    } else if (text("replace") && c.size() == 2 && object("with")) {
      OJson* o = find_object(doc, c["replace"].get<std::string>());
      if (!o) {
        error = which + ": the room has no object " + c["replace"].get<std::string>() + " to replace";
        return false;
      }
      *o = c["with"];
    } else if (text("add") && c.size() == 3 && object("object") && c["at"].is_number_integer()) {
      OJson* list = child_list(doc, c["add"].get<std::string>());
      const long long at = c["at"].get<long long>();
      if (!list || at < 0 || at > static_cast<long long>(list->size())) {
        error = which + ": the room has no object " + c["add"].get<std::string>() + " with a place " +
                std::to_string(at) + " among its children";
        return false;
      }
      list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), c["object"]);
    } else {
      error = which + " is {\"remove\": path}, {\"add\": path, \"at\": n, \"object\": {..}} or "
              "{\"replace\": path, \"with\": {..}}";
      return false;
    }
  }
  return true;
}

// The names of a list of objects, or nothing when an entry is no named
// object or two share a name (a path could not tell them apart).
std::optional<std::vector<std::string>> unique_names(const OJson* list) {
  std::vector<std::string> names;
  if (!list) return names;
  for (const OJson& o : *list) {
    if (!o.is_object() || !o.value("name", OJson()).is_string()) return std::nullopt;
    names.push_back(o["name"].get<std::string>());
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
  return names;
}

// The changes that turn `from` into `to` (both scenes), as small as whole
// objects allow: objects removed and added in a list whose other objects
// keep their order, else the object holding the list replaced whole.
// False when the scenes differ outside their objects.
bool room_changes(OJson& from, OJson& to, OJson& changes) {
  for (auto it = to.begin(); it != to.end(); ++it)
    if (it.key() != "objects" && it.key() != "name" && (!from.contains(it.key()) || from[it.key()] != it.value()))
      return false;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it.key() != "objects" && it.key() != "name" && !to.contains(it.key())) return false;
  // Pairs of objects of one path ("" : the scenes, whose lists are their
  // "objects"), walked without recursion.
  struct Step {
    OJson* from;
    OJson* to;
    std::string path;
  };
  std::vector<Step> todo{{&from, &to, ""}};
  const auto join = [](const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  };
  while (!todo.empty()) {
    Step p = std::move(todo.back());
    todo.pop_back();
    const bool top = p.path.empty();
    const char* list_key = top ? "objects" : "children";
    bool same = top || p.from->size() == p.to->size();
    for (auto it = p.to->begin(); same && !top && it != p.to->end(); ++it)
      same = it.key() == list_key || (p.from->contains(it.key()) && (*p.from)[it.key()] == it.value());
    OJson none = OJson::array();  // a scene without objects holds none
    OJson* a = children_of(*p.from, list_key);
    OJson* b = children_of(*p.to, list_key);
    if (top) {
      if (!a) a = &none;
      if (!b) b = &none;
    } else if (same && (p.from->contains(list_key) != p.to->contains(list_key) || ((!a || !b) && *p.from != *p.to))) {
      same = false;  // children on one side only, or not a list: the object whole
    }
    if (!same) {
      changes.push_back({{"replace", p.path}, {"with", *p.to}});
      continue;
    }
    if (!a || !b || *a == *b) continue;
    const auto from_names = unique_names(a), to_names = unique_names(b);
    std::vector<std::string> kept_from, kept_to;
    if (from_names && to_names) {
      for (const std::string& n : *from_names)
        if (std::find(to_names->begin(), to_names->end(), n) != to_names->end()) kept_from.push_back(n);
      for (const std::string& n : *to_names)
        if (std::find(from_names->begin(), from_names->end(), n) != from_names->end()) kept_to.push_back(n);
    }
    if (!from_names || !to_names || kept_from != kept_to) {
      if (top) return false;  // the top level has no object to replace
      changes.push_back({{"replace", p.path}, {"with", *p.to}});
      continue;
    }
    for (const std::string& n : *from_names)
      if (std::find(kept_to.begin(), kept_to.end(), n) == kept_to.end()) changes.push_back({{"remove", join(p.path, n)}});
    for (std::size_t i = 0; i < to_names->size(); ++i)
      if (std::find(kept_from.begin(), kept_from.end(), (*to_names)[i]) == kept_from.end())
        changes.push_back({{"add", p.path}, {"at", i}, {"object", (*b)[i]}});
    // In the scene's order: the first child's changes come first.
    for (auto n = kept_to.rbegin(); n != kept_to.rend(); ++n) {
      OJson* x = named(a, *n);
      OJson* y = named(b, *n);
      if (*x != *y) todo.push_back({x, y, join(p.path, *n)});
    }
  }
  return true;
}

// The room's marks: where each key of a board file lands, in order, one
// entry a place (a key may land in several):
//   {"key": "heading", "object": "Canvas/Title/heading", "component": "Text", "field": "text"}
//   a field (of the object itself without "component"); the room's value unless the board file gives one
//   {"key": "poster", "object": "Canvas/Bg1/zoom2", "as": "keep"}        kept only when the board file says true
//   {"key": "clue", "object": "Canvas/zoom_container/zoom2", "as": "add"} the board file's object, added last
//   {"key": "view_objects", "object": "...", "as": "add_rest"}           the board file's objects, added as children
// The rows point into `room`, which must outlive them.
bool view_rows(const OJson& room, std::vector<Row>& rows, std::string& error) {
  auto marks = room.find(kBoardKeys);
  if (marks == room.end() || !marks->is_array() || marks->empty()) {
    error = std::string("the room marks no board keys (its \"") + kBoardKeys + "\" list)";
    return false;
  }
  static const std::pair<const char*, Kind> kinds[] = {
      {"value", Kind::Value}, {"keep", Kind::Keep}, {"add", Kind::Add}, {"add_rest", Kind::AddRest}};
  bool has_board = false;
  for (std::size_t i = 0; i < marks->size(); ++i) {
    const OJson& m = (*marks)[i];
    const std::string which = std::string("the room's ") + kBoardKeys + " entry " + std::to_string(i + 1);
    const auto text = [&](const char* k) -> const char* {
      auto it = m.is_object() ? m.find(k) : m.end();
      return m.is_object() && it != m.end() && it->is_string() ? it->get_ref<const std::string&>().c_str() : nullptr;
    };
    Row r{text("key"), text("object"), text("component"), text("field"), Kind::Value};
    const char* as = text("as");
    bool known_as = !as;
    for (const auto& [name, kind] : kinds)
      if (as && std::string_view(as) == name) {
        r.kind = kind;
        known_as = true;
      }
    std::size_t fields = 2 + (r.component != nullptr) + (r.field != nullptr) + (as != nullptr);
    const bool value = r.kind == Kind::Value;
    if (!r.key || !*r.key || !r.object || !*r.object || !known_as || m.size() != fields ||
        (value ? !r.field || !*r.field : r.component || r.field) || std::string_view(r.key) == kRoomChanges) {
      error = which + " is {\"key\", \"object\", \"component\", \"field\"} or {\"key\", \"object\", \"as\": "
              "\"keep\", \"add\" or \"add_rest\"}";
      return false;
    }
    if (!r.component) r.component = "";
    if (!r.field) r.field = "";
    has_board = has_board || (std::string_view(r.key) == kBoardKey && r.kind == Kind::Add);
    rows.push_back(r);
  }
  if (!has_board) {
    error = std::string("the room's ") + kBoardKeys + " has no \"" + kBoardKey + "\" added";
    return false;
  }
  return true;
}

bool known_keys(const OJson& source, std::span<const Row> rows, const char* what, std::string& error,
                const char* also = nullptr) {
  if (!source.is_object()) {
    error = std::string(what) + " is an object";
    return false;
  }
  for (auto it = source.begin(); it != source.end(); ++it) {
    bool known = also && it.key() == also;
    for (const Row& r : rows) known = known || it.key() == r.key;
    if (!known) {
      error = "unknown field \"" + it.key() + "\" in " + what;
      return false;
    }
  }
  return true;
}

bool set_name(OJson& view, const std::string& name, std::string& error) {
  view["name"] = name;
  OJson* canvas = find_object(view, "Canvas");
  OJson* comps = canvas ? children_of(*canvas, "components") : nullptr;
  if (comps)
    for (OJson& c : *comps)
      if (c.is_object() && c.value("type", OJson()) == "Global") {
        c["game_name"] = name;
        return true;
      }
  error = "the room has no Canvas with a Global";
  return false;
}

// Extends a path for a message: children and components by name or type.
void note_place(std::string& path, const OJson& parent, const std::string& key, const OJson& child) {
  const auto label = [&](const char* k) { return child.is_object() && child.contains(k) && child[k].is_string(); };
  if (parent.is_array() && label("name"))
    path += "/" + child["name"].get<std::string>();
  else if (parent.is_array() && label("type"))
    path += "/" + child["type"].get<std::string>();
  else if (parent.is_array())
    path += "[" + key + "]";
  else
    path += (path.empty() ? "" : ".") + key;
}

// Runs a build, a template or source with a value of an unexpected kind
// somewhere the checks above do not look reported as an error.
template <class F>
bool guarded(std::string& error, F&& build) {
  try {
    return build();
  } catch (const OJson::exception& e) {
    error = std::string("a value of an unexpected kind: ") + e.what();
    return false;
  }
}

}  // namespace

constexpr std::string_view kBoardSuffix = ".board.json";
constexpr std::string_view kLevelSuffix = ".level.json";

fs::path frame_file(const fs::path& content) { return content / "levels" / "level_frame.json"; }
fs::path level_file(const fs::path& content, const std::string& name) { return content / "scenes" / (name + ".json"); }

fs::path content_of_description(const fs::path& path) {
  const std::string file = path.filename().string();
  if (file.size() <= kLevelSuffix.size() || !file.ends_with(kLevelSuffix) || path.parent_path().filename() != "levels")
    return {};
  const fs::path content = path.parent_path().parent_path();
  return content.empty() ? fs::path(".") : content;
}

fs::path room_file(const fs::path& content) { return content / "views" / "view_room.json"; }
fs::path board_file(const fs::path& content, const std::string& copy) {
  return content / "views" / (copy + std::string(kBoardSuffix));
}
fs::path views_dir(const fs::path& content) { return content / "scenes" / "views"; }
fs::path view_file(const fs::path& content, const std::string& copy) { return views_dir(content) / (copy + ".json"); }

std::vector<std::string> board_names(const fs::path& content) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(content / "views", ec), end; !ec && it != end; it.increment(ec)) {
    std::string copy = copy_of_board(it->path());
    if (std::error_code kind; !copy.empty() && it->is_regular_file(kind)) out.push_back(std::move(copy));
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool read_text(const fs::path& path, std::string& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  switch (files::read_all(path, bytes, error, World::kMaxSceneFileBytes)) {
    case files::ReadStatus::Ok:
      out.assign(bytes.begin(), bytes.end());
      return true;
    case files::ReadStatus::Missing:
      error = "no such file";
      return false;
    case files::ReadStatus::Failed:
      break;
  }
  return false;
}

bool read_text(const fs::path& path, std::string& out) {
  std::string error;
  return read_text(path, out, error);
}

bool read_json(const fs::path& path, OJson& out, std::string& error, std::string* text_out) {
  std::string own, why;
  std::string& text = text_out ? *text_out : own;
  if (!read_text(path, text, why)) {
    error = path.string() + ": cannot be read (" + why + ")";
    return false;
  }
  out = parse_bounded<OJson>(text);
  if (out.is_discarded() || !out.is_object()) {
    error = path.string() + ": is not a JSON object (or nests deeper than " + std::to_string(kMaxJsonDepth) + ")";
    return false;
  }
  return true;
}

std::string written_form(const OJson& doc) { return doc.dump(2) + "\n"; }

bool write_json(const fs::path& path, const OJson& doc, std::string& error) {
  const std::string text = written_form(doc);
  if (files::write_atomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error))
    return true;
  error = path.string() + ": " + error;
  return false;
}

bool build_view(const OJson& room, const OJson& board, const std::string& name, OJson& view, std::string& error) {
  return guarded(error, [&] {
    std::vector<Row> rows;
    if (!view_rows(room, rows, error)) return false;
    if (!known_keys(board, rows, "a board file", error, kRoomChanges)) return false;
    if (!board.contains(kBoardKey)) {
      error = "a board file holds its \"board\"";
      return false;
    }
    OJson out = room;
    out.erase(kBoardKeys);
    if (!set_name(out, name, error)) return false;
    for (const Row& r : rows)
      if (!apply_row(out, r, board, error)) return false;
    if (board.contains(kRoomChanges) && !apply_room_changes(out, board[kRoomChanges], error)) return false;
    view = std::move(out);
    return true;
  });
}

bool split_view(const OJson& room_in, const OJson& view_in, OJson& board, std::string& error) {
  return guarded(error, [&] {
    OJson room = room_in, view = view_in;
    const OJson name = view.value("name", OJson());
    if (!name.is_string() || name.get<std::string>().empty()) {
      error = "the scene has no name";
      return false;
    }
    std::vector<Row> rows;
    if (!view_rows(room, rows, error)) return false;
    OJson out = OJson::object();
    for (const Row& r : rows) {
      if (out.contains(r.key)) continue;  // a key's first place says it
      switch (r.kind) {
        case Kind::Value: {
          OJson mine = field_value(view, r);
          if (mine != field_value(room, r)) out[r.key] = std::move(mine);
          break;
        }
        case Kind::Keep:
          if (find_object(view, r.object)) out[r.key] = true;
          break;
        case Kind::Add:
          if (OJson* o = find_object(view, r.object)) out[r.key] = *o;
          break;
        case Kind::Name:
        case Kind::Rooms:
        case Kind::Items:
        case Kind::Views:
          break;  // level descriptions only
        case Kind::AddRest: {
          // The object's children that neither the room nor an Add row puts there.
          OJson* mine = find_object(view, r.object);
          OJson* theirs = find_object(room, r.object);
          OJson* list = mine ? children_of(*mine, "children") : nullptr;
          if (!list) break;
          // Those after an Add row's object go in as room changes: the row puts its own before it.
          OJson rest = OJson::array();
          for (const OJson& c : *list) {
            const OJson cname = c.is_object() ? c.value("name", OJson()) : OJson();
            bool added = false;
            for (const Row& a : rows)
              added = added || (a.kind == Kind::Add && parent_of(a.object) == r.object && cname == leaf_of(a.object));
            if (added) break;
            const bool placed =
                cname.is_string() && theirs && named(children_of(*theirs, "children"), cname.get<std::string>());
            if (!placed) rest.push_back(c);
          }
          if (!rest.empty()) out[r.key] = std::move(rest);
          break;
        }
      }
    }
    if (!out.contains(kBoardKey)) {
      std::string where;
      for (const Row& r : rows)
        if (std::string_view(r.key) == kBoardKey && r.kind == Kind::Add) where = r.object;
      error = "the scene has no " + where;
      return false;
    }
    OJson built;
    if (!build_view(room, out, name.get<std::string>(), built, error)) return false;
    if (!first_difference(view, built).empty()) {
      // What the rows do not say, the board file says as changes of the room's objects.
      OJson changes = OJson::array();
      if (room_changes(built, view, changes) && !changes.empty()) {
        out[kRoomChanges] = changes;
        if (!build_view(room, out, name.get<std::string>(), built, error)) return false;
      }
    }
    const std::string diff = first_difference(view, built);
    if (!diff.empty()) {
      error = "it differs from the room outside its objects (the scene vs the room), at " + diff;
      return false;
    }
    board = std::move(out);
    return true;
  });
}

bool build_level(const OJson& frame, const OJson& description, const fs::path& content, OJson& level,
                 std::string& error) {
  return guarded(error, [&] {
    if (!known_keys(description, kLevelRows, "a level description", error)) return false;
    OJson out = frame;
    for (const Row& r : kLevelRows)
      if (!apply_row(out, r, description, error, content)) return false;
    level = std::move(out);
    return true;
  });
}

namespace {

// A built file that is the right scene in another layout (a hand edit, another
// writer) would turn the next rebuild into a rewrite of the whole file.
std::string layout_problem(const fs::path& built, const std::string& text, const OJson& want, const char* command) {
  if (text == written_form(want)) return {};
  return built.string() + " is what its source builds, but not in the builder's layout (run level_builder " +
         command + " to rewrite it)";
}

}  // namespace

std::string built_level_problem(const fs::path& path) {
  const fs::path content = content_of_description(path);
  OJson frame, description, have, want;
  std::string error;
  if (!read_json(frame_file(content), frame, error) || !read_json(path, description, error)) return error;
  if (!build_level(frame, description, content, want, error)) return path.string() + ": " + error;
  const fs::path built = level_file(content, want["name"].get<std::string>());
  std::string text;
  if (!read_json(built, have, error, &text)) return error + " (build it: level_builder levels)";
  const std::string diff = first_difference(want, have);
  if (diff.empty()) return layout_problem(built, text, want, "levels");
  return built.string() + " is not what its description builds (edit " + path.filename().string() +
         " and run level_builder levels; built vs the file), at " + diff;
}

std::string built_view_problem(const fs::path& content, const std::string& copy) {
  const fs::path board_path = board_file(content, copy), built = view_file(content, copy);
  OJson room, board, have, want;
  std::string error;
  if (!read_json(room_file(content), room, error) || !read_json(board_path, board, error)) return error;
  if (!build_view(room, board, copy, want, error)) return board_path.string() + ": " + error;
  std::string text;
  if (!read_json(built, have, error, &text)) return error + " (build it: level_builder views)";
  const std::string diff = first_difference(want, have);
  if (diff.empty()) return layout_problem(built, text, want, "views");
  return built.string() + " is not what its board builds (edit " + board_path.filename().string() +
         " and run level_builder views; built vs the file), at " + diff;
}

namespace {

// Whether a scene is a level scene named `name` that the frame built: it has
// every place the description rows fill.
bool built_level_named(OJson& doc, const std::string& name) {
  if (doc.value("name", OJson()) != name) return false;
  for (const Row& r : kLevelRows)
    if (*r.object && !find_object(doc, r.object)) return false;
  return find_object(doc, "Canvas/iBox") && find_object(doc, "Canvas/tween");
}

std::string joined(const std::vector<fs::path>& files, const fs::path& but) {
  std::string out;
  for (const fs::path& f : files)
    if (f != but) out += (out.empty() ? "" : ", ") + f.string();
  return out;
}

}  // namespace

SceneNames::SceneNames(const fs::path& content) : content_(content) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(content, ec), end; !ec && it != end; it.increment(ec))
    if (std::error_code kind; it->is_regular_file(kind)) files_[it->path().filename().string()].push_back(it->path());
  ec.clear();
  for (fs::directory_iterator it(content / "levels", ec), end; !ec && it != end; it.increment(ec)) {
    OJson d;
    std::string error;
    if (std::error_code kind; !it->is_regular_file(kind) || content_of_description(it->path()).empty() ||
                              !read_json(it->path(), d, error) || !plain_name(d.value("name", OJson())))
      continue;
    const std::string name = d["name"].get<std::string>();
    level_names_[it->path()] = name;
    levels_[name].push_back(it->path());
  }
  for (std::string& copy : board_names(content)) copies_.insert(std::move(copy));
}

std::string SceneNames::level_name(const fs::path& description) const {
  auto it = level_names_.find(description);
  return it == level_names_.end() ? std::string() : it->second;
}

// Another file that the game would find by the scene's name, or empty.
std::string SceneNames::taken(const std::string& name, const fs::path& own) const {
  auto it = files_.find(name + ".json");
  return it == files_.end() ? std::string() : joined(it->second, own);
}

std::string SceneNames::level_problem(const fs::path& description) const {
  const std::string name = level_name(description);
  if (name.empty()) return {};
  const std::string q = "the level name \"" + name + "\"";
  const fs::path file = level_file(content_, name);
  if (const std::string others = joined(levels_.at(name), description); !others.empty())
    return q + " is also given by " + others + " (one level scene each)";
  if (copies_.count(name)) return q + " is a copy's too (" + board_file(content_, name).string() + ")";
  if (const std::string others = taken(name, file); !others.empty())
    return q + " is taken by " + others + ", which the game would find instead of or beside the level";
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return {};
  OJson old;
  std::string error;
  if (!read_json(file, old, error) || !built_level_named(old, name))
    return q + " is taken by " + file.string() + ", which is not a level scene of that name built from the frame" +
           " (a hand-made scene, say)";
  return {};
}

std::string SceneNames::view_problem(const std::string& copy) const {
  const std::string q = "the copy name \"" + copy + "\"";
  if (auto it = levels_.find(copy); it != levels_.end()) return q + " is a level's too (" + joined(it->second, {}) + ")";
  if (const std::string others = taken(copy, view_file(content_, copy)); !others.empty())
    return q + " is taken by " + others + ", which the game would find instead of or beside the view";
  return {};
}

std::string copy_of_board(const fs::path& path) {
  const std::string file = path.filename().string();
  if (file.size() <= kBoardSuffix.size() || !file.ends_with(kBoardSuffix)) return {};
  return file.substr(0, file.size() - kBoardSuffix.size());
}

fs::path content_of_board(const fs::path& path) {
  if (copy_of_board(path).empty() || path.parent_path().filename() != "views") return {};
  const fs::path content = path.parent_path().parent_path();
  return content.empty() ? fs::path(".") : content;
}

bool is_room_file(const fs::path& path) {
  const fs::path folder = path.parent_path().filename();
  return (path.filename() == "view_room.json" && folder == "views") ||
         (path.filename() == "level_frame.json" && folder == "levels");
}

std::string first_difference(const OJson& want, const OJson& got) {
  struct Step {
    const OJson* want;
    const OJson* got;
    std::string path;
  };
  std::vector<Step> todo{{&want, &got, ""}};
  while (!todo.empty()) {
    Step s = std::move(todo.back());
    todo.pop_back();
    const OJson& a = *s.want;
    const OJson& b = *s.got;
    const std::string where = s.path.empty() ? "the top" : s.path;
    if (a.type() != b.type() && !(a.is_number() && b.is_number())) return where + ": " + a.type_name() + " vs " + b.type_name();
    if (a.is_object()) {
      for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key())) return where + ": no \"" + it.key() + "\"";
      for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) return where + ": an extra \"" + it.key() + "\"";
      for (auto it = a.rbegin(); it != a.rend(); ++it) {
        std::string p = s.path;
        note_place(p, a, it.key(), it.value());
        todo.push_back({&it.value(), &b.at(it.key()), std::move(p)});
      }
    } else if (a.is_array()) {
      if (a.size() != b.size())
        return where + ": " + std::to_string(a.size()) + " entries vs " + std::to_string(b.size());
      for (std::size_t i = a.size(); i-- > 0;) {
        std::string p = s.path;
        note_place(p, a, std::to_string(i), a[i]);
        todo.push_back({&a[i], &b[i], std::move(p)});
      }
    } else if (a != b) {
      return where + ": " + a.dump() + " vs " + b.dump();
    }
  }
  return {};
}

}  // namespace er::level_build
