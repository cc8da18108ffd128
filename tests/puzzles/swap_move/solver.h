#pragma once
// A small search over board states for tests: finds a sequence of moves
// (loop buttons, neighbour swaps, levers, wheel turns) that solves a board,
// using only the board's own rules.
#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "puzzles/swap_move/board.h"
#include "tests/support/swap_solutions.h"

namespace er::swap_move::search {

// Candidate moves of a board (its rules decide which of them apply).
inline std::vector<Move> candidates(const Board& b, bool conveyor_button) {
  std::vector<Move> out;
  const auto& d = b.data();
  if (d.variant == Variant::Levers) {
    for (int n = 1; n <= d.total_objects / 2; ++n) out.push_back({Move::Lever, n, 0});
    if (conveyor_button) out.push_back({Move::Loop, 1, 1});
    return out;
  }
  // A loop turned once or several times counts as one move.
  for (int k = 1; k <= static_cast<int>(d.loops.size()); ++k)
    for (int times = 1; times + 1 < static_cast<int>(d.loops[k - 1].size()); ++times)
      out.push_back({Move::Loop, k, times});
  if (d.variant == Variant::Wheel) out.push_back({Move::Wheel, 0, 0});
  for (int s = 1; s <= d.total_objects; ++s)
    for (int t : b.neighbours(s)) out.push_back({Move::Swap, s, t});
  return out;
}

struct Key {
  std::array<unsigned char, 32> b{};
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : k.b) h = (h ^ c) * 1099511628211ull;
    return h;
  }
};

// Pieces that play the same part in the check are interchangeable.
inline int role(const Board& b, int piece) {
  const auto& d = b.data();
  int r = 0;
  if (piece <= d.tested) {
    if (d.variant == Variant::Levers) {
      r = 1;
    } else if (d.groups.empty()) {
      r = piece;
    } else {
      for (std::size_t g = 0; g < d.groups.size(); ++g)
        if (piece >= d.groups[g].first && piece <= d.groups[g].last) r = static_cast<int>(g) + 1;
    }
  }
  return r * 4 + (b.is_empty(piece) ? 2 : 0) + (b.shown(piece) ? 1 : 0) + 1;
}

inline Key key_of(const Board& b) {
  Key k;
  for (int i = 1; i <= b.pieces(); ++i) k.b[b.slot_of(i)] = static_cast<unsigned char>(role(b, i));
  k.b[0] = static_cast<unsigned char>(b.wheel().turns & 0xff);
  for (int n = 1; n <= 8; ++n) k.b[20 + n] = static_cast<unsigned char>(b.lever_state(n));
  return k;
}

// Moves a single piece could make from each slot (loop steps and neighbour
// links), for a distance estimate.
inline std::vector<std::vector<int>> slot_moves(const Board& b) {
  const auto& d = b.data();
  std::vector<std::vector<int>> g(d.total_objects + 1);
  for (const auto& l : d.loops)
    for (std::size_t j = 0; j + 1 < l.size(); ++j) g[l[j]].push_back(l[j + 1]);
  for (const auto& n : d.neighbours)
    for (int t : n.next) g[n.slot].push_back(t);
  for (const auto& n : d.neighbours_alt)
    for (int t : n.next) g[n.slot].push_back(t);
  return g;
}

struct SearchResult {
  bool found = false;
  std::vector<Move> moves;
  std::size_t states = 0;
};

// Estimate of the moves left: each tested piece's distance (by single-piece
// moves) to a slot where it counts, plus the pieces not yet right.
struct Estimate {
  std::vector<std::vector<int>> dist;
  int misplaced_weight = 2;
  explicit Estimate(const Board& start);
  int operator()(const Board& b) const {
    int s = 0;
    const int m = b.data().tested;
    for (int p = 1; p <= m; ++p) s += dist[p][b.slot_of(p)];
    return s + misplaced_weight * (m - b.count());
  }
};

inline Estimate::Estimate(const Board& start) {
  const auto& d = start.data();
  const int n = d.total_objects;
  const auto g = slot_moves(start);
  // dist[piece][slot]: moves for that piece alone from slot to a slot where it counts.
  dist.assign(n + 1, std::vector<int>(n + 1, 0));
  for (int p = 1; p <= d.tested; ++p) {
    std::vector<int> best(n + 1, 99);
    for (int s = 1; s <= n; ++s) {
      // A piece counts on slot s when standing there would make it right.
      bool right = false;
      if (d.variant == Variant::Levers) {
        right = s > n / 2;
      } else if (d.groups.empty()) {
        right = d.ans_arr[p - 1] == s;
      } else {
        for (const auto& gr : d.groups)
          if (p >= gr.first && p <= gr.last)
            for (int t : gr.slots) right = right || t == s;
      }
      if (!right) continue;
      // Backward BFS from s.
      std::vector<int> dd(n + 1, 99);
      std::queue<int> q;
      dd[s] = 0;
      q.push(s);
      while (!q.empty()) {
        int x = q.front();
        q.pop();
        for (int y = 1; y <= n; ++y)
          for (int t : g[y])
            if (t == x && dd[y] > dd[x] + 1) {
              dd[y] = dd[x] + 1;
              q.push(y);
            }
      }
      for (int y = 1; y <= n; ++y) best[y] = std::min(best[y], dd[y]);
    }
    dist[p] = best;
  }
}

struct Node {
  Board board;
  int parent;
  Move move;
  int depth;
};

inline std::vector<Move> path_to(const std::vector<Node>& nodes, int x) {
  std::vector<Move> out;
  for (; nodes[x].parent >= 0; x = nodes[x].parent) out.insert(out.begin(), nodes[x].move);
  return out;
}

// Beam search: each depth keeps the `width` states with the best estimate.
inline SearchResult solve(const Board& start, bool conveyor_button = false, std::size_t width = 2000,
                          int max_depth = 300) {
  const Estimate h(start);
  std::vector<Node> nodes;
  std::unordered_map<Key, int, KeyHash> seen;
  nodes.push_back({start, -1, {Move::Loop, 0, 1}, 0});
  seen.emplace(key_of(start), 0);
  std::vector<int> frontier{0};
  SearchResult r;
  for (int depth = 0; depth < max_depth && !frontier.empty(); ++depth) {
    std::vector<std::pair<int, int>> next;  // (estimate, node)
    for (int cur : frontier) {
      if (nodes[cur].board.solved()) {
        r.found = true;
        r.moves = path_to(nodes, cur);
        r.states = nodes.size();
        return r;
      }
      for (const Move& m : candidates(nodes[cur].board, conveyor_button)) {
        Board b = nodes[cur].board;
        if (!apply(b, m)) continue;
        Key k = key_of(b);
        if (!seen.emplace(k, static_cast<int>(nodes.size())).second) continue;
        next.push_back({h(b), static_cast<int>(nodes.size())});
        nodes.push_back({std::move(b), cur, m, depth + 1});
      }
    }
    std::sort(next.begin(), next.end());
    if (next.size() > width) next.resize(width);
    frontier.clear();
    for (auto& [e, id] : next) frontier.push_back(id);
  }
  r.states = nodes.size();
  return r;
}

// Best-first search weighted towards the estimate; stops after `max_states` states.
inline SearchResult solve_best_first(const Board& start, bool conveyor_button = false,
                                     std::size_t max_states = 400000, int weight = 3) {
  const Estimate h(start);

  std::vector<Node> nodes;
  std::unordered_map<Key, int, KeyHash> seen;
  using Item = std::pair<int, int>;  // (priority, node)
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  nodes.push_back({start, -1, {Move::Loop, 0, 1}, 0});
  seen.emplace(key_of(start), 0);
  open.push({weight * h(start), 0});
  SearchResult r;
  while (!open.empty() && nodes.size() < max_states) {
    int cur = open.top().second;
    open.pop();
    if (nodes[cur].board.solved()) {
      r.found = true;
      r.moves = path_to(nodes, cur);
      break;
    }
    for (const Move& m : candidates(nodes[cur].board, conveyor_button)) {
      Board next = nodes[cur].board;
      if (!apply(next, m)) continue;
      Key k = key_of(next);
      if (seen.count(k)) continue;
      int depth = nodes[cur].depth + 1;
      int pri = depth + weight * h(next);
      nodes.push_back({std::move(next), cur, m, depth});
      int id = static_cast<int>(nodes.size()) - 1;
      seen.emplace(k, id);
      open.push({pri, id});
    }
  }
  r.states = nodes.size();
  return r;
}

}  // namespace er::swap_move::search

namespace er::swap_move::search {

// Moves that exchange what stands on slots x and y and leave every other
// slot as it was: a direct neighbour swap, or a loop turned until x's piece
// reaches a slot next to y (y off that loop), the swap, and the loop turned
// on round to where it was. Free mode only. Empty when there is none.
inline std::vector<Move> exchange(const BoardData& d, int x, int y) {
  for (const auto& n : d.neighbours)
    if (n.slot == x)
      for (int t : n.next)
        if (t == y) return {{Move::Swap, x, y}};
  for (int k = 1; k <= static_cast<int>(d.loops.size()); ++k) {
    std::vector<int> l(d.loops[k - 1].begin(), d.loops[k - 1].end() - 1);
    const int m = static_cast<int>(l.size());
    auto at = [&](int s) { return static_cast<int>(std::find(l.begin(), l.end(), s) - l.begin()); };
    if (at(x) == m || at(y) != m) continue;
    for (const auto& n : d.neighbours) {
      if (at(n.slot) == m || std::find(n.next.begin(), n.next.end(), y) == n.next.end()) continue;
      const int r = ((at(n.slot) - at(x)) % m + m) % m;
      std::vector<Move> out;
      if (r) out.push_back({Move::Loop, k, r});
      out.push_back({Move::Swap, n.slot, y});
      if (r) out.push_back({Move::Loop, k, m - r});
      return out;
    }
  }
  return {};
}

// Sorts the board by exchanges with one hub slot: the hub's piece is sent
// home, or, when it is home, a misplaced piece is brought in. Pieces outside
// the check are given the slots no tested piece needs. For exact checks in
// free mode.
inline SearchResult solve_by_hub(const Board& start) {
  const auto& d = start.data();
  const int n = d.total_objects;
  SearchResult r;
  if (!d.groups.empty() || start.empty_mode() || static_cast<int>(d.ans_arr.size()) < d.tested ||
      d.variant == Variant::Levers)
    return r;
  std::vector<int> target(n + 1, 0);
  std::vector<bool> taken(n + 2, false);
  for (int p = 1; p <= d.tested; ++p) {
    if (taken[d.ans_arr[p - 1]]) return r;
    taken[target[p] = d.ans_arr[p - 1]] = true;
  }
  for (int p = d.tested + 1, s = 1; p <= n; ++p) {
    while (s <= n && taken[s]) ++s;
    if (s > n) return r;
    taken[target[p] = s] = true;
  }
  for (int hub = 1; hub <= n; ++hub) {
    // to_hub[x]: moves exchanging slot x with the hub, built outwards from it.
    std::vector<std::vector<Move>> to_hub(n + 1);
    std::vector<bool> done(n + 1, false);
    done[hub] = true;
    std::queue<int> q;
    q.push(hub);
    while (!q.empty()) {
      int y = q.front();
      q.pop();
      for (int x = 1; x <= n; ++x) {
        if (done[x]) continue;
        auto e = exchange(d, x, y);
        if (e.empty()) e = exchange(d, y, x);
        if (e.empty()) continue;
        // (x hub) = (x y)(y hub)(x y)
        std::vector<Move> seq = e;
        seq.insert(seq.end(), to_hub[y].begin(), to_hub[y].end());
        if (y != hub) seq.insert(seq.end(), e.begin(), e.end());
        to_hub[x] = seq;
        done[x] = true;
        q.push(x);
      }
    }
    if (std::find(done.begin() + 1, done.end(), false) != done.end()) continue;
    Board b = start;
    std::vector<Move> moves;
    auto send = [&](int x) {
      for (const Move& m : to_hub[x]) {
        if (!apply(b, m)) return false;
        moves.push_back(m);
      }
      return true;
    };
    bool ok = true;
    for (int guard = 0; ok && guard < 4 * n; ++guard) {
      const int p = b.piece_on(hub);
      if (target[p] != hub) {
        ok = send(target[p]);
        continue;
      }
      int wrong = 0;
      for (int i = 1; i <= n && !wrong; ++i)
        if (b.slot_of(i) != target[i]) wrong = i;
      if (!wrong) break;
      ok = send(b.slot_of(wrong));
    }
    if (ok && b.solved()) {
      r.found = true;
      r.moves = moves;
      return r;
    }
  }
  return r;
}

}  // namespace er::swap_move::search

namespace er::swap_move::search {

// Empty-piece mode on a board whose answer fills one loop (the ring): its
// pieces are sorted by exchanges through the links from ring slots to slots
// off the ring (pockets, or the slot where a second loop meets the ring),
// where empty pieces wait. Two pieces exchange places thus: each in turn
// goes out through a link, leaving an empty piece in its place, and comes
// back into the other's place; the ring is turned back to where it was. A
// counted empty piece (which cannot be selected) moves by a three-way turn:
// a piece goes out, takes the counted piece's place, a third piece pushes
// the counted one out of the pocket onto its own place, and comes back into
// the first one's. Found moves replay on the board's own rules.
class BufferSolver {
 public:
  explicit BufferSolver(const Board& start) : b_(start) {}

  SearchResult run() {
    SearchResult r;
    const auto& d = b_.data();
    if (!b_.empty_mode() || !d.groups.empty() || static_cast<int>(d.ans_arr.size()) < d.tested) return r;
    for (int k = 1; k <= static_cast<int>(d.loops.size()) && !ring_loop_; ++k) {
      const auto& l = d.loops[k - 1];
      bool all = static_cast<int>(l.size()) - 1 == d.tested;
      for (int i = 0; i < d.tested && all; ++i) all = std::find(l.begin(), l.end(), d.ans_arr[i]) != l.end();
      if (all) {
        ring_loop_ = k;
        ring_.assign(l.begin(), l.end() - 1);
      }
    }
    if (!ring_loop_) return r;
    for (const auto& n : d.neighbours)
      if (on_ring(n.slot))
        for (int q : n.next)
          if (!on_ring(q)) links_.push_back({n.slot, q, loop_of(q)});
    if (links_.empty()) return r;
    // Counted pieces off the ring come in first.
    for (int p = 1; p <= d.tested && ok_; ++p)
      if (!on_ring(b_.slot_of(p))) bring_in(p);
    for (int p = 1; p <= d.tested && ok_; ++p) {
      if (!b_.is_empty(p) || b_.slot_of(p) == d.ans_arr[p - 1]) continue;
      const int z = b_.piece_on(d.ans_arr[p - 1]);
      int y = 0;
      for (int s : ring_)
        if (const int q = b_.piece_on(s); !y && q != z && !b_.is_empty(q)) y = q;
      three_way(p, y, z);
    }
    for (int s : ring_) {
      if (!ok_) break;
      const int want = target_piece(s), here = b_.piece_on(s);
      if (want && want != here) exchange(want, here);
    }
    r.found = ok_ && b_.solved();
    if (r.found) r.moves = moves_;
    return r;
  }

 private:
  struct Link {
    int ring_slot;
    int out_slot;
    int out_loop;  // the loop through the out slot, 0 for a pocket
  };

  bool on_ring(int s) const { return std::find(ring_.begin(), ring_.end(), s) != ring_.end(); }
  int loop_of(int slot) const {
    const auto& loops = b_.data().loops;
    for (int k = 1; k <= static_cast<int>(loops.size()); ++k)
      if (k != ring_loop_ && std::find(loops[k - 1].begin(), loops[k - 1].end() - 1, slot) != loops[k - 1].end() - 1)
        return k;
    return 0;
  }
  int target_piece(int s) const {
    const auto& d = b_.data();
    for (int p = 1; p <= d.tested; ++p)
      if (d.ans_arr[p - 1] == s) return p;
    return 0;
  }
  bool waiting(int p) const { return b_.is_empty(p) && p > b_.data().tested; }

  void play(const Move& m) {
    if (!ok_) return;
    if (!apply(b_, m)) {
      ok_ = false;
      return;
    }
    moves_.push_back(m);
  }
  // Turns loop k until piece p stands on slot s.
  int turn(int k, int p, int s) {
    const auto& l = b_.data().loops[k - 1];
    const int m = static_cast<int>(l.size()) - 1;
    auto at = [&](int x) { return static_cast<int>(std::find(l.begin(), l.end() - 1, x) - l.begin()); };
    const int r = ((at(s) - at(b_.slot_of(p))) % m + m) % m;
    if (r) play({Move::Loop, k, r});
    return r;
  }
  void turn_ring(int p, int s) { turned_ = (turned_ + turn(ring_loop_, p, s)) % static_cast<int>(ring_.size()); }
  void ring_back() {
    if (turned_) play({Move::Loop, ring_loop_, static_cast<int>(ring_.size()) - turned_});
    turned_ = 0;
  }
  // A waiting empty piece on the link's out slot (other than `not_p`).
  bool free_out(const Link& l, int not_p = 0) {
    const int here = b_.piece_on(l.out_slot);
    if (waiting(here) && here != not_p) return true;
    if (l.out_loop)
      for (int s : b_.data().loops[l.out_loop - 1])
        if (const int p = b_.piece_on(s); waiting(p) && p != not_p) {
          turn(l.out_loop, p, l.out_slot);
          return true;
        }
    ok_ = false;
    return false;
  }
  void bring_in(int p) {
    const Link& l = links_.front();
    int hole = 0;
    for (int s : ring_)
      if (!hole && waiting(b_.piece_on(s))) hole = b_.piece_on(s);
    if (!l.out_loop || !hole) {
      ok_ = false;
      return;
    }
    turn(l.out_loop, p, l.out_slot);
    turn_ring(hole, l.ring_slot);
    play({Move::Swap, l.out_slot, l.ring_slot});
  }
  void exchange(int x, int y) {
    const Link& l1 = links_.front();
    const Link& l2 = links_.size() > 1 ? links_[1] : links_.front();
    turn_ring(x, l1.ring_slot);
    if (!free_out(l1)) return;
    const int hx = b_.piece_on(l1.out_slot);
    play({Move::Swap, l1.ring_slot, l1.out_slot});
    turn_ring(y, l2.ring_slot);
    if (!free_out(l2)) return;
    const int hy = b_.piece_on(l2.out_slot);
    play({Move::Swap, l2.ring_slot, l2.out_slot});
    turn_ring(hy, l1.ring_slot);
    if (l1.out_loop) turn(l1.out_loop, x, l1.out_slot);
    play({Move::Swap, l1.out_slot, l1.ring_slot});
    turn_ring(hx, l2.ring_slot);
    if (l2.out_loop) turn(l2.out_loop, y, l2.out_slot);
    play({Move::Swap, l2.out_slot, l2.ring_slot});
    ring_back();
  }
  // The counted empty piece e to z's place, y to e's, z to y's.
  void three_way(int e, int y, int z) {
    const Link& l = links_.front();
    if (l.out_loop || !y || !z) {
      ok_ = false;
      return;
    }
    turn_ring(y, l.ring_slot);
    if (!free_out(l)) return;
    const int h = b_.piece_on(l.out_slot);
    play({Move::Swap, l.ring_slot, l.out_slot});
    turn_ring(e, l.ring_slot);
    play({Move::Swap, l.out_slot, l.ring_slot});
    turn_ring(z, l.ring_slot);
    play({Move::Swap, l.ring_slot, l.out_slot});
    turn_ring(h, l.ring_slot);
    play({Move::Swap, l.out_slot, l.ring_slot});
    ring_back();
  }

  Board b_;
  int ring_loop_ = 0;
  std::vector<int> ring_;
  std::vector<Link> links_;
  std::vector<Move> moves_;
  int turned_ = 0;
  bool ok_ = true;
};

inline SearchResult solve_by_buffers(const Board& start) { return BufferSolver(start).run(); }

}  // namespace er::swap_move::search
