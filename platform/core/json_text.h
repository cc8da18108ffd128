#pragma once
// JSON text from outside, at a bounded cost: parsing with a nesting limit,
// and short excerpts of values for messages.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/class_desc.h"

namespace er {

// Deepest nesting of arrays and objects that a scene file may have.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Builds one JSON value from SAX events (nlohmann's interface, less the
// error callback): the pieces of a document that a streaming reader keeps.
class JsonBuilder {
 public:
  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t = 0) { return open(Json::value_t::object); }
  bool start_array(std::size_t = 0) { return open(Json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(Json::string_t& k);

  // Open arrays and objects.
  std::size_t depth() const { return stack_.size(); }
  // A whole value has been built (and nothing is open).
  bool complete() const { return complete_; }
  // The value; the builder starts again.
  Json take();

 private:
  template <class V>
  bool put(V&& v);
  bool open(Json::value_t t);
  bool close();
  Json root_;
  std::vector<Json*> stack_;
  Json* slot_ = nullptr;
  bool complete_ = false;
};

template <class V>
bool JsonBuilder::put(V&& v) {
  if (stack_.empty()) {
    root_ = Json(std::forward<V>(v));
    complete_ = true;
  } else if (stack_.back()->is_array()) {
    stack_.back()->get_ref<Json::array_t&>().emplace_back(std::forward<V>(v));
  } else {
    *slot_ = Json(std::forward<V>(v));
  }
  return true;
}

// Whether the arrays and objects of `text` nest at most `max_depth` deep: one
// linear pass that skips strings, made before a parser builds anything. Text
// that is not JSON may pass; the parser refuses it.
bool nests_within(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// J::parse without exceptions for text from outside: a discarded value when
// it is not JSON or nests deeper than `max_depth`, so that nothing later
// copies, compares or dumps a value by recursion over untrusted depth.
template <class J>
J parse_bounded(std::string_view text, std::size_t max_depth = kMaxJsonDepth) {
  if (!nests_within(text, max_depth)) return J(J::value_t::discarded);
  return J::parse(text, nullptr, false);
}

// Parses `text` into `out`; false with `error` set when it is not JSON or
// nests deeper than `max_depth`.
bool parse_json(std::string_view text, Json& out, std::string& error, std::size_t max_depth = kMaxJsonDepth);

// The value as JSON text, cut to about `max` bytes with "..." (any depth,
// without recursion).
std::string json_excerpt(const Json& j, std::size_t max = 120);

// Parses `text` into `out`. Text that is not JSON leaves `out` as it was and
// returns false with `error` saying what is wrong and where
// ("parse error at line 3, column 9: syntax error while parsing ...").
template <class J>
bool parse_json_text(std::string_view text, J& out, std::string& error) {
  try {
    out = J::parse(text);
    return true;
  } catch (const typename J::exception& e) {
    // The library's messages start with a "[json.exception.<kind>] " tag.
    std::string_view what = e.what();
    if (what.starts_with('[')) {
      const auto end = what.find("] ");
      if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    error = what;
    return false;
  }
}

}  // namespace er
