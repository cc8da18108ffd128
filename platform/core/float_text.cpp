#include "platform/core/float_text.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GLIBCXX__ >= 20210427)
#define ER_FLOAT_TO_CHARS 1
#endif

namespace er {

namespace {

struct Decimal {
  std::string digits;  // no leading or trailing zeros
  int exp10 = 0;       // value = 0.d1d2d3... * 10^(exp10 + 1) = d1.d2d3... * 10^exp10
};

bool reads_back(const char* text, float f) { return std::strtof(text, nullptr) == f; }

// Splits "%.Ne" text ("d.ddde+XX") into digits and exponent.
Decimal split(const char* e_text) {
  Decimal d;
  const char* p = e_text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string e_text(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
  return s + exp;
}

// Adds one unit in the last digit ("199" -> "200", carrying into the exponent).
Decimal step(Decimal d, int dir) {
  std::string& s = d.digits;
  int i = static_cast<int>(s.size()) - 1;
  if (dir > 0) {
    while (i >= 0 && s[i] == '9') s[i--] = '0';
    if (i < 0) {
      s.insert(s.begin(), '1');
      s.pop_back();
      ++d.exp10;
    } else {
      ++s[i];
    }
  } else {
    while (i >= 0 && s[i] == '0') s[i--] = '9';
    if (i >= 0) --s[i];
    if (s[0] == '0') {
      s.erase(s.begin());
      s += '9';
      --d.exp10;
    }
  }
  return d;
}

// The shortest digits that read back to |f| (> 0), nearest to it among
// those of that length.
Decimal shortest_digits(float f) {
  char buf[48];
  for (int n = 1; n <= 9; ++n) {
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, static_cast<double>(f));
    Decimal d = split(buf);
    if (reads_back(buf, f)) return d;
    // At a power of two the interval that reads back is lopsided: the
    // nearest n digits may fall outside it while a neighbour falls inside.
    Decimal padded = d;
    padded.digits.resize(static_cast<std::size_t>(n), '0');
    for (int dir : {1, -1}) {
      Decimal s = step(padded, dir);
      if (reads_back(e_text(s).c_str(), f)) {
        while (s.digits.size() > 1 && s.digits.back() == '0') s.digits.pop_back();
        return s;
      }
    }
  }
  std::snprintf(buf, sizeof buf, "%.8e", static_cast<double>(f));
  return split(buf);
}

std::string fixed_text(const Decimal& d, float f) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exp10 >= n - 1) {
    // A whole number: fixed notation shows its exact value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(f));
    return buf;
  }
  if (d.exp10 >= 0) return d.digits.substr(0, d.exp10 + 1) + "." + d.digits.substr(d.exp10 + 1);
  return "0." + std::string(static_cast<std::size_t>(-d.exp10 - 1), '0') + d.digits;
}

}  // namespace

std::string shortest_float_text_portable(float f) {
  if (std::isnan(f)) return std::signbit(f) ? "-nan" : "nan";
  std::string sign = std::signbit(f) ? "-" : "";
  f = std::fabs(f);
  if (std::isinf(f)) return sign + "inf";
  if (f == 0) return sign + "0";
  const Decimal d = shortest_digits(f);
  std::string fixed = fixed_text(d, f);
  std::string sci = e_text(d);
  return sign + (sci.size() < fixed.size() ? sci : fixed);
}

std::from_chars_result read_double(const char* first, const char* last, double& value) {
#ifdef ER_FLOAT_TO_CHARS
  return std::from_chars(first, last, value);
#else
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  // strtod reads hex; the general format stops after the "0" of "0x".
  const std::size_t digit = text[0] == '-' ? 1 : 0;
  if (text.size() > digit + 1 && text[digit] == '0' && (text[digit + 1] == 'x' || text[digit + 1] == 'X'))
    text.resize(digit + 1);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {first + used, std::errc::result_out_of_range};
  value = v;
  return {first + used, std::errc()};
#endif
}

std::string shortest_float_text(float f) {
#ifdef ER_FLOAT_TO_CHARS
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec == std::errc()) return std::string(buf, end);
#endif
  return shortest_float_text_portable(f);
}

}  // namespace er
