#pragma once
// JSON text to a value, telling where the text first goes wrong.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace er {

// Parses `text` into `out`. Text that is not JSON leaves `out` as it was and
// returns false with `error` saying what is wrong and where
// ("parse error at line 3, column 9: syntax error while parsing ...").
template <class J>
bool parse_json_text(std::string_view text, J& out, std::string& error) {
  try {
    out = J::parse(text);
    return true;
  } catch (const typename J::exception& e) {
    // The library's messages start with a "[json.exception.<kind>] " tag.
    std::string_view what = e.what();
    if (what.starts_with('[')) {
      const auto end = what.find("] ");
      if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    error = what;
    return false;
  }
}

}  // namespace er
