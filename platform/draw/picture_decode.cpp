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
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>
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

// Level 3 of zlib over rows filtered by the row above: about a quarter of
// the time of libpng's defaults (level 6, a filter chosen per row), for a
// file some 5 to 25 % larger.
constexpr int kPngLevel = 3;
constexpr std::uint8_t kFilterUp = 2;
// A large picture is compressed in strips of rows (one for each this many
// bytes of pixels, at most kMaxStrips), each on a thread of its own; a strip
// is a run of deflate blocks that ends on a byte boundary, so that the
// strips one after another make one stream.
constexpr std::size_t kStripBytes = std::size_t{1} << 18;
constexpr unsigned kMaxStrips = 4;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t n) {
  put32(out, static_cast<std::uint32_t>(n));
  const std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (n) out.insert(out.end(), data, data + n);
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(n + 4))));
}

// Rows [first, last) filtered and deflated; the last strip ends the stream.
struct Strip {
  int first = 0, last = 0;
  bool ends = false;
  std::vector<std::uint8_t> deflated;
  uLong adler = 1;
  std::size_t filtered_bytes = 0;
  bool ok = false;
};

// Runs on a helper thread: reports by `ok`, never by an exception.
void deflate_strip(const PixelImage& img, Strip& s) noexcept {
  const std::size_t row = static_cast<std::size_t>(img.width) * 4;
  z_stream z{};
  if (deflateInit2(&z, kPngLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  try {
    s.filtered_bytes = (row + 1) * static_cast<std::size_t>(s.last - s.first);
    // The bound for the data, and room for the marks of a flush.
    s.deflated.resize(deflateBound(&z, static_cast<uLong>(s.filtered_bytes)) + 64);
    z.next_out = s.deflated.data();
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(s.deflated.size(), UINT32_MAX));
    std::vector<std::uint8_t> filtered(row + 1);
    filtered[0] = kFilterUp;
    int rc = Z_OK;
    for (int y = s.first; y < s.last; ++y) {
      const std::uint8_t* cur = img.rgba.data() + static_cast<std::size_t>(y) * row;
      if (y == 0) {
        std::memcpy(filtered.data() + 1, cur, row);  // above the first row: zeros
      } else {
        const std::uint8_t* above = cur - row;
        for (std::size_t i = 0; i < row; ++i) filtered[i + 1] = static_cast<std::uint8_t>(cur[i] - above[i]);
      }
      s.adler = adler32(s.adler, filtered.data(), static_cast<uInt>(filtered.size()));
      z.next_in = filtered.data();
      z.avail_in = static_cast<uInt>(filtered.size());
      rc = deflate(&z, y + 1 < s.last ? Z_NO_FLUSH : (s.ends ? Z_FINISH : Z_SYNC_FLUSH));
      if (z.avail_in != 0 || (rc != Z_OK && rc != Z_STREAM_END)) break;  // out of room, or failed
    }
    s.ok = z.avail_in == 0 && (s.ends ? rc == Z_STREAM_END : rc == Z_OK && z.avail_out > 0);
    s.deflated.resize(s.deflated.size() - z.avail_out);
  } catch (const std::bad_alloc&) {
    s.ok = false;
  }
  deflateEnd(&z);
}

}  // namespace

bool encode_png(const PixelImage& img, std::vector<std::uint8_t>& out, std::string& error) {
  if (img.width <= 0 || img.height <= 0 ||
      img.rgba.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4) {
    error = "no pixels to encode";
    return false;
  }
  if (img.width > (INT_MAX - 1) / 4) {  // a filtered row is one zlib input
    error = "the picture is too wide to encode";
    return false;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>(img.rgba.size() / kStripBytes + 1, kMaxStrips));
  const int strips = static_cast<int>(std::min({wanted, cores, static_cast<unsigned>(img.height)}));
  std::vector<Strip> parts(static_cast<std::size_t>(strips));
  for (int k = 0; k < strips; ++k) {
    Strip& s = parts[static_cast<std::size_t>(k)];
    s.first = static_cast<int>(static_cast<long long>(img.height) * k / strips);
    s.last = static_cast<int>(static_cast<long long>(img.height) * (k + 1) / strips);
    s.ends = k + 1 == strips;
  }
  try {
    std::vector<std::thread> helpers;
    helpers.reserve(parts.size());
    for (std::size_t k = 1; k < parts.size(); ++k) {
      try {
        helpers.emplace_back(deflate_strip, std::cref(img), std::ref(parts[k]));
      } catch (const std::system_error&) {
        deflate_strip(img, parts[k]);  // no thread to be had: here
      }
    }
    deflate_strip(img, parts[0]);
    for (std::thread& t : helpers) t.join();
    std::vector<std::uint8_t> stream{0x78, 0x5e};  // deflate, 32 KB window, a fast level
    uLong adler = 1;
    for (const Strip& s : parts) {
      if (!s.ok) {
        error = "the PNG encoder failed";
        return false;
      }
      stream.insert(stream.end(), s.deflated.begin(), s.deflated.end());
      adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(s.filtered_bytes));
    }
    put32(stream, static_cast<std::uint32_t>(adler));
    out.clear();
    out.reserve(stream.size() + stream.size() / 4096 + 64);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(img.width));
    put32(header, static_cast<std::uint32_t>(img.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filtered rows, not interlaced
    put_chunk(out, "IHDR", header.data(), header.size());
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    for (std::size_t at = 0; at < stream.size(); at += kChunk)
      put_chunk(out, "IDAT", stream.data() + at, std::min(kChunk, stream.size() - at));
    put_chunk(out, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    out.clear();
    error = "no memory for the encoded picture";
    return false;
  }
  return true;
}

#endif

}  // namespace er
