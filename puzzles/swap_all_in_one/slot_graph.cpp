/*
 * Keeps the pairs of slots between which a swap is allowed. build fills neighbour lists from the
 * grid and flattens them into pairs, apply_edits then adds and removes pairs, and PathExists
 * answers for a pair in either direction. Edits change paths_ alone, so connections() goes on
 * showing the plain grid. The grid must be built before the edits, or a removal finds nothing to
 * remove.
 */
#include "puzzles/swap_all_in_one/slot_graph.h"

#include "level/hub/conditions.h"
#include "platform/core/log.h"

namespace er::swap_all_in_one {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// The items are views into the caller's text and are valid only as long as that text is.
std::vector<std::string_view> split_at_commas(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t from = 0;;) {
    const std::size_t comma = s.find(',', from);
    out.push_back(s.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

std::optional<int> read_int(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  return parse_int(t);
}

void SlotGraph::build(int rows, int columns, bool cross_path) {
  if (rows < 1 || columns < 1) return;
  if (static_cast<long long>(rows) * columns > kMaxCells) {
    log_error("slot graph: a grid of " + std::to_string(rows) + " x " + std::to_string(columns) +
              " cells is above " + std::to_string(kMaxCells) + "; no paths generated");
    return;
  }
  if (cross_path)
    CrossPath_GenerateConnections(rows, columns);
  else
    GenerateConnections(rows, columns);
  // Adds to whatever paths_ already holds; only the neighbour lists are cleared for a new grid.
  GeneratePaths();
}

void SlotGraph::GenerateConnections(int rows, int columns) { generate(rows, columns, false); }

void SlotGraph::CrossPath_GenerateConnections(int rows, int columns) { generate(rows, columns, true); }

void SlotGraph::generate(int rows, int columns, bool cross) {
  connections_.clear();
  // Tests the size again because the two public generators come here without passing through
  // build. The old lists are already gone by then, so a refused grid leaves none.
  if (rows < 1 || columns < 1 || static_cast<long long>(rows) * columns > kMaxCells) return;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const int s = (r - 1) * columns + c;
      std::vector<int> n;
      // The edge tests keep a row from wrapping into the next. With 3 rows of 4, slot 7 (row 2,
      // column 3) gets 3, 8, 11 and 6, and the diagonals add 2, 4, 10 and 12.
      if (r > 1) n.push_back(s - columns);
      if (c < columns) n.push_back(s + 1);
      if (r < rows) n.push_back(s + columns);
      if (c > 1) n.push_back(s - 1);
      if (cross) {
        if (r > 1 && c > 1) n.push_back(s - columns - 1);
        if (r > 1 && c < columns) n.push_back(s - columns + 1);
        if (r < rows && c > 1) n.push_back(s + columns - 1);
        if (r < rows && c < columns) n.push_back(s + columns + 1);
      }
      connections_[s] = std::move(n);
    }
}

void SlotGraph::GeneratePaths() {
  for (const auto& [s, next] : connections_)
    for (int n : next)
      if (!PathExists(s, n)) paths_.push_back({s, n});
}

bool SlotGraph::apply_edits(const std::vector<std::string>& to_add, const std::vector<std::string>& to_remove,
                            const std::string& who) {
  // Both sizes are tested before the first edit, so an oversized removal list also holds back the
  // additions.
  if (to_add.size() > kMaxEdits || to_remove.size() > kMaxEdits) {
    log_error(who + ": edit lists of " + std::to_string(to_add.size()) + " and " + std::to_string(to_remove.size()) +
              " entries are above " + std::to_string(kMaxEdits) + "; no edits made");
    return false;
  }
  // Additions run first, so a pair named in both lists ends up removed.
  for (int pass = 0; pass < 2; ++pass)
    for (const std::string& entry : pass == 0 ? to_add : to_remove) {
      const auto parts = split_at_commas(entry);
      if (parts.size() != 2) continue;
      const auto a = read_int(parts[0]), b = read_int(parts[1]);
      if (!a || !b) {
        log_error(who + ": " + (pass == 0 ? "PathsToAdd" : "PathsToRemove") + " entry \"" + entry +
                  "\" is not two whole numbers; the later edits are not made");
        // Edits made before the bad entry stay in place.
        return false;
      }
      if (pass == 0)
        AddPath(*a, *b);
      else
        RemovePath(*a, *b);
    }
  return true;
}

void SlotGraph::AddPath(int start, int end) {
  if (PathExists(start, end)) {
    log_warning("Path already exists!");
    return;
  }
  paths_.push_back({start, end});
  log_info("Added path: " + std::to_string(start) + " -> " + std::to_string(end));
}

void SlotGraph::RemovePath(int start, int end) {
  for (auto it = paths_.begin(); it != paths_.end(); ++it)
    if (((*it)[0] == start && (*it)[1] == end) || ((*it)[0] == end && (*it)[1] == start)) {
      // The erase invalidates the iterator, so the loop must end here. One removal is enough,
      // because pairs are added only after PathExists has found none.
      paths_.erase(it);
      log_info("Removed path: " + std::to_string(start) + " -> " + std::to_string(end));
      return;
    }
  log_warning("Path not found!");
}

bool SlotGraph::PathExists(int start, int end) const {
  // A linear search will do: a 10 x 10 grid with diagonals has 342 pairs.
  for (const Path& p : paths_)
    if ((p[0] == start && p[1] == end) || (p[0] == end && p[1] == start)) return true;
  return false;
}

}  // namespace er::swap_all_in_one
