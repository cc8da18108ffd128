#pragma once
// The engine's world: loaded scenes, the frame loop and its phases, time,
// delayed calls, routines, destruction, and the services plugged into it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace er {

class SceneReader;

struct Time {
  float delta_time = 0;            // scaled frame time
  float unscaled_delta_time = 0;
  double time = 0;                 // scaled clock
  double unscaled_time = 0;
  float time_scale = 1;
  std::uint64_t frame_count = 0;
};

// Steps of one frame, in order.
enum class Phase {
  Input,
  Start,
  Pointer,
  Update,
  Delayed,
  Routines,
  Tweens,
  Animations,
  Triggers,
  Render,
  EndOfFrame,
};
inline constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::EndOfFrame) + 1;

// A subsystem owned by the world (tweens, physics, renderer, audio...).
class Service {
 public:
  virtual ~Service() = default;
  virtual void on_object_destroyed(GameObject&) {}
  virtual void on_component_destroyed(Component&) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code talks to (the most recently created one still alive).
  static World& current();
  static bool has_current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void set_time_scale(float s) { time_.time_scale = s < 0 ? 0 : s; }

  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }
  void set_screen_size(int w, int h) { screen_w_ = w; screen_h_ = h; }

  // Scenes.
  // Objects in a scene file nest at most this deep; deeper ones are left out (logged).
  static constexpr std::size_t kMaxObjectDepth = 100;
  static constexpr std::uint64_t kMaxSceneFileBytes = 64ull << 20;
  Scene& create_scene(std::string name);
  enum class LoadMode { Single, Additive };
  // Loads a scene file; nullptr (with a logged error) when it cannot be read at all.
  Scene* load_scene_file(const std::string& path, LoadMode mode = LoadMode::Additive);
  // A scene document; its "name" is the scene's name when `name` is empty.
  Scene* load_scene_json(const Json& doc, std::string name, LoadMode mode = LoadMode::Additive);
  // The same from JSON text, read as it streams: no document tree is built.
  Scene* load_scene_text(std::string_view text, std::string name, LoadMode mode = LoadMode::Additive);
  // Runs for every scene of every world once its objects and components are
  // built, before any of its components wakes; in the order added.
  using SceneLoadingHook = std::function<void(Scene&)>;
  static void add_scene_loading_hook(SceneLoadingHook fn);
  void unload_scene(Scene* scene);
  void unload_all();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* find_scene(std::string_view name) const;
  Scene* active_scene() const { return active_scene_; }
  void set_active_scene(Scene* s) { active_scene_ = s; }

  // Objects. A new object goes to the top level of `scene` (the active scene
  // when null) or below `parent`.
  GameObject& create_object(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
  // First object of that name in any loaded scene, active or not (depth first, load order).
  GameObject* find_object(std::string_view name) const;
  // "Root/child" from the top level of any loaded scene.
  GameObject* find_path(std::string_view path) const;
  // Every object of every loaded scene, active or not, depth first.
  std::vector<GameObject*> all_objects() const;
  template <class T>
  std::vector<T*> find_all_components(bool include_inactive = false) const;

  // Copies an object tree (components with their declared field values)
  // below `parent` (or beside the source at the top level), optionally at a world position.
  GameObject* instantiate(const GameObject& source, GameObject* parent = nullptr,
                          std::optional<Vec3> world_position = std::nullopt);
  // Destroys at the end of this frame, or after scaled seconds.
  void destroy(GameObject* o, float delay = 0);
  void destroy(Component* c, float delay = 0);
  // Destroys at once (hooks run before this returns).
  void destroy_immediate(GameObject* o);
  void destroy_immediate(Component* c);

  // One frame of `dt` seconds (unscaled).
  void step(float dt);
  // Application events: delivered to every live component.
  void send_application_pause(bool paused);
  void send_application_focus(bool focused);

  // Hooks into a frame phase (for services); run in the order added.
  using PhaseFn = std::function<void()>;
  void add_phase_hook(Phase p, PhaseFn fn);

  // Services by type, created on first use.
  template <class T>
  T& service();
  template <class T>
  T* find_service() const;

  // Delayed calls (used through Component).
  void schedule_invoke(Component* c, std::string op, float delay, float period, std::string arg);
  void cancel_invokes(const Component* c, std::string_view op = {}, bool all = true);
  bool has_invoke(const Component* c, std::string_view op = {}, bool any = true) const;
  std::size_t pending_invoke_count() const { return invokes_.size(); }

  // Routines (used through Component).
  RoutineHandle start_routine(Component* owner, Routine r);
  void stop_routine(RoutineHandle h);
  void stop_routines_of(const Component* c);
  // Routines running (stopped ones are not counted, though not yet freed).
  std::size_t routine_count() const;

  // Life-cycle plumbing (used by GameObject).
  // Brings a component's enabled state in line with its flag and its object's activity.
  void refresh_component(Component* c);
  void component_added(Component* c);
  void destroy_component_now(Component* c);
  void destroy_object_now(GameObject* o);
  void adopt_orphan(std::unique_ptr<GameObject> o);
  bool in_frame() const { return in_frame_; }

 private:
  void run_start_phase();
  void run_update_phase();
  void run_invoke_phase();
  void run_routine_phase(bool end_of_frame);
  void run_hooks(Phase p);
  void flush_destroyed();
  void take_off_live(Component* c);
  void forget_component(Component* c);
  void notify_destroyed(GameObject& o);
  void notify_destroyed(Component& c);

  struct Invocation {
    Component* target;
    std::string op;
    std::string arg;
    double due;
    float period;  // < 0: once
    std::uint64_t seq;
    std::uint64_t made_frame;
  };
  struct RoutineEntry {
    std::uint64_t id;
    Component* owner;
    Routine routine;
  };
  struct PendingDestroy {
    GameObject* object;
    Component* component;
    double due;
    bool end_of_frame;
  };

  Time time_;
  int screen_w_ = 1280;
  int screen_h_ = 640;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  std::vector<Component*> live_;
  // The live components whose update() has work, in the order of live_.
  std::vector<Component*> updating_;
  bool live_dirty_ = false;
  std::size_t pending_starts_ = 0;
  std::vector<Invocation> invokes_;
  std::uint64_t invoke_seq_ = 0;
  std::vector<RoutineEntry> routines_;
  std::uint64_t routine_seq_ = 0;
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<std::unique_ptr<GameObject>> dead_objects_;
  std::vector<std::unique_ptr<Component>> dead_components_;
  std::array<std::vector<PhaseFn>, kPhaseCount> hooks_;
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> service_order_;
  // Services by a number each type takes on its first lookup in the
  // program (one number a type, in whichever library it is asked), so that
  // a lookup is an index, not a hash of the type's name. Every service is
  // made by service(), which fills its slot: an empty slot is no service.
  static std::size_t slot_of(std::type_index type);
  template <class T>
  static std::size_t service_slot() {
    static const std::size_t slot = slot_of(typeid(T));
    return slot;
  }
  Service* slotted(std::size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }
  void set_slot(std::size_t slot, Service* s) {
    if (slots_.size() <= slot) slots_.resize(slot + 1, nullptr);
    slots_[slot] = s;
  }
  std::vector<Service*> slots_;
  bool in_frame_ = false;
  int loading_ = 0;  // > 0 while a scene is being built: no hooks run
  std::vector<std::unique_ptr<Scene>> dead_scenes_;
  // Scene loading (scene_loader.cpp): a reader fed with the document's parts.
  friend class SceneReader;
  using ComponentFields = std::vector<std::pair<std::string, Json>>;
  Scene* load_scene(const std::function<bool(SceneReader&, std::string& error)>& feed, std::string name,
                    const std::string& fallback, LoadMode mode, const std::string& source);
  void apply_object_key(GameObject& o, const std::string& key, const Json& v, LoadContext& ctx);
  void load_component(const ComponentFields& fields, GameObject& o, LoadContext& ctx);
  World* previous_current_ = nullptr;
};

template <class T>
T& World::service() {
  const std::size_t slot = service_slot<T>();
  if (Service* s = slotted(slot)) return static_cast<T&>(*s);
  if (auto it = services_.find(typeid(T)); it != services_.end()) return static_cast<T&>(*it->second);  // being torn down
  auto s = std::make_unique<T>(*this);
  T& ref = *s;
  service_order_.push_back(s.get());
  services_.emplace(typeid(T), std::move(s));
  set_slot(slot, &ref);
  return ref;
}

template <class T>
T* World::find_service() const {
  return static_cast<T*>(slotted(service_slot<T>()));
}

template <class T>
std::vector<T*> World::find_all_components(bool include_inactive) const {
  std::vector<T*> out;
  for (GameObject* o : all_objects()) {
    if (!include_inactive && !o->active_in_hierarchy()) continue;
    for (T* c : o->get_components<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
T* Component::get_component() const {
  return owner_->get_component<T>();
}

}  // namespace er
