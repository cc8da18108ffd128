#pragma once
// Neighbour tables of the node-graph boards: for node k, the node that each
// of the four direction buttons leads to (0: no move). Engine-free.
#include <array>
#include <string>
#include <vector>

namespace er::node_move {

constexpr int kButtons = 4;
using Row = std::array<int, kButtons>;
// Row k - 1 is node k's list.
using Table = std::vector<Row>;

// The node button column `pos` leads to from `node`; 0 for no move, and for
// a node or column outside the table.
inline int target(const Table& t, int node, int pos) {
  if (node < 1 || node > static_cast<int>(t.size()) || pos < 0 || pos >= kButtons) return 0;
  return t[static_cast<std::size_t>(node - 1)][static_cast<std::size_t>(pos)];
}

// Faults of a table: an entry outside 0..H, or a node leading to itself.
std::vector<std::string> table_faults(const Table& t);

}  // namespace er::node_move
