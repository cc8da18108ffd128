#pragma once
// Pictures from bytes in memory (downloads): PNG to RGBA pixels, and (in
// the native builds) RGBA pixels to PNG.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/render.h"

namespace er {

// Decodes a PNG. Refused (false, with the reason in `error`) when the bytes
// are not a PNG or are damaged, or when it has more than `max_pixels`
// pixels, which its header tells before anything is decoded.
bool decode_png(std::span<const std::uint8_t> bytes, std::int64_t max_pixels, PixelImage& out, std::string& error);

#ifndef __EMSCRIPTEN__
// Encodes the pixels as an 8-bit RGBA PNG, compressed for speed (a fast
// zlib level over rows filtered by the row above; a large picture in strips
// on several threads). False, with the reason in `error`, for an empty
// image or pixels that do not fill it.
bool encode_png(const PixelImage& img, std::vector<std::uint8_t>& out, std::string& error);
#endif

}  // namespace er
