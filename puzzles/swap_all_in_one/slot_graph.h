#pragma once
// The slot graph of a configurable swap board: an undirected set of slot
// pairs, generated from a grid (four or eight neighbours per cell), edited by
// lists of additions and removals, and queried on every swap attempt.
// Slots are numbered from 1, row by row: row r, column c is (r - 1) * columns + c.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace er::swap_all_in_one {

// A decimal integer with blanks allowed around it; nothing for any other text.
std::optional<int> read_int(std::string_view text);
// The items between commas ("1,,2," has four; "" has one, empty).
std::vector<std::string_view> split_at_commas(std::string_view text);

class SlotGraph {
 public:
  // Grids above this many cells are refused: no board has more pieces.
  static constexpr int kMaxCells = 100;
  // Edit lists above this many entries are refused (more than every pair of
  // kMaxCells slots).
  static constexpr std::size_t kMaxEdits = 5000;

  using Path = std::array<int, 2>;

  // The generated part: neighbour lists, then paths. Nothing when either
  // size is below 1; a grid above kMaxCells is a logged error and generates nothing.
  void build(int rows, int columns, bool cross_path);
  void GenerateConnections(int rows, int columns);
  void CrossPath_GenerateConnections(int rows, int columns);
  void GeneratePaths();

  // The edit lists, additions first, entries written "a,b". An entry with
  // one part or more than two is skipped; a part that is no decimal integer
  // is a logged error that stops the edits there. A list above kMaxEdits
  // entries is a logged error and no edit is made. False after an error.
  bool apply_edits(const std::vector<std::string>& to_add, const std::vector<std::string>& to_remove,
                   const std::string& who);

  void AddPath(int start, int end);
  void RemovePath(int start, int end);
  bool PathExists(int start, int end) const;
  bool IsPathAvailable(int start, int end) const { return PathExists(start, end); }

  const std::map<int, std::vector<int>>& connections() const { return connections_; }
  const std::vector<Path>& paths() const { return paths_; }

 private:
  void generate(int rows, int columns, bool cross);

  std::map<int, std::vector<int>> connections_;
  std::vector<Path> paths_;
};

}  // namespace er::swap_all_in_one
