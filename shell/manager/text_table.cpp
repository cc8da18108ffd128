/*
 * Keeps one program-wide table pointer without owning it; the installer must clear it before the
 * table dies, since translated reads through it.
 */
#include "shell/manager/text_table.h"

namespace er {
namespace {
const TextTable* g_table = nullptr;
}

void set_text_table(const TextTable* t) { g_table = t; }
const TextTable* text_table() { return g_table; }

std::string translated(const std::string& key, const std::string& english) {
  if (!g_table) return english;
  return g_table->lookup(key).value_or(english);
}

}  // namespace er
