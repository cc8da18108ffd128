#pragma once
// The language table as the code's own texts see it: the main scene's
// LanguageController installs itself here while it exists, so that texts
// written by code (results, leaderboard) follow the chosen language too.
#include <optional>
#include <string>

namespace er {

class TextTable {
 public:
  virtual ~TextTable() = default;
  // The current language's text for `key`, if the table has one.
  virtual std::optional<std::string> lookup(const std::string& key) const = 0;
};

// Installs (or, with nullptr, removes) the table. Not owned.
void set_text_table(const TextTable* t);
const TextTable* text_table();

// The current language's text for `key`; `english` without a table or entry.
std::string translated(const std::string& key, const std::string& english);

}  // namespace er
