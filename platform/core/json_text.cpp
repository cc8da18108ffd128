/*
 * Builds JSON values from reader events and renders values as short text, keeping nesting on
 * explicit stacks instead of the call stack. In parse_json the reader drives a depth-limited
 * builder, whose finished value is then moved out. The builder's stack points into the tree under
 * construction, and an object member needs its key event before its value. json_excerpt walks a
 * finished value the other way and stops soon after its byte limit is passed.
 */
#include "platform/core/json_text.h"

#include "platform/core/json_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace er {
namespace {

// Stops at the nesting limit.
class LimitedBuilder : public JsonBuilder {
 public:
  explicit LimitedBuilder(std::size_t max_depth) : max_depth_(max_depth) {}
  bool start_object(std::size_t n) { return room() && JsonBuilder::start_object(n); }
  bool start_array(std::size_t n) { return room() && JsonBuilder::start_array(n); }

 private:
  // Checked before the container opens: with a limit of 2, the third '[' of "[[[" finds depth 2
  // and is refused.
  bool room() { return depth() < max_depth_; }
  std::size_t max_depth_;
};

// Backs up over continuation bytes so that no character is split: cutting a two-byte character at
// 1 leaves 0 bytes.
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
  // Cutting before dump keeps the cost of a huge string bounded; escapes can still make the output
  // longer than `room`.
  std::string part = s.substr(0, room);
  cut_utf8(part, room);
  out += Json(part).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

bool JsonBuilder::open(Json::value_t t) {
  Json* at;
  if (stack_.empty()) {
    root_ = Json(t);
    at = &root_;
  } else if (stack_.back()->is_array()) {
    auto& a = stack_.back()->get_ref<Json::array_t&>();
    a.emplace_back(t);
    at = &a.back();
  } else {
    *slot_ = Json(t);
    at = slot_;
  }
  // Most lists in scenes and records are short (vectors, colours): one
  // block for them instead of growing one element at a time.
  if (t == Json::value_t::array) at->get_ref<Json::array_t&>().reserve(4);
  // The pointer stays valid because a container gains elements only while it is innermost, so its
  // array cannot reallocate under an open child.
  stack_.push_back(at);
  return true;
}

bool JsonBuilder::close() {
  stack_.pop_back();
  if (stack_.empty()) complete_ = true;
  return true;
}

bool JsonBuilder::key(Json::string_t& k) {
  // A repeated key yields the existing slot, so the last value wins.
  slot_ = &stack_.back()->get_ref<Json::object_t&>()[std::move(k)];
  return true;
}

Json JsonBuilder::take() {
  complete_ = false;
  stack_.clear();
  return std::move(root_);
}

bool nests_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

bool parse_json(std::string_view text, Json& out, std::string& error, std::size_t max_depth) {
  LimitedBuilder b(max_depth);
  if (!read_json(text, b, error)) {
    // An empty error means the handler stopped the reader, which this builder does only at the
    // depth limit.
    if (error.empty()) error = "nested deeper than " + std::to_string(max_depth) + " levels";
    return false;
  }
  out = b.take();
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
      // One byte more than what is left, so a cut string still pushes `out` past `max` and gets
      // the "...": with max 120 and 118 written, room is 3.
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
