// Scenes and instantiate (loading is in scene_loader.cpp).
#include "platform/core/scene.h"

#include <functional>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace er {

// Defined here rather than in the header, where GameObject is only declared: destroying the
// unique_ptr roots needs the complete type.
Scene::~Scene() = default;

GameObject* Scene::find_root(std::string_view name) const {
  for (auto& r : roots_)
    if (!r->destroyed() && r->name() == name) return r.get();
  return nullptr;
}

// Splits off the first name and leaves the rest to GameObject::find: "/Town/Gate/Lamp" looks for
// the root "Town", then for "Gate/Lamp" below it. Only the first live root of that name is tried;
// a later root with the same name is not searched when the rest is missing.
GameObject* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  GameObject* r = find_root(path.substr(0, slash));
  if (!r || slash == std::string_view::npos) return r;
  return r->find(path.substr(slash + 1));
}

// ------------------------------------------------------------ instantiate

namespace {

struct ClonePair {
  const Component* src;
  Component* dst;
};

std::unique_ptr<GameObject> clone_tree(World& w, const GameObject& src, CloneContext& ctx) {
  auto o = std::make_unique<GameObject>(w, src.name());
  // Recorded as soon as the copy exists, so that the field copying at the end of instantiate can
  // map a reference to src onto it.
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
  // While loading_ is above 0, component_added does nothing, so no copy is awoken with its fields
  // still unset.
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
  // Fields wait until the tree is complete: a field on the root may refer to its last child, which
  // must be in ctx by then.
  for (auto& p : pairs)
    for (const FieldDesc* f : p.src->own_class_desc().all_fields()) f->copy(*p.dst, *p.src, ctx);
  GameObject* raw = root.get();
  // Attached only after the walk, so the source's child list does not grow under it. With the
  // source as its own parent, build would otherwise reach the new copy and copy that too.
  if (target_parent) target_parent->children_.push_back(std::move(root));
  else scene->roots_.push_back(std::move(root));
  --loading_;
  // Placed before activation, so that awake and on_enable already see the final position.
  if (world_position) raw->set_position(*world_position);
  if (raw->active_in_hierarchy()) raw->run_activation(true);
  return raw;
}

}  // namespace er
