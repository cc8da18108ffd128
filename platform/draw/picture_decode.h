#pragma once
// Pictures from bytes in memory (downloads): PNG to RGBA pixels.
#include <cstdint>
#include <span>
#include <string>

#include "platform/draw/render.h"

namespace er {

// Decodes a PNG. Refused (false, with the reason in `error`) when the bytes
// are not a PNG or are damaged, or when it has more than `max_pixels`
// pixels, which its header tells before anything is decoded.
bool decode_png(std::span<const std::uint8_t> bytes, std::int64_t max_pixels, PixelImage& out, std::string& error);

}  // namespace er
