#pragma once
// Numbered room-object names ("zoom12", "Bg4", "puzzle_lock7") and the
// number lists and index checks that go with them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace er {

class GameObject;

// A whole decimal number, optionally signed and surrounded by spaces; nothing otherwise.
std::optional<int> whole_number(std::string_view text);

// The whole number after the first `prefix_len` characters of `name`.
std::optional<int> number_after(std::string_view name, std::size_t prefix_len);

// "b" and 3 -> "b3".
std::string numbered(std::string_view prefix, int n);

// The number of a room object named <prefix><n>. When the text after the
// prefix is not a whole number, logs "<name>..applied <script> script...name...wrong".
std::optional<int> room_object_number(const GameObject& o, std::size_t prefix_len, std::string_view script);

// Whether 0 <= n < size; otherwise logs an error that names `what` and n.
bool index_in_range(int n, std::size_t size, std::string_view what);

// The items of a comma list of numbers ("4,9"), each read as a whole number
// below `limit`; other items are logged (naming `what`) and left out.
std::vector<int> number_list(std::string_view list, std::size_t limit, std::string_view what);

// "True" / "False", as the level's log lines write flags.
const char* flag_text(bool b);

}  // namespace er
