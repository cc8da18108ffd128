#pragma once
// Reading a board's scene values: the number in a tapped object's name, and
// comma lists of whole numbers. Numbered names come from the level's
// room_names.h (numbered("b", 3) is "b3").
#include <optional>
#include <string_view>
#include <vector>

#include "level/rooms/room_names.h"

namespace er {

// The number after the first `skip` characters of a name ("btn2" -> 2); 0
// when the rest is empty, not all digits, or above 1000.
int number_after_prefix(std::string_view name, std::size_t skip = 3);

// "2, 3,1" -> {2, 3, 1}: pieces split at ",", blanks around each trimmed,
// each a decimal integer. Nothing when a piece is empty or not a number.
std::optional<std::vector<int>> parse_int_list(std::string_view text);

}  // namespace er
