// Reading boards' scene values: comma lists of numbers and numbered names.
#include <gtest/gtest.h>

#include "puzzles/common/scene_values.h"

namespace er::test {
namespace {

TEST(SceneValues, CommaListsOfNumbers) {
  using List = std::optional<std::vector<int>>;
  // One bad item voids the whole list: an empty slot, a trailing comma or 99999999999, too big for
  // a 32-bit int, gives nullopt, not a partial vector.
  const std::pair<const char*, List> cases[] = {
      {"2,3,1", std::vector<int>{2, 3, 1}},
      {" 2 , 3,\t1 ", std::vector<int>{2, 3, 1}},
      {"-1,+4,0", std::vector<int>{-1, 4, 0}},
      {"7", std::vector<int>{7}},
      {"", std::nullopt},
      {"2,,1", std::nullopt},
      {"2,3,", std::nullopt},
      {"2,x", std::nullopt},
      {"1.5", std::nullopt},
      {"+", std::nullopt},
      {"99999999999", std::nullopt},
  };
  // The quotes keep empty or space-padded input visible in a failure message.
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_int_list(text), want) << '"' << text << '"';
}

TEST(SceneValues, NumberedNames) {
  EXPECT_EQ(numbered("btn", 12), "btn12");
  // 0 stands for no usable number, which covers "btn1001" too, despite its digits.
  const std::pair<const char*, int> cases[] = {{"btn2", 2}, {"btn10", 10}, {"btn", 0}, {"btnx", 0},
                                               {"btn_glow", 0}, {"btn1001", 0}, {"b12", 0}};
  // The default prefix length turns "b12" into 0; passing 1 skips just the "b" and yields 12.
  for (const auto& [name, n] : cases) EXPECT_EQ(number_after_prefix(name), n) << name;
  EXPECT_EQ(number_after_prefix("b12", 1), 12);
}

}  // namespace
}  // namespace er::test
