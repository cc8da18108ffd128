#pragma once
// Condition strings ("obj5,seen12,code3") and item-removal strings ("7" or
// "7,12") that scenes attach to objects. Evaluation reads the hub's progress
// flags; Global::conditions_checker and Global::iobj_remove_conditions are
// the entry points the level uses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace er {

// One comma-separated token of a condition string.
struct ConditionToken {
  std::string text;           // as written, spaces included
  std::string number_text;    // the token's digits ("" when it has none)
  std::optional<int> number;  // parsed and within 0..314, else empty
};

// Splits at "," (an empty piece is a token too) and reads each token's number.
std::vector<ConditionToken> split_condition_tokens(std::string_view cond_str);

// Whether one token holds against the hub's flags. A token without a usable
// number (none, several, or above 314) is logged as an error and does not
// hold; a token with no kind word never holds.
bool condition_token_holds(const ConditionToken& token);

// The first kind word a token contains ("obj", "seen", "code", "door",
// "puzzle", "hit", tested in that order), or nullptr: such a token never holds.
const char* condition_kind(std::string_view token);

// An empty string and "0" mean "no condition".
inline bool is_no_condition(std::string_view s) { return s.empty() || s == "0"; }

// Parses a whole decimal number (optional leading spaces); nothing on any other text.
std::optional<int> parse_int(std::string_view s);

}  // namespace er
