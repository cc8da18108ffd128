/*
 * Checks a neighbour table against its own row count and reports, by one-based node and button
 * number, each entry that lies outside the nodes or leads back to its own node.
 */
#include "puzzles/button_move/node_table.h"

namespace er::node_move {

std::vector<std::string> table_faults(const Table& t) {
  std::vector<std::string> out;
  const int h = static_cast<int>(t.size());
  for (int k = 1; k <= h; ++k)
    for (int j = 0; j < kButtons; ++j) {
      const int to = t[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)];
      const std::string at = "node " + std::to_string(k) + " button " + std::to_string(j + 1);
      // Zero passes, since it means no move.
      if (to < 0 || to > h)
        out.push_back(at + " leads to " + std::to_string(to) + ", outside 1.." + std::to_string(h));
      else if (to == k)
        out.push_back(at + " leads to itself");
    }
  return out;
}

}  // namespace er::node_move
