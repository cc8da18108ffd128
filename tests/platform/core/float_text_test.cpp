// Float text both ways: the portable form against the library's to_chars,
// and the double reader's edges.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/float_text.h"

namespace er {
namespace {

TEST(FloatText, KnownFloatsReadAsTheShortestText) {
  const struct {
    float f;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},           {0.3f, "0.3"},
      {100.f, "100"},          {1e7f, "1e+07"},
      {1e10f, "1e+10"},        {16777216.f, "16777216"},
      {123456789.f, "123456792"},  // a whole number shows its exact value
      {4294967296.f, "4294967296"},
      {1234567e10f, "1.234567e+16"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},       {1.17549435e-38f, "1.1754944e-38"},
      {2.5e-5f, "2.5e-05"},    {0.0001f, "1e-04"},
      {-0.f, "-0"},            {0.f, "0"},
      {-1.5f, "-1.5"},         {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortest_float_text(c.f), c.text);
    EXPECT_EQ(shortest_float_text_portable(c.f), c.text);
  }
}

#ifndef __EMSCRIPTEN__
float from_bits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// The portable form is what the browser build uses; here the library's
// to_chars is the reference. A stride through every bit pattern, and every
// float around powers of two and of ten, where the rounding is lopsided.
TEST(FloatText, PortableFormMatchesToCharsOverALargeSample) {
  auto check = [](float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    const std::string want(buf, r.ptr);
    const std::string got = shortest_float_text_portable(f);
    if (want != got) ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(f) << ": " << want << " vs " << got;
    return want == got;
  };
  int bad = 0;
  for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32) && bad < 10; b += 15013) bad += !check(from_bits(static_cast<std::uint32_t>(b)));
  for (int e = -149; e <= 127 && bad < 10; ++e) {
    const float p = std::ldexp(1.0f, e);
    bad += !check(p);
    float q = p;
    for (int k = 0; k < 3; ++k) q = std::nextafter(q, 0.f), bad += !check(q);
    q = p;
    for (int k = 0; k < 3; ++k) q = std::nextafter(q, INFINITY), bad += !check(q);
  }
  for (int e = -45; e <= 38 && bad < 10; ++e) {
    float q = std::pow(10.0f, static_cast<float>(e));
    for (int k = 0; k < 50; ++k) q = std::nextafter(q, 0.f);
    for (int k = 0; k < 100; ++k) q = std::nextafter(q, INFINITY), bad += !check(q);
  }
  // Whole numbers beyond 2^24, where fixed notation shows the exact value.
  for (std::uint32_t u = 0x4b800000; u < 0x5f000000 && bad < 10; u += 2003) bad += !check(from_bits(u));
  EXPECT_EQ(bad, 0);
}
#endif

TEST(FloatText, DoubleReaderTakesWhatFromCharsTakes) {
  const struct {
    const char* text;
    std::errc ec;
    double value;  // for errc()
    std::size_t used;
  } cases[] = {
      {"1.5", std::errc(), 1.5, 3},
      {"-2e3", std::errc(), -2000, 4},
      {"0.1x", std::errc(), 0.1, 3},
      {"0x10", std::errc(), 0, 1},  // no hex in the general format
      {"-0x1p3", std::errc(), -0.0, 2},
      {"1e-320", std::errc(), 1e-320, 6},  // below the normal range, still a value
      {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0},
      {"\t1", std::errc::invalid_argument, 0, 0},
      {"x", std::errc::invalid_argument, 0, 0},
      {"", std::errc::invalid_argument, 0, 0},
      {"1e999", std::errc::result_out_of_range, 0, 5},
      {"1e-999", std::errc::result_out_of_range, 0, 6},
  };
  for (const auto& c : cases) {
    const std::size_t n = std::strlen(c.text);
    double v = 7;
    const auto r = read_double(c.text, c.text + n, v);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    if (c.ec == std::errc()) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << c.text;
    } else {
      EXPECT_EQ(v, 7) << c.text << ": an error leaves the value";
    }
  }
}

}  // namespace
}  // namespace er
