#pragma once
// Field-by-field records as JSON objects. A record lists its fields once:
//
//   struct Entry {
//     std::string key;
//     int count = 1;
//     static constexpr auto json_fields() {
//       return std::make_tuple(er::json_record::field("key", &Entry::key),
//                              er::json_record::field("count", &Entry::count));
//     }
//   };
//
// Writing emits the fields in that order. Reading is tolerant: a missing
// member keeps the field's default, an unknown member is ignored, and a member
// of the wrong type keeps the default and is reported. A strict read also
// reports unknown members. Numbers must fit their field: a float field takes
// only finite values within its range. Fields may be bool,
// int32, float, double, std::string, nested records, std::vector of any of
// these, or a std::variant of null (std::monostate), int32 and string. A
// std::vector<std::uint8_t> is an array of flags: JSON booleans.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/float_text.h"
#include "platform/core/json_text.h"

namespace er::json_record {

using Json = nlohmann::ordered_json;

template <class T, class M>
struct Field {
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> field(const char* name, M T::*member) {
  return {name, member};
}

template <class T>
concept Record = requires { T::json_fields(); };

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_variant : std::false_type {};
template <class... T>
struct is_variant<std::variant<T...>> : std::true_type {};

// A float as the shortest decimal that reads back to it, so 0.1f shows as 0.1.
inline double float_to_json(float f) {
  const std::string text = shortest_float_text(f);
  double d = 0;
  read_double(text.data(), text.data() + text.size(), d);
  return d;
}

template <class V>
Json to_value(const V& v);

template <Record T>
Json to_json(const T& r) {
  Json j = Json::object();
  std::apply([&](const auto&... f) { ((j[f.name] = to_value(r.*(f.member))), ...); }, T::json_fields());
  return j;
}

template <class V>
Json to_value(const V& v) {
  if constexpr (Record<V>) {
    return to_json(v);
  } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
    Json a = Json::array();
    for (auto flag : v) a.push_back(flag != 0);
    return a;
  } else if constexpr (is_vector<V>::value) {
    Json a = Json::array();
    for (const auto& item : v) a.push_back(to_value(item));
    return a;
  } else if constexpr (is_variant<V>::value) {
    return std::visit(
        [](const auto& alt) -> Json {
          if constexpr (std::is_same_v<std::decay_t<decltype(alt)>, std::monostate>)
            return nullptr;
          else
            return to_value(alt);
        },
        v);
  } else if constexpr (std::is_same_v<V, float>) {
    return float_to_json(v);
  } else {
    return Json(v);
  }
}

// Reports one problem of a read; the first one is kept.
struct Problems {
  std::string first;
  int count = 0;
  bool strict = false;  // unknown members are problems too
  void note(std::string text) {
    if (count++ == 0) first = std::move(text);
  }
  void add(std::string_view path, std::string_view expected) {
    note(std::string(path) + " is not " + std::string(expected));
  }
};

template <class V>
void from_value(const Json& j, V& out, const std::string& path, Problems& p);

template <Record T>
void from_json(const Json& j, T& r, const std::string& path, Problems& p) {
  if (!j.is_object()) return p.add(path.empty() ? "the record" : path, "an object");
  if (p.strict)
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool known = std::apply([&](const auto&... f) { return ((it.key() == f.name) || ...); }, T::json_fields());
      if (!known) p.note("unknown member " + (path.empty() ? "" : path + ".") + it.key());
    }
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              auto it = j.find(f.name);
              if (it != j.end()) from_value(*it, r.*(f.member), path.empty() ? f.name : path + "." + f.name, p);
            }(),
            ...);
      },
      T::json_fields());
}

inline bool is_int32(const Json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

template <class V>
bool variant_alternative_from(const Json& j, V& out) {
  bool done = false;
  auto try_one = [&]<class A>(A*) {
    if (done) return;
    if constexpr (std::is_same_v<A, std::monostate>) {
      if (j.is_null()) out = std::monostate{}, done = true;
    } else if constexpr (std::is_same_v<A, std::int32_t>) {
      if (is_int32(j)) out = j.get<std::int32_t>(), done = true;
    } else if constexpr (std::is_same_v<A, std::string>) {
      if (j.is_string()) out = j.get<std::string>(), done = true;
    }
  };
  [&]<class... A>(std::variant<A...>*) { (try_one(static_cast<A*>(nullptr)), ...); }(static_cast<V*>(nullptr));
  return done;
}

template <class V>
void from_value(const Json& j, V& out, const std::string& path, Problems& p) {
  if constexpr (Record<V>) {
    from_json(j, out, path, p);
  } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
    if (!j.is_array()) return p.add(path, "an array");
    V flags(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_boolean()) return p.add(path + "[" + std::to_string(i) + "]", "a boolean");
      flags[i] = j[i].get<bool>() ? 1 : 0;
    }
    out = std::move(flags);
  } else if constexpr (is_vector<V>::value) {
    if (!j.is_array()) return p.add(path, "an array");
    V items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) from_value(j[i], items[i], path + "[" + std::to_string(i) + "]", p);
    out = std::move(items);
  } else if constexpr (is_variant<V>::value) {
    if (!variant_alternative_from(j, out)) p.add(path, "null, an integer or a string");
  } else if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return p.add(path, "a boolean");
    out = j.get<bool>();
  } else if constexpr (std::is_same_v<V, std::int32_t>) {
    if (!is_int32(j)) return p.add(path, "a 32-bit integer");
    out = j.get<std::int32_t>();
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return p.add(path, "a number");
    const double d = j.get<double>();
    if (!(d >= -static_cast<double>(std::numeric_limits<V>::max()) &&
          d <= static_cast<double>(std::numeric_limits<V>::max())))
      return p.add(path, std::is_same_v<V, float> ? "a finite 32-bit number" : "a finite number");
    out = static_cast<V>(d);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return p.add(path, "a string");
    out = j.get<std::string>();
  } else {
    static_assert(!sizeof(V), "unsupported field type");
  }
}

// Reads `r` from a parsed value. Returns false (with `error` naming the first
// bad member) when a member had the wrong type; every other member is read.
// With `strict`, an unknown member is reported as well.
template <Record T>
bool read(const Json& j, T& r, std::string& error, bool strict = false) {
  Problems p;
  p.strict = strict;
  from_json(j, r, "", p);
  if (p.count) error = p.first;
  return p.count == 0;
}

// Parses `text` into `r` as read() does; text that is not JSON is an error
// and leaves `r` unchanged.
template <Record T>
bool parse(std::string_view text, T& r, std::string& error, bool strict = false) {
  Json j;
  if (!parse_json_text(text, j, error)) {
    error = "not valid JSON: " + error;
    return false;
  }
  return read(j, r, error, strict);
}

// The record as JSON text; indent < 0 gives one line.
template <Record T>
std::string dump(const T& r, int indent = -1) {
  return to_json(r).dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace er::json_record
