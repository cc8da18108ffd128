#pragma once
// Typed records over nrbf graphs: a record that lists its fields for JSON
// (platform/json_record.h) is written and read as one class of the same
// members in the same order. Field types map to member types as follows:
//   bool, int32, float, double     primitive members
//   std::string                    string (a null string reads as "")
//   BoolArray                      bool[]
//   ObjectList                     System.Collections.ArrayList of null, boxed int32 or string
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/files/json_record.h"
#include "platform/files/nrbf.h"

namespace er::nrbf {

using BoolArray = std::vector<std::uint8_t>;  // one flag per byte, 0 or 1
using ListItem = std::variant<std::monostate, std::int32_t, std::string>;
using ObjectList = std::vector<ListItem>;

namespace detail {

template <class V>
MemberInfo member_for(const char* name) {
  if constexpr (std::is_same_v<V, bool>) return {name, MemberType::Primitive, Primitive::Boolean, "", ""};
  else if constexpr (std::is_same_v<V, std::int32_t>) return {name, MemberType::Primitive, Primitive::Int32, "", ""};
  else if constexpr (std::is_same_v<V, float>) return {name, MemberType::Primitive, Primitive::Single, "", ""};
  else if constexpr (std::is_same_v<V, double>) return {name, MemberType::Primitive, Primitive::Double, "", ""};
  else if constexpr (std::is_same_v<V, std::string>) return {name, MemberType::String, Primitive::Int32, "", ""};
  else if constexpr (std::is_same_v<V, BoolArray>)
    return {name, MemberType::PrimitiveArray, Primitive::Boolean, "", ""};
  else if constexpr (std::is_same_v<V, ObjectList>)
    return {name, MemberType::SystemClass, Primitive::Int32, array_list_class()->name, ""};
  else static_assert(!sizeof(V), "unsupported member type");
}

// Per-encode state: the shared empty array that empty lists point at, as the
// .NET list does.
struct EncodeState {
  Graph& g;
  Ref empty_items{};
  bool have_empty = false;
};

Value encode_list(EncodeState& s, const ObjectList& list);

template <class V>
Value encode_member(EncodeState& s, const V& v) {
  if constexpr (std::is_same_v<V, std::string>) return s.g.add_string(v);
  else if constexpr (std::is_same_v<V, BoolArray>) return s.g.add_bool_array_view(v);
  else if constexpr (std::is_same_v<V, ObjectList>) return encode_list(s, v);
  else return v;
}

// Checks the value of member `name` (apply false) or stores it in `out`
// (apply true, after a successful check).
bool decode_member(const Graph& g, const Value& v, std::string_view name, bool& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, std::int32_t& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, float& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, double& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, std::string& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, BoolArray& out,
                   std::string& error, bool apply);
bool decode_member(const Graph& g, const Value& v, std::string_view name, ObjectList& out,
                   std::string& error, bool apply);

// Checks the root class against the expected name and member list; on success
// `slots[i]` is the root's member index of expected member i.
bool match_class(const Graph& g, const ClassInfo& expected, std::vector<int>& slots, std::string& error);

}  // namespace detail

// The class description of record type T under `class_name` and `library`.
template <json_record::Record T>
std::shared_ptr<const ClassInfo> class_of(std::string_view class_name, std::string_view library) {
  auto c = std::make_shared<ClassInfo>();
  c->name = class_name;
  c->library = library;
  std::apply(
      [&](const auto&... f) {
        (c->members.push_back(detail::member_for<std::decay_t<decltype(std::declval<T>().*(f.member))>>(f.name)),
         ...);
      },
      T::json_fields());
  return c;
}

// Writes `r` as the root object of class `cls` (from class_of<T>).
template <json_record::Record T>
void encode_record(const T& r, const std::shared_ptr<const ClassInfo>& cls, std::vector<std::uint8_t>& out) {
  Graph g;
  g.objects.reserve(32);
  detail::EncodeState s{g};
  std::vector<Value> values;
  values.reserve(cls->members.size());
  std::apply([&](const auto&... f) { (values.push_back(detail::encode_member(s, r.*(f.member))), ...); },
             T::json_fields());
  g.root = g.add_class(cls, std::move(values));
  std::string error;
  write(g, out, error);  // a graph built from a typed record always fits its class
}

// Reads the root of `g`, which must be `expected` (by class and member
// names; the library may be any). `out` is changed only on success.
template <json_record::Record T>
bool decode_root(const Graph& g, const ClassInfo& expected, T& out, std::string& error) {
  std::vector<int> slots;
  if (!detail::match_class(g, expected, slots, error)) return false;
  const std::vector<Value>& values = g.at(g.root).values;
  // Every member is checked first, so that `out` is filled only when all fit.
  bool ok = true;
  for (bool apply : {false, true}) {
    std::size_t i = 0;
    std::apply(
        [&](const auto&... f) {
          ((ok = ok && detail::decode_member(g, values[slots[i]], f.name, out.*(f.member), error, apply), ++i), ...);
        },
        T::json_fields());
    if (!ok) return false;
  }
  return true;
}

// Reads a stream whose root is `expected`, as decode_root().
template <json_record::Record T>
bool decode_record(std::span<const std::uint8_t> bytes, const ClassInfo& expected, T& out, std::string& error) {
  Graph g;
  return read(bytes, g, error, false) && decode_root(g, expected, out, error);
}

}  // namespace er::nrbf
