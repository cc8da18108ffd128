// PNG pictures decoded from memory, with the pixel cap checked from the header,
// and pixels encoded as PNG.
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

// The browser build writes no PNG files.
#ifndef __EMSCRIPTEN__
// Every byte value in every channel, partly transparent pixels, rows unlike
// the row above; a picture large enough to be compressed in strips on
// several threads (rows not a multiple of their number), a small one in one
// piece and a single pixel: what comes back decoded is what went in.
TEST(PictureEncode, EncodedPixelsDecodeToTheSameBytes) {
  auto picture = [](int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < img.rgba.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Flat bands (long matches) between noisy ones.
      img.rgba[i] = (i / 4096) % 3 == 0 ? static_cast<std::uint8_t>(i / 4096) : static_cast<std::uint8_t>(seed >> 24);
    }
    return img;
  };
  PixelImage dot;
  dot.width = dot.height = 1;
  dot.rgba = {10, 20, 30, 40};
  for (const PixelImage& img : {picture(601, 433), picture(257, 31), dot}) {
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(encode_png(img, png, error)) << error;
    PixelImage back;
    ASSERT_TRUE(decode_png(png, std::int64_t{img.width} * img.height, back, error)) << error;
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_TRUE(back.rgba == img.rgba) << img.width << " x " << img.height;
  }
}

TEST(PictureEncode, RefusesAnImageWithoutItsPixels) {
  PixelImage empty;
  PixelImage short_of_pixels;
  short_of_pixels.width = 4;
  short_of_pixels.height = 4;
  short_of_pixels.rgba.resize(4 * 4 * 4 - 1);
  for (const PixelImage* img : {&empty, &short_of_pixels}) {
    std::vector<std::uint8_t> png{1, 2, 3};
    std::string error;
    EXPECT_FALSE(encode_png(*img, png, error));
    EXPECT_EQ(error, "no pixels to encode");
  }
}
#endif

}  // namespace
}  // namespace er
