#pragma once
// Float text both ways where some C++ libraries lack float to_chars and
// from_chars (emscripten's): there printf and strtod stand in.
//
// A float as the shortest decimal text that reads back to it, in the form
// std::to_chars(float) gives ("0.1", "1e+10", "-0", "inf", "nan"). Some
// C++ libraries (emscripten's) have no float to_chars: there the portable
// form, built on printf and strtof, gives the same text.
#include <charconv>
#include <string>

namespace er {

std::string shortest_float_text(float f);
// The printf-based form, whatever the library has.
std::string shortest_float_text_portable(float f);

// std::from_chars for a double in the general format (no leading '+' or
// space); out of range leaves `value` as it was.
std::from_chars_result read_double(const char* first, const char* last, double& value);

}  // namespace er
