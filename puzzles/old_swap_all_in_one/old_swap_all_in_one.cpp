/*
 * Sets up and judges a swap board whose moves come from one-way slot lists. start_up checks the
 * counts and the pieces, then reads path_arr into main_arr and prepares each piece; `joined`
 * answers from those lists, and neighbour_flip uses them to turn the pieces in the slots a piece
 * may move to. `tested` and `enough` decide how many pieces count towards a solution. Slots and
 * pieces are numbered from 1, so entry 0 of main_arr stays empty.
 */
#include "puzzles/old_swap_all_in_one/old_swap_all_in_one.h"

#include <algorithm>
#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/registry.h"
#include "puzzles/common/register_once.h"
#include "puzzles/swap_all_in_one/swap_check.h"

namespace er {

Old_Swap_All_in_One::Old_Swap_All_in_One() {
  // Beside the configurable board's rules: the skip checks at once, and a
  // view already marked solved takes no solve at all, a skip included.
  rules_.skip_check_delay = 0;
  rules_.refuse_when_solved = true;
}

void Old_Swap_All_in_One::describe(Describe<Old_Swap_All_in_One>& d) {
  d.field("path_arr", &Old_Swap_All_in_One::path_arr).field("how_many_empty", &Swap_Board::how_many_empty);
}

bool Old_Swap_All_in_One::start_up() {
  if (!parse_answer()) return false;
  const int n = static_cast<int>(path_arr.size());
  const int e = how_many_empty;
  const int most = path_available ? kMaxListedPieces : Swap_All_in_One::kMaxPieces;
  if (n > most) {
    data_error(std::to_string(n) + " path_arr entries are above " + std::to_string(most));
    return false;
  }
  if (e < 0 || e > n) {
    data_error("how_many_empty " + std::to_string(e) + " is outside 0.." + std::to_string(n));
    return false;
  }
  for (int i = 1; i <= n; ++i)
    if (!find_piece(i)) {
      data_error("path_arr lists " + std::to_string(n) + " slots but there is no piece b" + std::to_string(i));
      return false;
    }
  if (!limits_hold(n, n - e)) return false;
  // One entry more than the pieces, so that slot i sits at index i: path_arr[0] "2,4" becomes
  // main_arr[1] = {2, 4}.
  main_arr.assign(static_cast<std::size_t>(n) + 1, {});
  total_objects = n;
  for (int i = 1; i <= n; ++i) {
    if (path_available) {
      std::string bad;
      if (!swap_all_in_one::read_int_list(path_arr[static_cast<std::size_t>(i - 1)], main_arr[static_cast<std::size_t>(i)],
                                          bad)) {
        data_error("path_arr entry " + std::to_string(i - 1) + " item \"" + bad + "\" is not a whole number");
        return false;
      }
    }
    Property* p = take_piece(i);
    // With 9 pieces and 2 empty cells, b1..b7 get `pro` 1 and b8 and b9 are left as they are.
    if (e >= 2 && i <= n - e) p->pro = 1;
  }
  // A single empty cell is the last piece, so it is known before any tap.
  if (e == 1) mclip2 = n;
  return true;
}

// Looks in the list of `from` alone: slot 1 listing 4 does not let a piece go from 4 to 1.
bool Old_Swap_All_in_One::joined(int from, int to) const {
  if (from < 1 || from >= static_cast<int>(main_arr.size())) return false;
  const auto& next = main_arr[static_cast<std::size_t>(from)];
  return std::find(next.begin(), next.end(), to) != next.end();
}

int Old_Swap_All_in_One::tested() const {
  return check_value_only != 0 ? check_value_only : total_objects - how_many_empty;
}

// Either threshold is enough. With 9 pieces, 2 empty and check_value_only 5, a count of 5 passes;
// with check_value_only 0 it takes 7.
bool Old_Swap_All_in_One::enough(int count) const {
  return count >= total_objects - how_many_empty || (check_value_only != 0 && count >= check_value_only);
}

void Old_Swap_All_in_One::view_tapped() {
  if (mclip1 && path_available && how_many_empty != 1) neighbour_flip(mclip1);
}

void Old_Swap_All_in_One::selected(int k) {
  Global* g = hub();
  if (g && g->testing && path_available) neighbour_flip(k);
}

// Half a turn and back for each piece standing in a slot the piece's slot lists.
void Old_Swap_All_in_One::neighbour_flip(int k) {
  const int from = slot_of(k);
  if (from < 1 || from >= static_cast<int>(main_arr.size())) return;
  Tweens& tw = tweens();
  // The lists name slots, not pieces, and pieces change slots, so each listed slot is searched for
  // among all the pieces.
  for (int n : main_arr[static_cast<std::size_t>(from)])
    for (int j = 1; j <= total_objects; ++j) {
      GameObject* o = piece(j);
      if (!o || slot_of(j) != n) continue;
      // Rounding drops small angle errors: 89.99 gives 270 for the first turn, and the second ends
      // on exactly 90.
      const float t = std::nearbyint(o->euler_angles().z + 180.0f);
      Sequence seq = tw.sequence(o);
      seq.append(tw.rotate(o, Vec3{0, 0, t}, 0.2f, RotateMode::Fast))
          .append(tw.rotate(o, Vec3{0, 0, t - 180.0f}, 0.5f, RotateMode::Fast));
    }
}

void register_old_swap_all_in_one_components() {
  register_once([] {
    register_puzzle_common();
    component_registry().add<Old_Swap_All_in_One>();
  });
}

}  // namespace er
