#pragma once
// A loaded scene: its top-level objects, in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace er {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& w, std::string name) : world_(&w), name_(std::move(name)), serial_(++last_serial_) {}
  ~Scene();
  const std::string& name() const { return name_; }
  // Unique for the program's run: tells a scene from a later one at the same address.
  unsigned long long serial() const { return serial_; }
  World& world() const { return *world_; }
  // The file it was loaded from (empty when built in code).
  const std::string& path() const { return path_; }
  void set_path(std::string p) { path_ = std::move(p); }

  std::size_t root_count() const { return roots_.size(); }
  GameObject* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  GameObject* find_root(std::string_view name) const;
  // "Root/child/..." from the top level of this scene.
  GameObject* find(std::string_view path) const;
  bool unloading() const { return unloading_; }

 private:
  friend class GameObject;
  friend class World;
  friend class SceneReader;
  World* world_;
  std::string name_;
  std::string path_;
  unsigned long long serial_;
  static inline unsigned long long last_serial_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool unloading_ = false;
};

}  // namespace er
