#pragma once
// Unicode text for names: UTF-8 to code points and back, and the character
// classes and case mapping that name cleaning uses (those of .NET regular
// expressions: \s is Unicode white space, \w letters, digits, marks and
// connector punctuation).
#include <string>
#include <string_view>

namespace er::shell {

// Bytes that are not UTF-8 read as U+FFFD.
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);

bool is_space(char32_t c);
bool is_word(char32_t c);
char32_t to_lower(char32_t c);
char32_t to_upper(char32_t c);

}  // namespace er::shell
