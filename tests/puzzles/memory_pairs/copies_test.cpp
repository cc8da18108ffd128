// Every memory-pair copy in its own view scene: its cards face-down, each
// pair key on exactly two cards whose faces agree, then solved by turning up
// the pairs with taps, with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include <map>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/memory_pairs/memory_pairs.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& c : memory_pairs_copies()) v.push_back(c.name);
  return v;
}

using MemoryPairsCopy = KindViewWithParam<register_memory_pairs_components, std::string>;

TEST_P(MemoryPairsCopy, SolvesByTapsInItsOwnScene) {
  open_copy(GetParam());
  auto* b = board_as<FindSame>();
  ASSERT_NE(b, nullptr);
  const int n = b->total_objects;
  std::map<std::string, std::vector<int>> pairs;
  std::map<std::string, std::string> face_of_pair;
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    GameObject* c = b->card(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->find_child("ans")->local_scale(), Vec3{});
    const std::string id = c->get_component<Property>()->id;
    pairs[id].push_back(i);
    const std::string face = c->find("ans/face")->get_component<SpriteRenderer>()->sprite;
    if (!face_of_pair.contains(id)) face_of_pair[id] = face;
    EXPECT_EQ(face_of_pair[id], face) << id;
  }
  ASSERT_EQ(pairs.size(), static_cast<std::size_t>(n / 2));
  std::map<std::string, int> looks;
  for (const auto& [id, face] : face_of_pair) ++looks[face];
  EXPECT_EQ(looks.size(), pairs.size()) << "two pairs look the same";
  // One miss first, then every pair.
  auto it = pairs.begin();
  const int x = it->second[0], y = std::next(it)->second[0];
  tap_part("b" + std::to_string(x));
  tap_part("b" + std::to_string(y));
  h.run_seconds(2.2f);
  EXPECT_EQ(log::count("wrongg..."), 1u);
  for (const auto& [id, cards] : pairs) {
    ASSERT_EQ(cards.size(), 2u) << id;
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved early";
    ASSERT_TRUE(b->move);
    tap_part("b" + std::to_string(cards[0]));
    tap_part("b" + std::to_string(cards[1]));
    h.run_seconds(1.05f);
  }
  EXPECT_EQ(log::count("correct..."), pairs.size());
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, MemoryPairsCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
