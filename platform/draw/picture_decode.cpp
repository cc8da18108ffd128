#include "platform/draw/picture_decode.h"

#include <cstdio>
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

#include <csetjmp>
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

namespace {

// Where libpng's output goes: a buffer reserved for the worst case, never
// grown from inside libpng (an exception cannot pass through it).
struct PngSink {
  std::vector<std::uint8_t>* out = nullptr;
  std::size_t capacity = 0;
  char message[160] = {};
};

void png_put(png_structp png, png_bytep data, std::size_t n) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (n > sink->capacity - sink->out->size()) png_error(png, "the encoded picture outgrew its buffer");
  sink->out->insert(sink->out->end(), data, data + n);
}

void png_flush_none(png_structp) {}

[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

// Level 3 of zlib over rows filtered by the row above: about a quarter of
// the time of libpng's defaults (level 6, a filter chosen per row), for a
// file some 5 to 25 % larger.
constexpr int kPngLevel = 3;

}  // namespace

bool encode_png(const PixelImage& img, std::vector<std::uint8_t>& out, std::string& error) {
  if (img.width <= 0 || img.height <= 0 ||
      img.rgba.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4) {
    error = "no pixels to encode";
    return false;
  }
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  const std::size_t raw = (row + 1) * static_cast<std::size_t>(img.height);  // a filter byte a row
  PngSink sink;
  sink.out = &out;
  // Stored deflate blocks, the chunks' headers and the ends stay well within this.
  sink.capacity = raw + raw / 8 + 4096;
  out.clear();
  try {
    out.reserve(sink.capacity);
  } catch (const std::bad_alloc&) {
    error = "no memory for the encoded picture";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, png_failed, png_warned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "no memory for the encoder";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    error = std::string("PNG encoder: ") + sink.message;
    return false;
  }
  png_set_write_fn(png, &sink, png_put, png_flush_none);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y)
    png_write_row(png, const_cast<png_bytep>(img.rgba.data() + static_cast<std::size_t>(y) * row));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

#endif

}  // namespace er
