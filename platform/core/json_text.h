#pragma once
// JSON text from outside, at a bounded cost: parsing with a nesting limit,
// and short excerpts of values for messages.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/class_desc.h"

namespace er {

// Deepest nesting of arrays and objects that a scene file may have.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Parses `text` into `out`; false with `error` set when it is not JSON or
// nests deeper than `max_depth`.
bool parse_json(std::string_view text, Json& out, std::string& error, std::size_t max_depth = kMaxJsonDepth);

// The value as JSON text, cut to about `max` bytes with "..." (any depth,
// without recursion).
std::string json_excerpt(const Json& j, std::size_t max = 120);

}  // namespace er
