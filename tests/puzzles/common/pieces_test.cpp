// A board's numbered pieces: numbering keeps the tap area and the values a
// piece has, a tap names its piece's number, and only the board's own
// objects lie below it.
#include <gtest/gtest.h>

#include <vector>

#include "level/hub/property.h"
#include "platform/core/ref.h"
#include "platform/headless.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/pieces.h"

namespace er {
namespace {

TEST(Pieces, NumberingGivesATapAreaOnlyWhereThereIsNone) {
  Headless h;
  GameObject& board = h.world().create_object("board");
  GameObject& plain = h.world().create_object("b1", &board);
  GameObject& shaped = h.world().create_object("b2", &board);
  auto* outline = shaped.add_component<PolygonCollider2D>();
  shaped.add_component<Property>()->pos = 4;

  EXPECT_EQ(number_piece(plain, 1).val, 1);
  number_piece(plain, 1);
  EXPECT_EQ(plain.get_components<Collider2D>().size(), 1u);
  EXPECT_NE(plain.get_component<BoxCollider2D>(), nullptr);

  const Property& p = number_piece(shaped, 2);
  EXPECT_EQ(p.val, 2);
  EXPECT_EQ(p.pos, 4);
  EXPECT_EQ(&p, shaped.get_component<Property>());
  ASSERT_EQ(shaped.get_components<Collider2D>().size(), 1u);
  EXPECT_EQ(shaped.get_component<Collider2D>(), outline);
}

TEST(Pieces, ATapNamesItsPieceAndTheBoardHoldsItsOwn) {
  Headless h;
  GameObject& board = h.world().create_object("board");
  GameObject& b1 = h.world().create_object("b1", &board);
  GameObject& b3 = h.world().create_object("b3", &board);
  GameObject& glow = h.world().create_object("glow", &b3);
  GameObject& other = h.world().create_object("other");
  const std::vector<Ref<GameObject>> pieces{&b1, &b1, nullptr, &b3};  // slot 0 is no piece

  EXPECT_EQ(piece_number(pieces, &b1), 1);
  EXPECT_EQ(piece_number(pieces, &b3), 3);
  EXPECT_EQ(piece_number(pieces, &glow), 0);
  EXPECT_EQ(piece_number(pieces, nullptr), 0);

  EXPECT_TRUE(below(glow, board));
  EXPECT_TRUE(below(board, board));
  EXPECT_FALSE(below(board, b3));
  EXPECT_FALSE(below(other, board));
}

}  // namespace
}  // namespace er
