/*
 * Keeps the board as two arrays indexed by piece, the slot it stands on and its walk mark, and
 * judges them by the record's answer rule. A press changes both through loop_walk; count, and
 * through it solved, reads the slots afresh, so no result is stored. Board holds only a pointer to
 * its record, which must outlive it. validate checks the bounds that the rest relies on.
 */
#include "puzzles/slot_cycle/board.h"

#include <set>

namespace er::slot_cycle {

// A k out of range returns before the walk, leaving pieces and steps untouched.
bool Board::press(int k, std::vector<LoopStep>& steps) {
  if (k < 1 || k > static_cast<int>(d_->loops.size())) return false;
  return loop_walk(val_, pro_, pieces(), d_->loops[static_cast<std::size_t>(k - 1)], steps);
}

bool Board::stands_right(int piece) const {
  if (!valid(piece) || piece > d_->tested) return false;
  // The er:: is needed: inside the class the plain name finds this member, which hides the free
  // function.
  return er::stands_right(d_->ans_arr, d_->groups, piece, slot_of(piece));
}

int Board::count() const {
  int n = 0;
  for (int i = 1; i <= d_->tested && i <= pieces(); ++i)
    if (stands_right(i)) ++n;
  return n;
}

// The comma follows the last slot too: slots 3, 1, 2 give "3,1,2,", or "312" without commas.
std::string Board::answer_text() const {
  std::string text;
  for (int i = 1; i <= d_->tested && i <= pieces(); ++i) {
    text += std::to_string(slot_of(i));
    if (d_->commas) text += ",";
  }
  return text;
}

void Board::reset() {
  // One element more than there are pieces, so piece i sits at index i and index 0 stays unused.
  // The constructor relies on this call to size the arrays.
  val_.assign(static_cast<std::size_t>(pieces()) + 1, 0);
  pro_.assign(static_cast<std::size_t>(pieces()) + 1, 1);
  for (int i = 1; i <= pieces(); ++i) val_[static_cast<std::size_t>(i)] = i;
}

std::vector<std::string> validate(const BoardData& d) {
  std::vector<std::string> out;
  const int n = d.total_objects;
  if (n < 1 || n > kMaxPieces) {
    out.push_back("total_objects " + std::to_string(n) + " out of 1.." + std::to_string(kMaxPieces));
    // Stops here, since the later checks measure slots and pieces against n.
    return out;
  }
  if (d.total_buttons < 1 || d.total_buttons > kMaxButtons)
    out.push_back("total_buttons " + std::to_string(d.total_buttons) + " out of 1.." + std::to_string(kMaxButtons));
  if (static_cast<int>(d.loops.size()) != d.total_buttons) out.push_back("loop count differs from total_buttons");
  for (std::size_t k = 0; k < d.loops.size(); ++k)
    for (auto& f : loop_faults(d.loops[k], n, "loop " + std::to_string(k + 1))) out.push_back(std::move(f));
  if (d.tested < 1 || d.tested > n) out.push_back("tested count " + std::to_string(d.tested) + " out of range");
  // count never exceeds tested, so a higher threshold could not be reached, and one of 0 would be
  // solved from the start.
  if (d.threshold < 1 || d.threshold > d.tested) out.push_back("threshold out of range");
  auto slot_ok = [n](int s) { return s >= 1 && s <= n; };
  if (d.groups.empty()) {
    if (static_cast<int>(d.ans_arr.size()) != d.tested) out.push_back("answer length differs from the tested pieces");
    std::set<int> seen;
    for (int a : d.ans_arr) {
      if (!slot_ok(a)) out.push_back("answer slot " + std::to_string(a) + " out of range");
      // insert reports false in second when the slot was already in the set.
      if (!seen.insert(a).second) out.push_back("answer slot " + std::to_string(a) + " twice");
    }
    return out;
  }
  // Groups: consecutive ranges over 1..tested, each with as many slots as
  // pieces, the sets together naming every slot once.
  int next = 1;
  std::set<int> seen;
  for (const PieceGroup& g : d.groups) {
    const std::string at = "group " + std::to_string(g.first) + "-" + std::to_string(g.last);
    if (g.first != next || g.last < g.first) out.push_back(at + " does not follow on");
    if (static_cast<int>(g.slots.size()) != g.last - g.first + 1) out.push_back(at + " has not one slot per piece");
    for (int s : g.slots) {
      if (!slot_ok(s)) out.push_back(at + " names slot " + std::to_string(s));
      if (!seen.insert(s).second) out.push_back(at + ": slot " + std::to_string(s) + " in two groups");
    }
    // Groups 1-3 and 4-6 take next from 1 to 4 to 7, which matches tested 6 plus 1. Continuing
    // from this group's own end keeps one gap from being reported again for later groups.
    next = g.last + 1;
  }
  if (next != d.tested + 1) out.push_back("groups do not cover the tested pieces");
  // Asked only when every piece is tested; with fewer, some slots may belong to no group.
  if (d.tested == n && static_cast<int>(seen.size()) != n) out.push_back("group slots do not cover the board");
  return out;
}

// Returns a pointer into the shared table, the first match, or null for an unknown name.
const BoardData* find_level(std::string_view name) {
  for (const auto& d : level_tables())
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace er::slot_cycle
