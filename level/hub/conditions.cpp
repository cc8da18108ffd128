/*
 * Turns condition text into yes or no against the hub's progress flags. Text is cut at commas into
 * tokens, each token's digits become an index, and the words found in the token choose which flag
 * array that index is read from. Cutting and testing are separate steps, so a token without a
 * usable index still comes out of the split and is reported only when it is tested.
 */
#include "level/hub/conditions.h"

#include <cctype>
#include <charconv>

#include "level/hub/global.h"
#include "platform/core/log.h"

namespace er {
namespace {

struct Kind {
  const char* word;
  const Global::Flags* flags;
};

// Tested in this order; a token holds when any kind it contains has its flag set.
const Kind kKinds[] = {
    {"obj", &Global::obj_arr},   {"seen", &Global::seen_arr},     {"code", &Global::code_arr},
    {"door", &Global::door_arr}, {"puzzle", &Global::puzzle_arr}, {"hit", &Global::hit_arr},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Leading spaces are dropped, then the whole rest must be the number: "  12" gives 12 and "-3"
// gives -3, while "7x", "7 " and a value too large for int give nothing.
std::optional<int> parse_int(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// "obj5,seen12" gives "obj5" with 5 and "seen12" with 12. An empty string gives one empty token,
// and a trailing comma adds an empty one.
std::vector<ConditionToken> split_condition_tokens(std::string_view cond_str) {
  std::vector<ConditionToken> out;
  std::size_t from = 0;
  while (true) {
    std::size_t comma = cond_str.find(',', from);
    std::string_view piece = cond_str.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    ConditionToken t;
    t.text = std::string(piece);
    // The token's number: its run of digits; a second run makes it ill-formed.
    std::size_t d = 0;
    while (d < piece.size() && !is_digit(piece[d])) ++d;
    std::size_t e = d;
    while (e < piece.size() && is_digit(piece[e])) ++e;
    t.number_text = std::string(piece.substr(d, e - d));
    bool single_run = true;
    for (std::size_t k = e; k < piece.size(); ++k)
      if (is_digit(piece[k])) single_run = false;
    // "obj5b2" keeps number_text "5" but gets no number.
    if (!t.number_text.empty() && single_run) {
      // At most 9 digits fit an int; anything longer is out of range anyway.
      std::size_t len = t.number_text.size();
      if (len <= 9) {
        int v = 0;
        std::from_chars(t.number_text.data(), t.number_text.data() + len, v);
        if (v < Global::kFlagCount) t.number = v;
      }
    }
    out.push_back(std::move(t));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return out;
}

const char* condition_kind(std::string_view token) {
  for (const Kind& k : kKinds)
    if (token.find(k.word) != std::string_view::npos) return k.word;
  return nullptr;
}

bool condition_token_holds(const ConditionToken& token) {
  if (!token.number) {
    log_error("condition \"" + token.text + "\": needs one number from 0 to " +
              std::to_string(Global::kFlagCount - 1));
    return false;
  }
  for (const Kind& k : kKinds)
    if (token.text.find(k.word) != std::string::npos && (*k.flags)[*token.number]) return true;
  return false;
}

}  // namespace er
