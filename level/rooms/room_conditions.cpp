/*
 * Evaluates a condition string against the hub's flag arrays. The string is split into tokens,
 * each token is matched to an array by the word it contains, and the condition holds when no token
 * fails.
 */
#include "level/rooms/room_conditions.h"

#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "platform/core/log.h"

namespace er {
namespace {

struct Kind {
  const char* word;
  const Global::Flags* flags;
  bool puzzle;
};

// Holds addresses, not copies, so each evaluation reads the current flags.
const Kind kKinds[] = {
    {"obj", &Global::obj_arr, false},   {"seen", &Global::seen_arr, false},
    {"hit", &Global::hit_arr, false},   {"code", &Global::code_arr, false},
    {"door", &Global::door_arr, false}, {"puzzle", &Global::puzzle_arr, true},
};

bool token_counts(const ConditionToken& t, const RoomConditionRules& rules) {
  if (!t.number) {
    log_error("condition \"" + t.text + "\": needs one number from 0 to " + std::to_string(Global::kFlagCount - 1));
    return false;
  }
  for (const Kind& k : kKinds) {
    if (k.puzzle && !rules.puzzle_kind) continue;
    // The word may stand anywhere in the token: "door2" counts once door_arr[2] is set. A token
    // that matches no kind fails.
    if (t.text.find(k.word) != std::string::npos && (*k.flags)[*t.number]) return true;
  }
  return false;
}

}  // namespace

RoomCondition room_conditions(std::string_view cond_str, const RoomConditionRules& rules) {
  if (is_no_condition(cond_str)) return RoomCondition::Empty;
  auto tokens = split_condition_tokens(cond_str);
  bool all = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // There is no early exit, so every malformed token gets its error even after another has
    // failed.
    if (!token_counts(tokens[i], rules)) all = false;
    if (rules.log_tokens) log_info(tokens[i].text + "..." + std::to_string(i) + "...true..." + tokens[i].number_text);
  }
  return all ? RoomCondition::Holds : RoomCondition::Fails;
}

}  // namespace er
