// The answer check: exact places, the ids "no" and "empty", groups of
// interchangeable pieces and the glows they light.
#include <gtest/gtest.h>

#include "puzzles/swap_all_in_one/swap_check.h"

namespace er::swap_all_in_one {
namespace {

// A piece's first number is the slot it stands in, and its place in the list, counted from 1, is
// its own number. In the group row the answer asks for slots 1, 2, 3; piece 2 stands in slot 1 and
// piece 1 in slot 2, so the glows read 2, 1, 3.
TEST(SwapCheck, CountsAndGlows) {
  struct Case {
    const char* what;
    std::vector<TestedPiece> pieces;
    std::vector<int> answer;
    bool empty_counts;
    int count;
    std::vector<int> glows;
  };
  const Case cases[] = {
      {"exact places", {{2, ""}, {1, ""}}, {2, 1}, true, 2, {1, 2}},
      {"an empty answer counts nothing", {{1, ""}, {2, "no"}}, {}, true, 0, {}},
      {"\"no\" is right anywhere, without a glow", {{3, "no"}, {1, ""}}, {1, 2}, true, 1, {}},
      {"\"empty\" where the board counts it", {{3, "empty"}, {2, ""}}, {1, 2}, true, 2, {2}},
      {"\"empty\" where it does not", {{3, "empty"}, {2, ""}}, {1, 2}, false, 1, {2}},
      {"a group: the glow on the piece in the slot", {{2, "red"}, {1, "red"}, {3, ""}}, {1, 2, 3}, true, 3, {2, 1, 3}},
      {"a group id \"0\" is no group", {{2, "0"}, {1, "0"}}, {1, 2}, true, 0, {}},
      {"an answer shorter than the pieces", {{1, ""}, {2, ""}}, {1}, true, 1, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckResult r = check_pieces(c.pieces, c.answer, c.empty_counts);
    EXPECT_EQ(r.count, c.count);
    // Vectors compare element by element, so the order of the glows counts as well as their set.
    EXPECT_EQ(r.glows, c.glows);
  }
  // The comma after the last number belongs to the report.
  EXPECT_EQ(check_pieces({{2, ""}, {1, ""}}, {2, 1}, true).report, "2,1,");
}

TEST(SwapCheck, ReadsIntegerLists) {
  std::vector<int> v;
  std::string bad;
  EXPECT_TRUE(read_int_list(" 3, 1 ,2", v, bad));
  EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));
  // Two commas in a row make an empty item, which fails the whole read instead of being skipped.
  EXPECT_FALSE(read_int_list("1,,2", v, bad));
  EXPECT_EQ(bad, "");
  EXPECT_FALSE(read_int_list("1,2,x", v, bad));
  EXPECT_EQ(bad, "x");
}

}  // namespace
}  // namespace er::swap_all_in_one
