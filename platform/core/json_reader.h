#pragma once
// A strict JSON text reader (RFC 8259, UTF-8) that hands each part to a
// handler with nlohmann's SAX calls as it goes, and builds nothing itself:
// the scene loader's fast path. It reads like nlohmann's parser (a leading
// byte order mark is skipped; an integer too large for 64 bits reads as a
// float; a number too large for a double is an error) and keeps no stack on
// the call stack, so any nesting costs only memory, and the handler can stop
// it by returning false. number_float is handed an empty text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_desc.h"
#include "platform/core/float_text.h"

namespace er {

namespace json_detail {
// Length of the valid UTF-8 sequence at p (2..4 bytes, p[0] >= 0x80), or 0.
std::size_t utf8_sequence(const unsigned char* p, const unsigned char* end);
void append_utf8(std::string& out, std::uint32_t cp);
}  // namespace json_detail

template <class Handler>
class JsonReader {
 public:
  JsonReader(std::string_view text, Handler& h)
      : begin_(reinterpret_cast<const unsigned char*>(text.data())), p_(begin_), end_(begin_ + text.size()), h_(h) {}

  // False when the text is not JSON (error() says why and where) or the handler stopped.
  bool read();
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* what) {
    // Line and column (1-based, in bytes) of where the text goes wrong.
    std::size_t line = 1;
    const unsigned char* line_start = begin_;
    for (const unsigned char* q = begin_; q < p_; ++q)
      if (*q == '\n') {
        ++line;
        line_start = q + 1;
      }
    error_ = std::string(what) + " at line " + std::to_string(line) + ", column " +
             std::to_string(p_ - line_start + 1);
    return false;
  }
  void skip_space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool at(unsigned char c) const { return p_ < end_ && *p_ == c; }
  bool digit() const { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; }
  bool string(std::string& out);
  bool escape(std::string& out);
  bool hex4(std::uint32_t& out);
  bool number();
  bool literal(const char* word, std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n || std::string_view(reinterpret_cast<const char*>(p_), n) != word)
      return fail("invalid literal");
    p_ += n;
    return true;
  }
  bool key();

  const unsigned char* begin_;
  const unsigned char* p_;
  const unsigned char* end_;
  Handler& h_;
  std::vector<unsigned char> open_;  // '{' or '[' of each open container
  std::string text_;
  const Json::string_t no_text_;
  std::string error_;
};

// Reads `text` with a handler; false with `error` set when it is not JSON,
// false with `error` empty when the handler stopped.
template <class Handler>
bool read_json(std::string_view text, Handler& h, std::string& error) {
  JsonReader<Handler> r(text, h);
  const bool ok = r.read();
  error = r.error();
  return ok;
}

template <class Handler>
bool JsonReader<Handler>::read() {
  if (end_ - p_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) p_ += 3;
  bool want_value = true;
  for (;;) {
    skip_space();
    if (want_value) {
      if (p_ == end_) return fail("unexpected end of input");
      switch (*p_) {
        case '{':
        case '[': {
          const bool object = *p_++ == '{';
          constexpr std::size_t unknown = static_cast<std::size_t>(-1);
          if (!(object ? h_.start_object(unknown) : h_.start_array(unknown))) return false;
          skip_space();
          if (at(object ? '}' : ']')) {
            ++p_;
            if (!(object ? h_.end_object() : h_.end_array())) return false;
            want_value = false;
            continue;
          }
          open_.push_back(object ? '{' : '[');
          if (object && !key()) return false;
          continue;
        }
        case '"':
          if (!string(text_) || !h_.string(text_)) return false;
          break;
        case 't':
          if (!literal("true", 4) || !h_.boolean(true)) return false;
          break;
        case 'f':
          if (!literal("false", 5) || !h_.boolean(false)) return false;
          break;
        case 'n':
          if (!literal("null", 4) || !h_.null()) return false;
          break;
        default:
          if (*p_ != '-' && !digit()) return fail("unexpected character");
          if (!number()) return false;
          break;
      }
      want_value = false;
      continue;
    }
    if (open_.empty()) return p_ == end_ ? true : fail("unexpected text after the value");
    if (at(',')) {
      ++p_;
      want_value = true;
      if (open_.back() == '{' && !key()) return false;
      continue;
    }
    const unsigned char close = open_.back() == '{' ? '}' : ']';
    if (!at(close)) return fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
    ++p_;
    open_.pop_back();
    if (!(close == '}' ? h_.end_object() : h_.end_array())) return false;
  }
}

template <class Handler>
bool JsonReader<Handler>::key() {
  skip_space();
  if (!at('"')) return fail("expected a key");
  if (!string(text_) || !h_.key(text_)) return false;
  skip_space();
  if (!at(':')) return fail("expected ':'");
  ++p_;
  return true;
}

template <class Handler>
bool JsonReader<Handler>::string(std::string& out) {
  ++p_;  // the opening quote
  out.clear();
  const unsigned char* run = p_;
  for (;;) {
    if (p_ == end_) return fail("unterminated string");
    const unsigned char c = *p_;
    if (c == '"') {
      out.append(reinterpret_cast<const char*>(run), p_ - run);
      ++p_;
      return true;
    }
    if (c == '\\') {
      out.append(reinterpret_cast<const char*>(run), p_ - run);
      ++p_;
      if (!escape(out)) return false;
      run = p_;
    } else if (c < 0x20) {
      return fail("control character in a string");
    } else if (c < 0x80) {
      ++p_;
    } else {
      const std::size_t n = json_detail::utf8_sequence(p_, end_);
      if (n == 0) return fail("invalid UTF-8 in a string");
      p_ += n;
    }
  }
}

template <class Handler>
bool JsonReader<Handler>::hex4(std::uint32_t& out) {
  if (end_ - p_ < 4) return fail("incomplete \\u escape");
  out = 0;
  for (int i = 0; i < 4; ++i, ++p_) {
    const unsigned char c = *p_;
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) return fail("bad \\u escape");
    out = out * 16 + static_cast<std::uint32_t>(v);
  }
  return true;
}

template <class Handler>
bool JsonReader<Handler>::escape(std::string& out) {
  if (p_ == end_) return fail("unterminated string");
  const unsigned char c = *p_++;
  switch (c) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': {
      std::uint32_t cp;
      if (!hex4(cp)) return false;
      if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone low surrogate in a \\u escape");
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        std::uint32_t low;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("high surrogate without its low half");
        p_ += 2;
        if (!hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("high surrogate without its low half");
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      json_detail::append_utf8(out, cp);
      return true;
    }
    default:
      --p_;
      return fail("bad escape");
  }
}

template <class Handler>
bool JsonReader<Handler>::number() {
  const unsigned char* start = p_;
  const bool negative = at('-');
  if (negative) ++p_;
  if (at('0')) {
    ++p_;
  } else if (digit()) {
    while (digit()) ++p_;
  } else {
    return fail("bad number");
  }
  bool integer = true;
  if (at('.')) {
    ++p_;
    if (!digit()) return fail("bad number");
    while (digit()) ++p_;
    integer = false;
  }
  if (at('e') || at('E')) {
    ++p_;
    if (at('+') || at('-')) ++p_;
    if (!digit()) return fail("bad number");
    while (digit()) ++p_;
    integer = false;
  }
  if (integer) {
    std::uint64_t v = 0;
    bool fits = true;
    for (const unsigned char* d = start + (negative ? 1 : 0); d < p_ && fits; ++d) {
      const unsigned digit_value = *d - '0';
      if (v > (UINT64_MAX - digit_value) / 10) fits = false;
      else v = v * 10 + digit_value;
    }
    if (fits && !negative) return h_.number_unsigned(v);
    if (fits && v <= (std::uint64_t{1} << 63))
      return h_.number_integer(v == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(v));
  }
  const char* first = reinterpret_cast<const char*>(start);
  const char* last = reinterpret_cast<const char*>(p_);
  double d = 0;
  auto [ptr, ec] = read_double(first, last, d);
  if (ec == std::errc::result_out_of_range) {
    d = std::strtod(std::string(first, last).c_str(), nullptr);  // underflow reads as 0 or a tiny number
  } else if (ec != std::errc() || ptr != last) {
    return fail("bad number");
  }
  if (!std::isfinite(d)) {
    p_ = start;
    return fail("number too large");
  }
  return h_.number_float(d, no_text_);
}

}  // namespace er
