#pragma once
// What a component class declares once: its fields (for scene loading,
// instantiate and listing) and its named operations (for scene buttons,
// animation events and delayed calls).
#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace er {

class Component;
class GameObject;
class Scene;

using Json = nlohmann::json;

// Collects object references while a scene loads; they are resolved once
// every object of the scene exists.
class LoadContext {
 public:
  explicit LoadContext(Scene* scene) : scene_(scene) {}
  Scene* scene() const { return scene_; }
  // Path of the component whose field is being read, for messages.
  std::string where;
  void defer(std::string path, std::function<void(GameObject*)> assign);
  // Resolves every deferred reference; unknown paths are logged errors and stay null.
  void resolve();

 private:
  struct Pending {
    std::string path;
    std::string where;
    std::function<void(GameObject*)> assign;
  };
  Scene* scene_;
  std::vector<Pending> pending_;
};

// Maps the objects and components of a copied tree to their copies.
struct CloneContext {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// How one field type is read from JSON, copied and written back. Specialise
// for further types.
template <class V, class Enable = void>
struct FieldCodec;

#define ER_SIMPLE_CODEC(Type, Name, Check)                                        \
  template <>                                                                     \
  struct FieldCodec<Type> {                                                       \
    static constexpr const char* type_name = Name;                                \
    static bool load(Type& v, const Json& j, LoadContext&) {                      \
      if (!(Check)) return false;                                                 \
      v = j.get<Type>();                                                          \
      return true;                                                                \
    }                                                                             \
    static void copy(Type& d, const Type& s, const CloneContext&) { d = s; }      \
    static Json save(const Type& v) { return v; }                                 \
  };
ER_SIMPLE_CODEC(bool, "bool", j.is_boolean() || j.is_number_integer())
ER_SIMPLE_CODEC(int, "int", j.is_number_integer() || j.is_boolean())
ER_SIMPLE_CODEC(long long, "long", j.is_number_integer())
ER_SIMPLE_CODEC(unsigned, "uint", j.is_number_unsigned())
ER_SIMPLE_CODEC(float, "float", j.is_number())
ER_SIMPLE_CODEC(double, "double", j.is_number())
ER_SIMPLE_CODEC(std::string, "string", j.is_string())
#undef ER_SIMPLE_CODEC

template <>
struct FieldCodec<Vec2> {
  static constexpr const char* type_name = "vec2";
  static bool load(Vec2& v, const Json& j, LoadContext&);
  static void copy(Vec2& d, const Vec2& s, const CloneContext&) { d = s; }
  static Json save(const Vec2& v) { return Json::array({v.x, v.y}); }
};
// [x, y, w, h].
template <>
struct FieldCodec<Rect> {
  static constexpr const char* type_name = "rect";
  static bool load(Rect& v, const Json& j, LoadContext&);
  static void copy(Rect& d, const Rect& s, const CloneContext&) { d = s; }
  static Json save(const Rect& v) { return Json::array({v.x, v.y, v.w, v.h}); }
};
template <>
struct FieldCodec<Vec3> {
  static constexpr const char* type_name = "vec3";
  static bool load(Vec3& v, const Json& j, LoadContext&);
  static void copy(Vec3& d, const Vec3& s, const CloneContext&) { d = s; }
  static Json save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static constexpr const char* type_name = "color";
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static bool load(Color& v, const Json& j, LoadContext&);
  static void copy(Color& d, const Color& s, const CloneContext&) { d = s; }
  static Json save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Object references: a path from the scene root ("Canvas/inventory/Boxes"),
// or null / "" for none.
template <>
struct FieldCodec<GameObject*> {
  static constexpr const char* type_name = "object";
  static bool load(GameObject*& v, const Json& j, LoadContext& ctx);
  static void copy(GameObject*& d, GameObject* const& s, const CloneContext& c) { d = c.map(s); }
  static Json save(GameObject* const& v);
};

// Component references: the path of the object that carries it; the first
// component of that type on it is taken.
template <class T>
T* component_on(GameObject* o);  // defined in game_object.h
Json component_ref_json(const Component* c);
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* type_name = "component";
  static bool load(T*& v, const Json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return false;
    T** slot = &v;
    std::string path = j.get<std::string>();
    ctx.defer(path, [slot](GameObject* o) { *slot = o ? component_on<T>(o) : nullptr; });
    return true;
  }
  static void copy(T*& d, T* const& s, const CloneContext& c) { d = static_cast<T*>(c.map(s)); }
  static Json save(T* const& v) { return component_ref_json(v); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr const char* type_name = "list";
  static bool load(std::vector<V>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    std::vector<V> out(j.size());
    // References defer into the final vector, so fill it in place.
    v = std::move(out);
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<V>::load(v[i], j[i], ctx)) return false;
    return true;
  }
  static void copy(std::vector<V>& d, const std::vector<V>& s, const CloneContext& c) {
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<V>::copy(d[i], s[i], c);
  }
  static Json save(const std::vector<V>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::save(e));
    return a;
  }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static constexpr const char* type_name = "array";
  static bool load(std::array<V, N>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() > N) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!FieldCodec<V>::load(v[i], j[i], ctx)) return false;
    return true;
  }
  static void copy(std::array<V, N>& d, const std::array<V, N>& s, const CloneContext& c) {
    for (std::size_t i = 0; i < N; ++i) FieldCodec<V>::copy(d[i], s[i], c);
  }
  static Json save(const std::array<V, N>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::save(e));
    return a;
  }
};

// An enum written by name in scene data; `Names` lists the names in value
// order. With AcceptIndex a plain number is taken as the value too.
template <class E, const auto& Names, bool AcceptIndex = true>
struct NamedEnumCodec {
  static bool load(E& v, const Json& j, LoadContext&) {
    constexpr std::size_t n = std::size(Names);
    if (AcceptIndex && j.is_number_integer()) {
      int i = j.get<int>();
      if (i < 0 || i >= static_cast<int>(n)) return false;
      v = static_cast<E>(i);
      return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (std::size_t i = 0; i < n; ++i)
      if (s == Names[i]) {
        v = static_cast<E>(i);
        return true;
      }
    return false;
  }
  static void copy(E& d, const E& s, const CloneContext&) { d = s; }
  static Json save(const E& v) { return Names[static_cast<std::size_t>(v)]; }
};

// "#rrggbb" or "#rrggbbaa".
bool parse_hex_color(std::string_view s, Color& out);

struct FieldDesc {
  std::string name;
  std::string type;
  std::function<bool(Component&, const Json&, LoadContext&)> load;
  std::function<void(Component&, const Component&, const CloneContext&)> copy;
  std::function<Json(const Component&)> save;
};

struct OpDesc {
  std::string name;
  std::function<void(Component&, const std::string&)> call;
};

struct ClassDesc {
  std::string name;
  const ClassDesc* base = nullptr;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  std::function<std::unique_ptr<Component>()> factory;  // null for abstract classes

  const FieldDesc* find_field(std::string_view n) const;
  const OpDesc* find_op(std::string_view n) const;
  // Fields of the bases first, then this class's, each in declaration order.
  std::vector<const FieldDesc*> all_fields() const;
  bool is_a(const ClassDesc& other) const;
};

// Handed to a class's `describe` to declare its fields and operations.
template <class T>
class Describe {
 public:
  explicit Describe(ClassDesc& d) : d_(d) {}

  template <class C, class V>
  Describe& field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldDesc f;
    f.name = std::move(name);
    f.type = FieldCodec<V>::type_name;
    f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
      return FieldCodec<V>::load(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const CloneContext& ctx) {
      FieldCodec<V>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
    };
    f.save = [member](const Component& c) { return FieldCodec<V>::save(static_cast<const T&>(c).*member); };
    d_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  Describe& op(std::string name, void (C::*fn)()) {
    d_.ops.push_back({std::move(name), [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C>
  Describe& op(std::string name, void (C::*fn)(const std::string&)) {
    d_.ops.push_back({std::move(name), [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  template <class C>
  Describe& op(std::string name, void (C::*fn)(std::string)) {
    d_.ops.push_back({std::move(name), [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  template <class C>
  Describe& op(std::string name, void (C::*fn)(int)) {
    d_.ops.push_back({std::move(name), [fn](Component& c, const std::string& a) {
                        (static_cast<T&>(c).*fn)(static_cast<int>(std::strtol(a.c_str(), nullptr, 10)));
                      }});
    return *this;
  }
  template <class C>
  Describe& op(std::string name, void (C::*fn)(float)) {
    d_.ops.push_back({std::move(name), [fn](Component& c, const std::string& a) {
                        (static_cast<T&>(c).*fn)(std::strtof(a.c_str(), nullptr));
                      }});
    return *this;
  }

 private:
  ClassDesc& d_;
};

template <class T, class Base>
ClassDesc build_class_desc(const char* name) {
  ClassDesc d;
  d.name = name;
  d.base = &Base::class_desc();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    d.factory = [] { return std::unique_ptr<Component>(new T()); };
  Describe<T> w(d);
  if constexpr (requires { T::describe(w); }) T::describe(w);
  return d;
}

}  // namespace er

// Inside a component class: names it and ties it to its base.
#define ER_COMPONENT(T, Base)                                                              \
 public:                                                                                   \
  using Super = Base;                                                                      \
  static const ::er::ClassDesc& class_desc() {                                             \
    static const ::er::ClassDesc d = ::er::build_class_desc<T, Base>(#T);                   \
    return d;                                                                              \
  }                                                                                        \
  const ::er::ClassDesc& own_class_desc() const override { return T::class_desc(); }      \
                                                                                           \
 private:
