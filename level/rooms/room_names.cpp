/*
 * Reads numbers out of object names and comma lists, builds numbered names and checks indexes.
 * whole_number is the one parser: number_after passes it the tail of a name and number_list passes
 * it each item. It reports failure silently, and the callers that know the object or list write
 * the log line.
 */
#include "level/rooms/room_names.h"

#include <charconv>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {

std::optional<int> whole_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus sign, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both tests are needed: an overflowing number sets ec, while "12a" parses as 12 but stops
  // before the end.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<int> number_after(std::string_view name, std::size_t prefix_len) {
  // substr throws when the start lies past the end. A name exactly as long as the prefix passes,
  // and its empty tail then gives no number.
  if (name.size() < prefix_len) return std::nullopt;
  return whole_number(name.substr(prefix_len));
}

// Built by appending: the literal-plus-string form trips a false overlap
// warning of GCC 12 in optimised builds.
std::string numbered(std::string_view prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// A negative number is accepted here ("zoom-3" with prefix length 4 gives -3), so callers must
// still check the range before indexing.
std::optional<int> room_object_number(const GameObject& o, std::size_t prefix_len, std::string_view script) {
  auto n = number_after(o.name(), prefix_len);
  if (!n) log_error(o.name() + "..applied " + std::string(script) + " script...name...wrong");
  return n;
}

bool index_in_range(int n, std::size_t size, std::string_view what) {
  if (n >= 0 && static_cast<std::size_t>(n) < size) return true;
  log_error(std::string(what) + " " + std::to_string(n) + " is out of range (0 to " + std::to_string(size - 1) + ")");
  return false;
}

std::vector<int> number_list(std::string_view list, std::size_t limit, std::string_view what) {
  std::vector<int> out;
  std::size_t from = 0;
  // The "<=" lets an empty list or a trailing comma yield one empty item, which is logged. For
  // "4,9" the items are "4" (from 0) and "9" (from 2).
  while (from <= list.size()) {
    std::size_t comma = list.find(',', from);
    std::string_view item = list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    if (auto n = whole_number(item)) {
      if (index_in_range(*n, limit, what)) out.push_back(*n);
    } else {
      log_error(std::string(what) + " \"" + std::string(item) + "\" is not a whole number");
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return out;
}

const char* flag_text(bool b) { return b ? "True" : "False"; }

}  // namespace er
