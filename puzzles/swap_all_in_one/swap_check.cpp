/*
 * Scores the tested pieces against an answer and parses comma lists of integers, keeping no state
 * between calls.
 */
#include "puzzles/swap_all_in_one/swap_check.h"

#include "puzzles/swap_all_in_one/slot_graph.h"

namespace er::swap_all_in_one {

CheckResult check_pieces(const std::vector<TestedPiece>& pieces, const std::vector<int>& answer, bool empty_counts) {
  CheckResult r;
  const std::size_t k_count = pieces.size();
  for (std::size_t k = 0; k < k_count; ++k) {
    const TestedPiece& p = pieces[k];
    r.report += std::to_string(p.val) + ",";
    if (answer.empty() || k >= answer.size()) continue;
    const int want = answer[k];
    // These pieces count without a glow, so glows can be shorter than count.
    if (p.id == "no" || (empty_counts && p.id == "empty")) {
      ++r.count;
    } else if (p.val == want) {
      ++r.count;
      r.glows.push_back(static_cast<int>(k) + 1);
    } else if (!p.id.empty() && p.id != "0") {
      // Another tested piece of the same group may fill this slot, and then its glow shows: two
      // pieces with id "a" on slots 2 and 1, against answer 1,2, give count 2 and glows 2,1.
      for (std::size_t j = 0; j < k_count; ++j)
        if (pieces[j].id == p.id && pieces[j].val == want) {
          ++r.count;
          r.glows.push_back(static_cast<int>(j) + 1);
          break;
        }
    }
  }
  return r;
}

bool read_int_list(const std::string& text, std::vector<int>& out, std::string& bad) {
  out.clear();
  for (std::string_view item : split_at_commas(text)) {
    const auto v = read_int(item);
    if (!v) {
      // On failure, out still holds the items before the bad one.
      bad = std::string(item);
      return false;
    }
    out.push_back(*v);
  }
  return true;
}

}  // namespace er::swap_all_in_one
