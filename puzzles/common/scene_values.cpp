/*
 * Reads numbers out of scene text, where a bad name tail gives 0 and one bad list piece refuses
 * the whole list.
 */
#include "puzzles/common/scene_values.h"

namespace er {

int number_after_prefix(std::string_view name, std::size_t skip) {
  if (name.size() <= skip) return 0;
  int n = 0;
  for (std::size_t i = skip; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
    // Tested after each digit, so n never passes 10009 and a long run of digits cannot overflow.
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
    // A trailing comma ends up here too: "1,2," leaves an empty last piece.
    if (b == std::string_view::npos) return std::nullopt;
    const auto v = whole_number(piece.substr(b, piece.find_last_not_of(" \t\r\n") - b + 1));
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

}  // namespace er
