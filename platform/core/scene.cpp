// Scene objects, the JSON scene format and instantiate. The format is
// documented in docs/scene-format.md.
#include "platform/core/scene.h"

#include <cstdint>
#include <fstream>

#include "platform/core/json_text.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace er {

Scene::~Scene() = default;

GameObject* Scene::find_root(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->destroyed() && r->name() == name) return r.get();
  return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  GameObject* r = find_root(path.substr(0, slash));
  if (!r || slash == std::string_view::npos) return r;
  return r->find(path.substr(slash + 1));
}

// ---------------------------------------------------------------- loading

namespace {

// [x, y] or [x, y, z] (z 0), or with uniform_ok one number for all three;
// finite numbers that fit a float.
bool read_vec3(const Json& j, Vec3& out, bool uniform_ok) {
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

const Json* member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

}  // namespace

void World::load_component(const Json& j, GameObject& o, LoadContext& ctx) {
  const Json* type_json = j.is_object() ? member(j, "type") : nullptr;
  if (!type_json || !type_json->is_string()) {
    log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": a component without a \"type\"");
    return;
  }
  const std::string& type = type_json->get_ref<const std::string&>();
  auto c = component_registry().create(type);
  if (!c) {
    log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": unknown component type \"" + type + "\"");
    return;
  }
  Component* raw = o.add_component(std::move(c));
  const ClassDesc& cls = raw->own_class_desc();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    if (key == "enabled") {
      bool on;
      LoadContext none(nullptr);
      if (FieldCodec<bool>::load(on, *it, none)) raw->enabled_ = on;
      else log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + ".enabled: bad value " +
                     json_excerpt(*it) + " (expected bool)");
      continue;
    }
    const FieldDesc* f = cls.find_field(key);
    if (!f) {
      log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + " has no field \"" + key + "\"");
      continue;
    }
    ctx.set_where(&o, type, f->name);
    if (!f->read(*raw, *it, ctx))
      log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + "." + key + ": bad value " +
                json_excerpt(*it) + " (expected " + f->type + (f->non_negative ? ", not negative" : "") + ")");
  }
}

void World::build_object(const Json& j, GameObject* parent, Scene& scene, LoadContext& ctx, std::size_t depth) {
  auto where = [&] { return parent ? parent->path() : std::string("top level"); };
  if (!j.is_object()) {
    log_error("scene " + scene.name() + ": " + where() + ": an object entry is not a JSON object");
    return;
  }
  const Json* name_json = member(j, "name");
  if (depth > kMaxObjectDepth) {
    log_error("scene " + scene.name() + ": " + where() + ": objects nest deeper than " +
              std::to_string(kMaxObjectDepth) + " levels; " +
              (name_json && name_json->is_string() ? json_excerpt(*name_json, 60) : std::string("an object")) +
              " and everything below it are left out");
    return;
  }
  GameObject& o = create_object(name_json && name_json->is_string() ? name_json->get<std::string>() : "GameObject",
                                parent, &scene);
  auto bad = [&](const std::string& key, const Json& v, const char* expected) {
    log_error("scene " + scene.name() + ": " + o.path() + ": bad value for \"" + key + "\": " + json_excerpt(v) +
              " (expected " + expected + ")");
  };
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "name") {
      if (!v.is_string()) bad(key, v, "text");
    } else if (key == "components") {
      components = &v;
    } else if (key == "children") {
      children = &v;
    } else if (key == "active") {
      LoadContext none(nullptr);
      if (!FieldCodec<bool>::load(o.active_, v, none)) bad(key, v, "bool");
    } else if (key == "tag") {
      if (v.is_string()) o.set_tag(v.get<std::string>());
      else bad(key, v, "text");
    } else if (key == "layer") {
      long long n;
      int named = v.is_string() ? layer_from_name(v.get_ref<const std::string&>()) : -1;
      if (json_integer(v, 0, kLayerCount - 1, n)) o.set_layer(static_cast<int>(n));
      else if (named >= 0) o.set_layer(named);
      else bad(key, v, "a layer number 0..31 or name");
    } else if (key == "position") {
      Vec3 p;
      if (read_vec3(v, p, false)) o.set_local_position(p);
      else bad(key, v, "[x, y] or [x, y, z] of finite numbers");
    } else if (key == "rotation") {
      Vec3 e;
      float z;
      if (v.is_number() && json_float(v, z)) o.set_local_euler_angles({0, 0, z});
      else if (read_vec3(v, e, false)) o.set_local_euler_angles(e);
      else bad(key, v, "a finite number or [x, y, z]");
    } else if (key == "scale") {
      Vec3 s;
      if (read_vec3(v, s, true)) {
        if (v.is_array() && v.size() == 2) s.z = 1;
        o.set_local_scale(s);
      } else {
        bad(key, v, "a finite number, [x, y] or [x, y, z]");
      }
    } else {
      log_error("scene " + scene.name() + ": " + o.path() + ": unknown object key \"" + key + "\"");
    }
  }
  if (components) {
    if (components->is_array())
      for (auto& c : *components) load_component(c, o, ctx);
    else
      bad("components", *components, "a list");
  }
  if (children) {
    if (children->is_array())
      for (auto& c : *children) build_object(c, &o, scene, ctx, depth + 1);
    else
      bad("children", *children, "a list");
  }
}

Scene* World::load_scene_json(const Json& doc, std::string name, LoadMode mode) {
  const Json* objects = doc.is_object() ? member(doc, "objects") : nullptr;
  if (!objects || !objects->is_array()) {
    log_error("scene " + name + ": not a scene (expected an object with an \"objects\" list)");
    return nullptr;
  }
  if (const Json* n = member(doc, "name"); n && n->is_string() && name.empty()) name = n->get<std::string>();
  if (mode == LoadMode::Single) unload_all();
  Scene& scene = create_scene(name);
  LoadContext ctx(&scene);
  ++loading_;
  for (auto& o : *objects) build_object(o, nullptr, scene, ctx, 1);
  ctx.resolve();
  --loading_;
  if (mode == LoadMode::Single || !active_scene_) active_scene_ = &scene;
  // Now the scene is whole: awake and on_enable in tree order.
  std::vector<GameObject*> roots;
  for (auto& r : scene.roots_) roots.push_back(r.get());
  for (GameObject* r : roots)
    if (!r->destroyed() && r->active_in_hierarchy()) r->run_activation(true);
  log_info("scene loaded: " + scene.name());
  return &scene;
}

Scene* World::load_scene_file(const std::string& path, LoadMode mode) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_error("scene file not found: " + path);
    return nullptr;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxSceneFileBytes) {
    log_error("scene file " + path + " is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MB");
    return nullptr;
  }
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), size);
  if (!in) {
    log_error("scene file could not be read: " + path);
    return nullptr;
  }
  Json doc;
  std::string error;
  if (!parse_json(text, doc, error)) {
    log_error("scene file is not valid JSON: " + path + ": " + error);
    return nullptr;
  }
  std::string name;
  if (const Json* n = doc.is_object() ? member(doc, "name") : nullptr; n && n->is_string()) name = n->get<std::string>();
  if (name.empty()) {
    auto slash = path.find_last_of('/');
    name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
  }
  Scene* s = load_scene_json(doc, name, mode);
  if (s) s->set_path(path);
  return s;
}

// ------------------------------------------------------------ instantiate

namespace {

struct ClonePair {
  const Component* src;
  Component* dst;
};

std::unique_ptr<GameObject> clone_tree(World& w, const GameObject& src, CloneContext& ctx) {
  auto o = std::make_unique<GameObject>(w, src.name());
  ctx.objects[&src] = o.get();
  o->set_tag(src.tag());
  o->set_layer(src.layer());
  o->set_local_position(src.local_position());
  o->set_local_rotation(src.local_rotation());
  o->set_local_scale(src.local_scale());
  return o;
}

}  // namespace

GameObject* World::instantiate(const GameObject& source, GameObject* parent, std::optional<Vec3> world_position) {
  if (source.destroyed()) {
    log_error("instantiate: the source object is destroyed");
    return nullptr;
  }
  GameObject* target_parent = parent ? parent : source.parent();
  Scene* scene = target_parent ? target_parent->scene() : (source.scene() ? source.scene() : active_scene_);
  if ((target_parent && target_parent->destroyed()) || (scene && scene->unloading())) {
    log_error("instantiate: " + source.path() + ": the place for the copy is being destroyed");
    return nullptr;
  }
  CloneContext ctx;
  std::vector<ClonePair> pairs;
  ++loading_;
  // Structure first, so that references inside the copied tree map to the copies.
  std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*, Scene*)> build =
      [&](const GameObject& src, GameObject* new_parent, Scene* in_scene) {
        auto o = clone_tree(*this, src, ctx);
        o->active_ = src.active_self();
        o->parent_ = new_parent;
        o->scene_ = in_scene;
        for (auto& c : src.components()) {
          if (c->destroyed()) continue;
          std::unique_ptr<Component> copy = component_registry().create(c->type_name());
          if (!copy && c->own_class_desc().factory) {
            copy = c->own_class_desc().factory();
            copy->type_name_ = c->type_name_;
          }
          if (!copy) {
            log_error("instantiate: " + src.path() + ": " + c->type_name() + " cannot be copied");
            continue;
          }
          copy->enabled_ = c->enabled();
          Component* raw = o->add_component(std::move(copy));
          ctx.components[c.get()] = raw;
          pairs.push_back({c.get(), raw});
        }
        for (std::size_t i = 0; i < src.child_count(); ++i) {
          const GameObject* ch = src.child(i);
          if (ch->destroyed()) continue;
          o->children_.push_back(build(*ch, o.get(), in_scene));
        }
        return o;
      };
  if (!scene) scene = &create_scene("Untitled");
  auto root = build(source, target_parent, scene);
  for (auto& p : pairs)
    for (const FieldDesc* f : p.src->own_class_desc().all_fields()) f->copy(*p.dst, *p.src, ctx);
  GameObject* raw = root.get();
  if (target_parent) target_parent->children_.push_back(std::move(root));
  else scene->roots_.push_back(std::move(root));
  --loading_;
  if (world_position) raw->set_position(*world_position);
  if (raw->active_in_hierarchy()) raw->run_activation(true);
  return raw;
}

}  // namespace er
