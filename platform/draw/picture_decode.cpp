#include "platform/draw/picture_decode.h"

#include <png.h>

#include <cstring>
#include <new>

namespace er {

bool decode_png(std::span<const std::uint8_t> bytes, std::int64_t max_pixels, PixelImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a PNG picture: ") + image.message;
    return false;
  }
  const std::int64_t pixels = std::int64_t{image.width} * image.height;
  if (pixels > max_pixels) {
    error = "the picture has " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels, more than " + std::to_string(max_pixels);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  PixelImage img;
  try {
    img.rgba.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    error = "no memory for the picture";
    return false;
  }
  if (!png_image_finish_read(&image, nullptr, img.rgba.data(), 0, nullptr)) {
    error = std::string("a damaged PNG picture: ") + image.message;
    png_image_free(&image);
    return false;
  }
  img.width = static_cast<int>(image.width);
  img.height = static_cast<int>(image.height);
  out = std::move(img);
  return true;
}

}  // namespace er
