// PNG pictures decoded from memory, with the pixel cap checked from the header.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/draw/picture_decode.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

std::vector<std::uint8_t> fixture_bytes(const char* name) {
  std::ifstream in(er::test::fixture_dir() + "/content/pictures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PictureDecode, DecodesAPngWithinItsCapAndRefusesEverythingElse) {
  const auto disc = fixture_bytes("disc.png");  // 64 x 64
  ASSERT_FALSE(disc.empty());
  PixelImage img;
  std::string error;
  ASSERT_TRUE(decode_png(disc, 64 * 64, img, error)) << error;
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 64);
  EXPECT_EQ(img.rgba.size(), 64u * 64u * 4u);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int64_t cap;
    const char* error;
  };
  const std::vector<std::uint8_t> cut(disc.begin(), disc.begin() + static_cast<long>(disc.size() / 2));
  const Case cases[] = {
      {"over the cap", disc, 64 * 64 - 1, "the picture has 64 x 64 pixels, more than 4095"},
      {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, 1 << 20, "not a PNG picture"},
      {"empty", {}, 1 << 20, "not a PNG picture"},
      {"cut short", cut, 1 << 20, "a damaged PNG picture"},
  };
  for (const Case& c : cases) {
    PixelImage out;
    std::string why;
    EXPECT_FALSE(decode_png(c.bytes, c.cap, out, why)) << c.name;
    EXPECT_EQ(why.rfind(c.error, 0), 0u) << c.name << ": " << why;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

}  // namespace
}  // namespace er
