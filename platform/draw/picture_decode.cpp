#include "platform/draw/picture_decode.h"

#include <cstring>
#include <new>

#ifdef __EMSCRIPTEN__
// The browser build decodes with stb_image, which ships with emscripten.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#else
#include <png.h>
#endif

namespace er {

#ifdef __EMSCRIPTEN__

bool decode_png(std::span<const std::uint8_t> bytes, std::int64_t max_pixels, PixelImage& out, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "not a PNG picture: too large";
    return false;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
    error = std::string("not a PNG picture: ") + stbi_failure_reason();
    return false;
  }
  if (std::int64_t{w} * h > max_pixels) {
    error = "the picture has " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
            std::to_string(max_pixels);
    return false;
  }
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!rgba) {
    error = std::string("a damaged PNG picture: ") + stbi_failure_reason();
    return false;
  }
  PixelImage img;
  try {
    img.rgba.assign(rgba, rgba + std::size_t(w) * std::size_t(h) * 4);
  } catch (const std::bad_alloc&) {
    stbi_image_free(rgba);
    error = "no memory for the picture";
    return false;
  }
  stbi_image_free(rgba);
  img.width = w;
  img.height = h;
  out = std::move(img);
  return true;
}

#else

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

#endif

}  // namespace er
