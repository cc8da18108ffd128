#pragma once
// The room objects' own reading of condition strings ("obj5,door2"): the
// hub's grammar, with the kinds and the meaning of an empty string chosen by
// the caller. Global::conditions_checker stays the reading everything else uses.
#include <string_view>

namespace er {

struct RoomConditionRules {
  bool puzzle_kind = false;  // whether "puzzle<n>" tokens can hold
  bool log_tokens = false;   // log each token as "<token>...<i>...true...<n>"
};

enum class RoomCondition {
  Empty,  // "" or "0": the caller says what that means
  Holds,  // every token holds
  Fails,
};

RoomCondition room_conditions(std::string_view cond_str, const RoomConditionRules& rules = {});

}  // namespace er
