// Scene loading. The JSON text is read as it streams: objects and components
// are made as their entries arrive, and only the value of one key at a time
// is kept as JSON, so no document tree is built or freed. The format is
// documented in docs/scene-format.md.
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <functional>

#include "platform/core/json_reader.h"
#include "platform/core/json_text.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace er {

// Takes nlohmann's SAX events of a scene document.
class SceneReader {
 public:
  // take_name lets the document's "name" key rename the scene; load_scene sets it when the caller
  // gave no name.
  SceneReader(World& w, Scene& scene, LoadContext& ctx, bool take_name)
      : world_(w), scene_(scene), ctx_(ctx), take_name_(take_name) {}

  bool null() {
    return scalar([](JsonBuilder& b) { return b.null(); });
  }
  bool boolean(bool v) {
    return scalar([v](JsonBuilder& b) { return b.boolean(v); });
  }
  bool number_integer(Json::number_integer_t v) {
    return scalar([v](JsonBuilder& b) { return b.number_integer(v); });
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return scalar([v](JsonBuilder& b) { return b.number_unsigned(v); });
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return scalar([v, &s](JsonBuilder& b) { return b.number_float(v, s); });
  }
  bool string(Json::string_t& v) {
    // Only the skipped object's own name is kept, for the message in leave(). In {"name": "A",
    // "children": [{"name": "B"}]} "A" comes with open at 1, "B" with open at 3.
    if (!frames_.empty() && frames_.back().kind == Kind::Skip) {
      Frame& f = frames_.back();
      if (f.open == 1 && f.key == "name") f.name = v;
      return true;
    }
    return scalar([&v](JsonBuilder& b) { return b.string(v); });
  }
  bool binary(Json::binary_t& v) {
    return scalar([&v](JsonBuilder& b) { return b.binary(v); });
  }
  bool start_object(std::size_t) { return enter() && open(true); }
  bool start_array(std::size_t) { return enter() && open(false); }
  bool end_object() { return leave(); }
  bool end_array() { return leave(); }
  bool key(Json::string_t& k) {
    Frame& f = frames_.back();
    if (f.kind == Kind::Capture) return capture_.key(k);
    // The key stays in its frame while the value is captured above it, and names the value when
    // deliver() returns to this frame.
    if (f.kind != Kind::Skip || f.open == 1) f.key = std::move(k);
    return true;
  }
  // After the feed: whether the nesting limit stopped it, and whether the
  // document had its "objects" list.
  bool too_deep() const { return too_deep_; }
  bool is_scene() const { return is_scene_; }

 private:
  // What the innermost frame stands for. The top frame's kind decides how the next event is
  // handled.
  enum class Kind {
    Document,    // the top-level object
    Entries,     // a list of object entries ("objects", "children")
    Entry,       // one object
    Components,  // an object's "components"
    Component,   // one component: its keys and values, used at its end
    Capture,     // the value of one key, built as JSON
    Skip,        // an object nested too deep, and all below it
  };
  // One level of the scene's structure. A captured value or a skipped object takes a single frame
  // however deep it nests, so the JSON nesting is counted apart, in json_depth_.
  struct Frame {
    Kind kind = Kind::Capture;
    GameObject* object = nullptr;  // Entry: its object; Entries: the parent; Components: the owner
    std::size_t depth = 0;         // Entries: object nesting of its entries (1: top level)
    std::string key;               // the key whose value comes next
    World::ComponentFields fields; // Component
    int open = 0;                  // Skip: containers open
    std::string name;              // Skip: the skipped object's name
  };

  // The reference holds only until the next push, which may move the frames.
  Frame& push(Kind kind, GameObject* object = nullptr, std::size_t depth = 0) {
    Frame& f = frames_.emplace_back();
    f.kind = kind;
    f.object = object;
    f.depth = depth;
    return f;
  }

  // Counts containers of all kinds, captured and skipped ones too; leave() counts them back.
  // Returning false stops the feed, and too_deep_ lets load_scene name the reason.
  bool enter() {
    if (++json_depth_ <= kMaxJsonDepth) return true;
    too_deep_ = true;
    return false;
  }

  // Outside a capture a scalar is a whole value: for "layer": 3 the builder gets the 3 and gives
  // it up at once to deliver_to, under the key "layer". Inside a capture it is just one more part
  // of the value being built.
  template <class F>
  bool scalar(F&& feed) {
    if (frames_.empty()) return not_a_scene();
    Frame& f = frames_.back();
    if (f.kind == Kind::Skip) return true;
    feed(capture_);
    if (f.kind != Kind::Capture) deliver_to(f, capture_.take());
    else if (capture_.complete()) deliver();
    return true;
  }

  // Gives a container a structural frame where the format expects one. Any other container is
  // captured as plain JSON, and deliver_to judges it once it is whole: "objects": {} is captured
  // first and then marks the scene as bad.
  bool open(bool object) {
    if (frames_.empty()) {
      if (!object) return not_a_scene();
      push(Kind::Document);
      return true;
    }
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Capture:
        return object ? capture_.start_object() : capture_.start_array();
      case Kind::Skip:
        ++f.open;
        return true;
      case Kind::Document:
        if (!object && f.key == "objects") {
          is_scene_ = true;
          push(Kind::Entries, nullptr, 1);
          return true;
        }
        break;
      case Kind::Entries:
        if (object) return begin_entry(f.object, f.depth);
        break;
      case Kind::Entry:
        if (!object && f.key == "children") {
          GameObject* o = f.object;
          // Below an Entry lies the Entries frame that holds it, so the children of a top-level
          // object (depth 1) get depth 2.
          std::size_t depth = frames_[frames_.size() - 2].depth + 1;
          push(Kind::Entries, o, depth);
          return true;
        }
        if (!object && f.key == "components") {
          GameObject* o = f.object;
          push(Kind::Components, o);
          return true;
        }
        break;
      case Kind::Components:
        if (object) {
          // The keys are only gathered here. The component is made at its end, because "type" may
          // come after the fields that need it.
          push(Kind::Component).fields.reserve(8);
          return true;
        }
        break;
      case Kind::Component:
        break;
    }
    push(Kind::Capture);
    return object ? capture_.start_object() : capture_.start_array();
  }

  bool leave() {
    --json_depth_;
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Capture:
        capture_.end_object();  // closes an array as well
        // Complete only when the outermost container closes: [[1], [2]] is delivered at the third
        // closing bracket, not at the first.
        if (capture_.complete()) deliver();
        return true;
      case Kind::Skip:
        // begin_entry starts the count at 1 for the skipped object itself, so 0 is reached at its
        // own closing brace. The frame is dropped then, and reading goes on with its next sibling.
        if (--f.open > 0) return true;
        log_error("scene " + scene_.name() + ": " + where(frames_[frames_.size() - 2].object) +
                  ": objects nest deeper than " + std::to_string(World::kMaxObjectDepth) + " levels; " +
                  (f.name.empty() ? std::string("an object") : json_excerpt(Json(f.name), 60)) +
                  " and everything below it are left out");
        break;
      case Kind::Component: {
        // Below a Component lies its Components frame, which holds the owner.
        GameObject* owner = frames_[frames_.size() - 2].object;
        world_.load_component(f.fields, *owner, ctx_);
        break;
      }
      default:
        break;
    }
    frames_.pop_back();
    return true;
  }

  bool begin_entry(GameObject* parent, std::size_t depth) {
    // An object at exactly kMaxObjectDepth is still made. A deeper one is skipped with all below
    // it, and the load goes on.
    if (depth > World::kMaxObjectDepth) {
      push(Kind::Skip).open = 1;
      return true;
    }
    push(Kind::Entry, &world_.create_object("GameObject", parent, &scene_));
    return true;
  }

  // A captured value is whole: it goes to the frame below.
  void deliver() {
    // Popped first, so that the frame at the back is the one whose key the value belongs to.
    frames_.pop_back();
    deliver_to(frames_.back(), capture_.take());
  }

  void deliver_to(Frame& f, Json v) {
    switch (f.kind) {
      case Kind::Document:
        if (f.key == "name" && v.is_string() && take_name_) scene_.name_ = v.get<std::string>();
        // A list under "objects" opens a frame and does not come here, so whatever arrives is of
        // the wrong type. The flag makes load_scene refuse the document.
        if (f.key == "objects") objects_bad_ = true;
        break;
      case Kind::Entries:
        log_error("scene " + scene_.name() + ": " + where(f.object) + ": an object entry is not a JSON object");
        break;
      case Kind::Entry:
        world_.apply_object_key(*f.object, f.key, v, ctx_);
        break;
      case Kind::Components:
        log_error("scene " + scene_.name() + ": " + where(f.object) + ": a component without a \"type\"");
        break;
      case Kind::Component:
        // The key can be moved out, as the next key event fills it again. Duplicate keys are kept,
        // in document order.
        f.fields.emplace_back(std::move(f.key), std::move(v));
        break;
      default:
        break;
    }
  }

  // Sets objects_bad_ besides stopping the feed, so that load_scene reports "not a scene" and not
  // a JSON error.
  bool not_a_scene() {
    is_scene_ = false;
    objects_bad_ = true;
    return false;
  }

  static std::string where(const GameObject* parent) { return parent ? parent->path() : "top level"; }

  World& world_;
  Scene& scene_;
  LoadContext& ctx_;
  bool take_name_;
  std::vector<Frame> frames_;
  // One builder serves all frames, since one value at a time is captured; take() hands it over
  // before the next begins.
  JsonBuilder capture_;
  std::size_t json_depth_ = 0;
  bool too_deep_ = false;
  bool is_scene_ = false;
  bool objects_bad_ = false;

 public:
  bool objects_bad() const { return objects_bad_; }
};

namespace {

// [x, y] or [x, y, z] (z 0), or with uniform_ok one number for all three;
// finite numbers that fit a float.
bool read_vec3(const Json& j, Vec3& out, bool uniform_ok) {
  // The zeros supply z when the list has two numbers. `out` is written only after all numbers were
  // read, so a failure leaves it as it was.
  float f[3] = {0, 0, 0};
  if (uniform_ok && j.is_number()) {
    if (!json_float(j, f[0])) return false;
    out = {f[0], f[0], f[0]};
    return true;
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!json_float(j[i], f[i])) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

// Sends a document tree to the reader as the events its text would give.
bool feed_tree(const Json& doc, SceneReader& r) {
  static const Json::string_t no_text;
  // The open containers, each with its next child. An explicit stack keeps a deeply nested
  // document from using up the call stack.
  std::vector<std::pair<const Json*, Json::const_iterator>> stack;
  auto visit = [&](const Json& v) {
    switch (v.type()) {
      case Json::value_t::object:
        stack.push_back({&v, v.cbegin()});
        return r.start_object(v.size());
      case Json::value_t::array:
        stack.push_back({&v, v.cbegin()});
        return r.start_array(v.size());
      case Json::value_t::boolean: return r.boolean(v.get<bool>());
      case Json::value_t::number_integer: return r.number_integer(v.get<Json::number_integer_t>());
      case Json::value_t::number_unsigned: return r.number_unsigned(v.get<Json::number_unsigned_t>());
      case Json::value_t::number_float: return r.number_float(v.get<Json::number_float_t>(), no_text);
      case Json::value_t::string: {
        // Copied because the reader's event takes a string it may change, while the document is
        // const.
        Json::string_t s = v.get<Json::string_t>();
        return r.string(s);
      }
      case Json::value_t::binary: {
        Json::binary_t b = v.get_binary();
        return r.binary(b);
      }
      default: return r.null();
    }
  };
  if (!visit(doc)) return false;
  while (!stack.empty()) {
    auto& [v, it] = stack.back();
    if (it == v->cend()) {
      // Read before pop_back, which ends the pair that v refers to.
      const bool object = v->is_object();
      stack.pop_back();
      if (!(object ? r.end_object() : r.end_array())) return false;
      continue;
    }
    if (v->is_object()) {
      Json::string_t k = it.key();
      if (!r.key(k)) return false;
    }
    const Json& child = *it;
    ++it;  // before visit: it may grow the stack
    if (!visit(child)) return false;
  }
  return true;
}

// Built at first use, so that a hook can be added while other statics are still being initialized.
// All worlds share the list.
std::vector<World::SceneLoadingHook>& scene_loading_hooks() {
  static std::vector<World::SceneLoadingHook> hooks;
  return hooks;
}

}  // namespace

void World::add_scene_loading_hook(SceneLoadingHook fn) { scene_loading_hooks().push_back(std::move(fn)); }

// Works on gathered keys, so their order does not matter. A bad or unknown field is reported and
// passed over; the component stays, with its other fields read.
void World::load_component(const ComponentFields& fields, GameObject& o, LoadContext& ctx) {
  const Json* type_json = nullptr;
  // Runs to the end without a break: with duplicate "type" keys the last one counts.
  for (const auto& [key, value] : fields)
    if (key == "type") type_json = &value;
  if (!type_json || !type_json->is_string()) {
    ctx.report(o, "a component without a \"type\"");
    return;
  }
  const std::string& type = type_json->get_ref<const std::string&>();
  auto c = component_registry().create(type);
  if (!c) {
    ctx.report(o, "unknown component type \"" + type + "\"");
    return;
  }
  // During a scene load loading_ is above 0, so adding the component does not awaken it before its
  // fields are read.
  Component* raw = o.add_component(std::move(c));
  const ClassDesc& cls = raw->own_class_desc();
  for (const auto& [key, value] : fields) {
    if (key == "type") continue;
    if (key == "enabled") {
      bool on;
      LoadContext none(nullptr);
      if (FieldCodec<bool>::load(on, value, none)) raw->enabled_ = on;
      else ctx.report(o, type + ".enabled: bad value " + json_excerpt(value) + " (expected bool)");
      continue;
    }
    const FieldDesc* f = cls.find_field(key);
    if (!f) {
      ctx.report(o, type + " has no field \"" + key + "\"");
      continue;
    }
    ctx.set_where(raw, f);
    if (!f->read(*raw, value, ctx))
      ctx.report(o, type + "." + key + ": bad value " + json_excerpt(value) + " (expected " + f->type +
                        (f->non_negative ? ", not negative" : "") + ")");
  }
}

void World::apply_object_key(GameObject& o, const std::string& key, const Json& v, LoadContext& ctx) {
  auto bad = [&](const char* expected) {
    ctx.report(o, "bad value for \"" + key + "\": " + json_excerpt(v) + " (expected " + expected + ")");
  };
  if (key == "name") {
    if (v.is_string()) o.set_name(v.get<std::string>());
    else bad("text");
  } else if (key == "components" || key == "children") {
    // The reader opens lists under these two keys as frames of their own, so from there only a
    // value that is not a list arrives.
    bad("a list");
  } else if (key == "active") {
    LoadContext none(nullptr);
    if (!FieldCodec<bool>::load(o.active_, v, none)) bad("bool");
  } else if (key == "tag") {
    if (v.is_string()) o.set_tag(v.get<std::string>());
    else bad("text");
  } else if (key == "layer") {
    long long n;
    // A value that is not text gets -1, which fails the name test below; the number is tried
    // first.
    int named = v.is_string() ? layer_from_name(v.get_ref<const std::string&>()) : -1;
    if (json_integer(v, 0, kLayerCount - 1, n)) o.set_layer(static_cast<int>(n));
    else if (named >= 0) o.set_layer(named);
    else bad("a layer number 0..31 or name");
  } else if (key == "position") {
    Vec3 p;
    if (read_vec3(v, p, false)) o.set_local_position(p);
    else bad("[x, y] or [x, y, z] of finite numbers");
  } else if (key == "rotation") {
    Vec3 e;
    float z;
    // A single number turns about z: 90 becomes {0, 0, 90}.
    if (v.is_number() && json_float(v, z)) o.set_local_euler_angles({0, 0, z});
    else if (read_vec3(v, e, false)) o.set_local_euler_angles(e);
    else bad("a finite number or [x, y, z]");
  } else if (key == "scale") {
    Vec3 s;
    if (read_vec3(v, s, true)) {
      // read_vec3 gives z 0 for two numbers, which would flatten the object: [2, 3] becomes {2, 3,
      // 1}.
      if (v.is_array() && v.size() == 2) s.z = 1;
      o.set_local_scale(s);
    } else {
      bad("a finite number, [x, y] or [x, y, z]");
    }
  } else {
    ctx.report(o, "unknown object key \"" + key + "\"");
  }
}

// `feed` gives the reader the document and returns false with `error` set
// when it is not JSON (false with `error` empty: the reader stopped it).
Scene* World::load_scene(const std::function<bool(SceneReader&, std::string& error)>& feed, std::string name,
                         const std::string& fallback, LoadMode mode, const std::string& source) {
  // Built aside, so that nothing finds it half made, and a Single load
  // unloads the others only once it is whole.
  const bool take_name = name.empty();
  auto scene = std::make_unique<Scene>(*this, take_name ? fallback : std::move(name));
  LoadContext ctx(scene.get());
  SceneReader reader(*this, *scene, ctx, take_name);
  // Holds back awake and on_enable while objects are made. Each way out below must lower it again,
  // or no component would go live afterwards.
  ++loading_;
  std::string error;
  const bool ok = feed(reader, error);
  // Every name is in place now.
  ctx.flush_reports();
  // A feed stopped by not_a_scene() also returns false; the second test lets it pass on to the
  // "not a scene" message below. On either failure the scene is freed with what was built, as
  // scenes_ does not hold it yet.
  if (!ok && !reader.objects_bad()) {
    --loading_;
    log_error(source + " is not valid JSON: " +
              (reader.too_deep() ? "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" : error));
    return nullptr;
  }
  if (!reader.is_scene() || reader.objects_bad()) {
    --loading_;
    log_error("scene " + scene->name() + ": not a scene (expected an object with an \"objects\" list)");
    return nullptr;
  }
  ctx.resolve();
  --loading_;
  // Before the push, or the new scene would be unloaded with the old ones. loading_ is already
  // lowered, so components that teardown hooks add elsewhere can go live.
  if (mode == LoadMode::Single) unload_all();
  scenes_.push_back(std::move(scene));
  // Refers to the scene itself, not to its slot, so it stays good when a hook loads another scene
  // and scenes_ grows.
  Scene& s = *scenes_.back();
  if (mode == LoadMode::Single || !active_scene_) active_scene_ = &s;
  for (auto& hook : scene_loading_hooks()) hook(s);
  // Now the scene is whole: awake and on_enable in tree order.
  std::vector<GameObject*> roots;
  // A copy of the list, because awake may add or remove roots while they are being activated.
  for (auto& r : s.roots_) roots.push_back(r.get());
  for (GameObject* r : roots)
    if (!r->destroyed() && r->active_in_hierarchy()) r->run_activation(true);
  log_info("scene loaded: " + s.name());
  return &s;
}

Scene* World::load_scene_json(const Json& doc, std::string name, LoadMode mode) {
  const std::string source = "scene " + name;
  // The error text stays unused, since a parsed tree has no syntax errors. With no name given and
  // none in the document, the scene's name is empty.
  return load_scene([&](SceneReader& r, std::string&) { return feed_tree(doc, r); }, std::move(name), "", mode,
                    source);
}

Scene* World::load_scene_text(std::string_view text, std::string name, LoadMode mode) {
  const std::string source = "scene " + name;
  return load_scene([&](SceneReader& r, std::string& error) { return read_json(text, r, error); }, std::move(name),
                    "", mode, source);
}

Scene* World::load_scene_file(const std::string& path, LoadMode mode) {
  std::error_code ec;
  // With an error code, status() does not throw: a missing path gives not_found, and a failed
  // query gives none with the reason in ec.
  const auto kind = std::filesystem::status(path, ec).type();
  if (kind == std::filesystem::file_type::directory) {
    log_error("scene file " + path + " is a directory, not a scene file");
    return nullptr;
  }
  if (kind == std::filesystem::file_type::not_found) {
    log_error("scene file not found: " + path);
    return nullptr;
  }
  if (kind == std::filesystem::file_type::none) {
    log_error("scene file " + path + " cannot be read: " + ec.message());
    return nullptr;
  }
  // The size is needed up front, which a pipe or a device cannot give.
  if (kind != std::filesystem::file_type::regular) {
    log_error("scene file " + path + " is not a regular file");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_error("scene file " + path + " cannot be read");
    return nullptr;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // Checked before the buffer is allocated, so an oversized file costs no memory. The shift by 20
  // turns bytes into MB.
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxSceneFileBytes) {
    log_error("scene file " + path + " is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MB");
    return nullptr;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), size);
  // A read that ends before `size` bytes sets the fail state, so a file that shrank meanwhile is
  // refused, not parsed in part.
  if (!in) {
    log_error("scene file could not be read: " + path);
    return nullptr;
  }
  // Named by its "name", else by the file.
  auto slash = path.find_last_of('/');
  std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Only the last extension goes: "levels/town.v2.json" gives "town.v2". This is the fallback
  // name, used when the document has no "name".
  if (auto dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
  Scene* s = load_scene([&](SceneReader& r, std::string& error) { return read_json(text, r, error); }, "", stem,
                        mode, "scene file " + path);
  if (s) s->set_path(path);
  return s;
}

}  // namespace er
