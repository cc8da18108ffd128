#pragma once
// What a component class declares once: its fields (for scene loading,
// instantiate and listing) and its named operations (for scene buttons,
// animation events and delayed calls).
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace er {

class Component;
class GameObject;
class Scene;
struct FieldDesc;

using Json = nlohmann::json;

// Collects object references while a scene loads; they are resolved once
// every object of the scene exists.
class LoadContext {
 public:
  explicit LoadContext(Scene* scene) : scene_(scene) {}
  Scene* scene() const { return scene_; }
  // The field being read, for messages: "<object path>: <Type>.<field>".
  void set_where(const Component* c, const FieldDesc* field) { where_ = {c, field}; }
  std::string where() const;
  void defer(std::string path, std::function<void(GameObject*)> assign);
  // Resolves every deferred reference; unknown paths are logged errors and stay null.
  void resolve();
  // An error about an object of the scene being loaded, logged by
  // flush_reports() as "scene <name>: <object path>: <what>": an object's
  // name (and its parents') may come after its components in the file.
  void report(const GameObject& o, std::string what);
  void flush_reports();

 private:
  struct Where {
    const Component* component = nullptr;  // kept until the references are resolved
    const FieldDesc* field = nullptr;
    std::string text() const;
  };
  struct Pending {
    std::string path;
    Where where;
    std::function<void(GameObject*)> assign;
  };
  struct Report {
    const GameObject* object;
    std::string what;
  };
  Scene* scene_;
  Where where_;
  std::vector<Pending> pending_;
  std::vector<Report> reports_;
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

// Numbers from scene data, range-checked before use: an integer in
// [lo, hi]; a finite number that fits a float.
bool json_integer(const Json& j, long long lo, long long hi, long long& out);
bool json_float(const Json& j, float& out);
bool json_double(const Json& j, double& out);

template <class V>
struct PlainCodec {
  static void copy(V& d, const V& s, const CloneContext&) { d = s; }
  static Json save(const V& v) { return v; }
};
// Integers in [Lo, Hi]; with Bools also true / false.
template <class I, long long Lo, long long Hi, bool Bools>
struct IntegerCodec : PlainCodec<I> {
  static bool load(I& v, const Json& j, LoadContext&) {
    long long n;
    if (Bools && j.is_boolean()) n = j.get<bool>();
    else if (!json_integer(j, Lo, Hi, n)) return false;
    v = static_cast<I>(n);
    return true;
  }
};
// A bool is true / false or 0 / 1.
template <>
struct FieldCodec<bool> : IntegerCodec<bool, 0, 1, true> {
  static constexpr const char* type_name = "bool";
};
template <>
struct FieldCodec<int> : IntegerCodec<int, INT_MIN, INT_MAX, true> {
  static constexpr const char* type_name = "int";
};
template <>
struct FieldCodec<long long> : IntegerCodec<long long, LLONG_MIN, LLONG_MAX, false> {
  static constexpr const char* type_name = "long";
};
template <>
struct FieldCodec<unsigned> : IntegerCodec<unsigned, 0, UINT_MAX, false> {
  static constexpr const char* type_name = "uint";
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
  static constexpr const char* type_name = "float";
  static bool load(float& v, const Json& j, LoadContext&) { return json_float(j, v); }
};
template <>
struct FieldCodec<double> : PlainCodec<double> {
  static constexpr const char* type_name = "double";
  static bool load(double& v, const Json& j, LoadContext&) { return json_double(j, v); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static constexpr const char* type_name = "string";
  static bool load(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get_ref<const std::string&>();
    return true;
  }
};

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
// or null / "" for none. Held as Ref<GameObject>: null once the target is
// destroyed.
template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr const char* type_name = "object";
  static bool load(Ref<GameObject>& v, const Json& j, LoadContext& ctx);
  static void copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneContext& c);
  static Json save(const Ref<GameObject>& v);
};

// Component references: the path of the object that carries it; the first
// component of that type on it is taken. Held as Ref<T>.
template <class T>
T* component_on(GameObject* o);  // defined in game_object.h
Json component_ref_json(const Component* c);
// Whether a reference field's JSON names no target (null or ""), or is not a path at all.
bool ref_json_empty(const Json& j);
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* type_name = "component";
  static bool load(Ref<T>& v, const Json& j, LoadContext& ctx) {
    if (ref_json_empty(j)) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return false;
    Ref<T>* slot = &v;
    ctx.defer(j.get<std::string>(), [slot](GameObject* o) { *slot = o ? component_on<T>(o) : nullptr; });
    return true;
  }
  static void copy(Ref<T>& d, const Ref<T>& s, const CloneContext& c) {
    d = static_cast<T*>(c.map(static_cast<Component*>(s.get())));
  }
  static Json save(const Ref<T>& v) { return component_ref_json(v.get()); }
};

// A raw pointer field would dangle once its target is destroyed.
template <class>
inline constexpr bool kNoRawReferenceFields = false;
template <class T>
struct FieldCodec<T*> {
  static_assert(kNoRawReferenceFields<T>, "a field that names an object or component is a Ref<T> (platform/core/ref.h)");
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

// A clock that every assignment to fields of one kind (Kind, a tag type)
// advances, for caches of what those fields come to.
template <class Kind>
class FieldClock {
 public:
  static std::uint64_t now() { return now_; }
  static void advance() { ++now_; }

 private:
  inline static std::uint64_t now_ = 0;
};

// A field of a type that holds one value V (assigned from a V, read back
// with get()): read and written as the value it holds.
template <class W, class V>
struct HeldValueCodec {
  static constexpr const char* type_name = FieldCodec<V>::type_name;
  static bool load(W& w, const Json& j, LoadContext& ctx) {
    V v{};
    if (!FieldCodec<V>::load(v, j, ctx)) return false;
    w = std::move(v);
    return true;
  }
  static void copy(W& d, const W& s, const CloneContext&) { d = s; }
  static Json save(const W& w) { return FieldCodec<V>::save(w.get()); }
};

// An enum written by name in scene data; `Names` lists the names in value
// order. With AcceptIndex a plain number is taken as the value too.
template <class E, const auto& Names, bool AcceptIndex = true>
struct NamedEnumCodec {
  static bool load(E& v, const Json& j, LoadContext&) {
    constexpr std::size_t n = std::size(Names);
    if (AcceptIndex && j.is_number_integer()) {
      long long i;
      if (!json_integer(j, 0, static_cast<long long>(n) - 1, i)) return false;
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

// Sorting orders from scene data are kept to 16 bits (logged and clamped
// when loaded), so that a piece raised over the others stays well inside an int.
inline constexpr int kMinSortingOrder = -32768;
inline constexpr int kMaxSortingOrder = 32767;

struct FieldDesc {
  std::string name;
  std::string type;
  bool non_negative = false;  // every number in the value is >= 0 (sizes)
  bool sorting_order = false;  // an int kept to kMinSortingOrder..kMaxSortingOrder
  // Reads the field from JSON (false: a bad value; the field keeps its value).
  bool read(Component& c, const Json& j, LoadContext& ctx) const;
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
  // The class itself, and whether its update() is Component's empty one (a
  // component of exactly this class is then never called in that phase).
  const std::type_info* type = nullptr;
  bool empty_update = false;

  const FieldDesc* find_field(std::string_view n) const;
  const OpDesc* find_op(std::string_view n) const;
  // Fields of the bases first, then this class's, each in declaration order.
  std::vector<const FieldDesc*> all_fields() const;
  bool is_a(const ClassDesc& other) const;
};

// Number arguments of named operations (false: logged, out of range).
bool op_int_arg(const Component& c, const std::string& op, const std::string& arg, int& out);
bool op_float_arg(const Component& c, const std::string& op, const std::string& arg, float& out);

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
  // The field declared last takes no negative numbers (a size, say).
  Describe& non_negative() {
    d_.fields.back().non_negative = true;
    return *this;
  }
  // The field declared last is a sorting order: a whole number outside
  // kMinSortingOrder..kMaxSortingOrder is reported and clamped.
  Describe& sorting_order() {
    d_.fields.back().sorting_order = true;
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
  // A number argument that is out of range is a logged error and the
  // operation does not run (text that is no number reads as 0).
  template <class C>
  Describe& op(std::string name, void (C::*fn)(int)) {
    d_.ops.push_back({name, [fn, name](Component& c, const std::string& a) {
                        int v;
                        if (op_int_arg(c, name, a, v)) (static_cast<T&>(c).*fn)(v);
                      }});
    return *this;
  }
  template <class C>
  Describe& op(std::string name, void (C::*fn)(float)) {
    d_.ops.push_back({name, [fn, name](Component& c, const std::string& a) {
                        float v;
                        if (op_float_arg(c, name, a, v)) (static_cast<T&>(c).*fn)(v);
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
  d.type = &typeid(T);
  // Inaccessible or overridden anywhere below Component: it has work.
  d.empty_update = requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; };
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
