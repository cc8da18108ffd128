#include "platform/core/json_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace er {
namespace {

// Builds the document like nlohmann's own DOM parser, and stops at the nesting limit.
class DomBuilder {
 public:
  DomBuilder(Json& root, std::size_t max_depth) : root_(root), max_depth_(max_depth) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::value_t::object); }
  bool start_array(std::size_t) { return open(Json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(Json::string_t& k) {
    slot_ = &stack_.back()->get_ref<Json::object_t&>()[std::move(k)];
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return false;
  }

  bool too_deep() const { return too_deep_; }
  const std::string& error() const { return error_; }

 private:
  template <class V>
  Json* place(V&& v) {
    if (stack_.empty()) {
      root_ = Json(std::forward<V>(v));
      return &root_;
    }
    Json* top = stack_.back();
    if (top->is_array()) {
      auto& a = top->get_ref<Json::array_t&>();
      a.emplace_back(std::forward<V>(v));
      return &a.back();
    }
    *slot_ = Json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool put(V&& v) {
    place(std::forward<V>(v));
    return true;
  }
  bool open(Json::value_t t) {
    if (stack_.size() >= max_depth_) {
      too_deep_ = true;
      return false;
    }
    stack_.push_back(place(t));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Json& root_;
  std::size_t max_depth_;
  std::vector<Json*> stack_;
  Json* slot_ = nullptr;
  bool too_deep_ = false;
  std::string error_;
};

void cut_utf8(std::string& s, std::size_t max) {
  if (s.size() <= max) return;
  while (max > 0 && (static_cast<unsigned char>(s[max]) & 0xC0) == 0x80) --max;
  s.resize(max);
}

void append_scalar(const Json& j, std::size_t room, std::string& out) {
  if (!j.is_string()) {
    out += j.dump();
    return;
  }
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() <= room) {
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  std::string part = s.substr(0, room);
  cut_utf8(part, room);
  out += Json(part).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

bool parse_json(std::string_view text, Json& out, std::string& error, std::size_t max_depth) {
  Json doc;
  DomBuilder b(doc, max_depth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &b);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (!ok) {
    error = b.too_deep() ? "nested deeper than " + std::to_string(max_depth) + " levels" : b.error();
    return false;
  }
  out = std::move(doc);
  return true;
}

std::string json_excerpt(const Json& j, std::size_t max) {
  std::string out;
  std::vector<std::pair<const Json*, Json::const_iterator>> stack;
  auto visit = [&](const Json& v) {
    if (v.is_object() || v.is_array()) {
      out += v.is_object() ? '{' : '[';
      stack.push_back({&v, v.cbegin()});
    } else {
      append_scalar(v, max + 1 - std::min(out.size(), max), out);
    }
  };
  visit(j);
  while (!stack.empty() && out.size() <= max) {
    auto& [v, it] = stack.back();
    if (it == v->cend()) {
      out += v->is_object() ? '}' : ']';
      stack.pop_back();
      continue;
    }
    if (it != v->cbegin()) out += ',';
    if (v->is_object()) {
      append_scalar(Json(it.key()), max + 1 - std::min(out.size(), max), out);
      out += ':';
    }
    const Json& child = *it;
    ++it;  // before visit: it may grow the stack
    visit(child);
  }
  if (out.size() > max) {
    cut_utf8(out, max);
    out += "...";
  }
  return out;
}

}  // namespace er
