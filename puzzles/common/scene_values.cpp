#include "puzzles/common/scene_values.h"

#include <charconv>

namespace er {

std::string numbered(std::string_view prefix, int n) {
  // Built by appending: the literal-plus-string form trips a false overlap
  // warning of GCC 12 in optimised builds.
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

int number_after_prefix(std::string_view name, std::size_t skip) {
  if (name.size() <= skip) return 0;
  int n = 0;
  for (std::size_t i = skip; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
    if (n > 1000) return 0;
  }
  return n;
}

std::optional<std::vector<int>> parse_int_list(std::string_view text) {
  std::vector<int> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    std::string_view piece = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    const std::size_t b = piece.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return std::nullopt;
    piece = piece.substr(b, piece.find_last_not_of(" \t\r\n") - b + 1);
    int v = 0;
    const char* first = piece.data();
    const char* last = first + piece.size();
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    out.push_back(v);
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

}  // namespace er
