// Scene objects, the JSON scene format and instantiate. The format is
// documented in docs/scene-format.md.
#include "platform/core/scene.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

bool read_vec3(const Json& j, Vec3& out, bool uniform_ok) {
  if (uniform_ok && j.is_number()) {
    float f = j.get<float>();
    out = {f, f, f};
    return true;
  }
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
  return true;
}

std::vector<World::SceneLoadingHook>& scene_loading_hooks() {
  static std::vector<World::SceneLoadingHook> hooks;
  return hooks;
}

}  // namespace

void World::add_scene_loading_hook(SceneLoadingHook fn) { scene_loading_hooks().push_back(std::move(fn)); }

void World::load_component(const Json& j, GameObject& o, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": a component without a \"type\"");
    return;
  }
  std::string type = j["type"].get<std::string>();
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
      if (it->is_boolean()) raw->enabled_ = it->get<bool>();
      else log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + ".enabled is not a bool");
      continue;
    }
    const FieldDesc* f = cls.find_field(key);
    if (!f) {
      log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + " has no field \"" + key + "\"");
      continue;
    }
    ctx.where = o.path() + ": " + type + "." + key;
    bool ok = false;
    try {
      ok = f->load(*raw, *it, ctx);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok)
      log_error("scene " + ctx.scene()->name() + ": " + o.path() + ": " + type + "." + key + ": bad value " +
                it->dump() + " (expected " + f->type + ")");
  }
}

void World::build_object(const Json& j, GameObject* parent, Scene& scene, LoadContext& ctx, const std::string& where) {
  if (!j.is_object()) {
    log_error("scene " + scene.name() + ": " + where + ": an object entry is not a JSON object");
    return;
  }
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  GameObject& o = create_object(name, parent, &scene);
  auto bad = [&](const std::string& key) {
    log_error("scene " + scene.name() + ": " + o.path() + ": bad value for \"" + key + "\": " + j[key].dump());
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    if (key == "name" || key == "components" || key == "children") continue;
    if (key == "active") {
      if (v.is_boolean()) o.active_ = v.get<bool>();
      else bad(key);
    } else if (key == "tag") {
      if (v.is_string()) o.set_tag(v.get<std::string>());
      else bad(key);
    } else if (key == "layer") {
      if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < kLayerCount) o.set_layer(v.get<int>());
      else if (v.is_string() && layer_from_name(v.get<std::string>()) >= 0) o.set_layer(layer_from_name(v.get<std::string>()));
      else bad(key);
    } else if (key == "position") {
      Vec3 p;
      if (read_vec3(v, p, false)) o.set_local_position(p);
      else bad(key);
    } else if (key == "rotation") {
      Vec3 e;
      if (v.is_number()) o.set_local_euler_angles({0, 0, v.get<float>()});
      else if (read_vec3(v, e, false)) o.set_local_euler_angles(e);
      else bad(key);
    } else if (key == "scale") {
      Vec3 s;
      if (read_vec3(v, s, true)) {
        if (v.is_array() && v.size() == 2) s.z = 1;
        o.set_local_scale(s);
      } else {
        bad(key);
      }
    } else {
      log_error("scene " + scene.name() + ": " + o.path() + ": unknown object key \"" + key + "\"");
    }
  }
  if (j.contains("components")) {
    if (j["components"].is_array())
      for (auto& c : j["components"]) load_component(c, o, ctx);
    else
      bad("components");
  }
  if (j.contains("children")) {
    if (j["children"].is_array())
      for (auto& c : j["children"]) build_object(c, &o, scene, ctx, o.path());
    else
      bad("children");
  }
}

Scene* World::load_scene_json(const Json& doc, std::string name, LoadMode mode) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    log_error("scene " + name + ": not a scene (expected an object with an \"objects\" list)");
    return nullptr;
  }
  if (doc.contains("name") && doc["name"].is_string() && name.empty()) name = doc["name"].get<std::string>();
  if (mode == LoadMode::Single) unload_all();
  Scene& scene = create_scene(name);
  LoadContext ctx(&scene);
  ++loading_;
  for (auto& o : doc["objects"]) build_object(o, nullptr, scene, ctx, "top level");
  ctx.resolve();
  --loading_;
  if (mode == LoadMode::Single || !active_scene_) active_scene_ = &scene;
  for (auto& hook : scene_loading_hooks()) hook(scene);
  // Now the scene is whole: awake and on_enable in tree order.
  std::vector<GameObject*> roots;
  for (auto& r : scene.roots_) roots.push_back(r.get());
  for (GameObject* r : roots)
    if (!r->destroyed() && r->active_in_hierarchy()) r->run_activation(true);
  log_info("scene loaded: " + scene.name());
  return &scene;
}

Scene* World::load_scene_file(const std::string& path, LoadMode mode) {
  std::error_code ec;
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
  if (kind != std::filesystem::file_type::regular) {
    log_error("scene file " + path + " is not a regular file");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_error("scene file " + path + " cannot be read");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json doc;
  std::string error;
  if (!parse_json_text(ss.str(), doc, error)) {
    log_error("scene file " + path + " is not valid JSON: " + error);
    return nullptr;
  }
  std::string name;
  if (doc.is_object() && doc.contains("name") && doc["name"].is_string()) name = doc["name"].get<std::string>();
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
  CloneContext ctx;
  std::vector<ClonePair> pairs;
  ++loading_;
  // Structure first, so that references inside the copied tree map to the copies.
  std::function<std::unique_ptr<GameObject>(const GameObject&, GameObject*, Scene*)> build =
      [&](const GameObject& src, GameObject* new_parent, Scene* scene) {
        auto o = clone_tree(*this, src, ctx);
        o->active_ = src.active_self();
        o->parent_ = new_parent;
        o->scene_ = scene;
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
          o->children_.push_back(build(*ch, o.get(), scene));
        }
        return o;
      };
  GameObject* target_parent = parent ? parent : source.parent();
  Scene* scene = target_parent ? target_parent->scene() : (source.scene() ? source.scene() : active_scene_);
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
