/*
 * Holds the crate-pushing boards as text rows, each stored with its name and a clue that has no
 * item conditions.
 */
#include "puzzles/crate_push/crate_push.h"

namespace er {

namespace {

CrateData plain(std::string name, std::vector<std::string> rows) {
  CrateData d{std::move(name), {}, std::move(rows)};
  d.clue.iobj_conditions.clear();
  return d;
}

}  // namespace

// A new board needs rows of equal width, one P, and as many crates as goals, with * counting as
// both, or crate_faults reports it. The list is built on the first call and then shared.
const std::vector<CrateData>& crate_copies() {
  static const std::vector<CrateData> copies = {
      plain("Sukoban_Auto1_G1_L16", {"#######", "#o..$.#", "###o.o#", "#o...##", "#.$$$P#", "#..o$.#", "#######"}),
      plain("Sukoban_Auto1_G5_L11",
            {"########", "###....#", "###$$$.#", "#..$oo.#", "#P$ooo##", "####..##", "########"}),
      plain("Sukoban_Auto1_G5_L13",
            {"########", "###..###", "#...o..#", "#..$.$.#", "##o#o#o#", "##.$$P.#", "####..##", "########"}),
      plain("Sukoban_Auto1_G5_L2", {"##########", "###.....##", "###.#$$..#", "#....ooP.#", "#.$$#..###",
                                    "###.oo.###", "####..####", "##########"}),
      // A plus of two-wide arms, the goals where they cross.
      plain("Sukoban_Auto1_G5_L7", {"##########", "###..#####", "###.$#####", "#P$oo.$..#", "#..oo$...#",
                                    "###..#####", "###..#####", "##########"}),
  };
  return copies;
}

}  // namespace er
