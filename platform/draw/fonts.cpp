/*
 * Holds the process-wide font settings behind one mutex. A label's request becomes a file in two
 * steps: resolve_font picks a name, then font_file looks for it on disk. The mutex is not
 * recursive, so code holding it must not call font_dir or another function that locks it.
 */
#include "platform/draw/fonts.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace er {
namespace {

struct FontSettings {
  std::mutex mu;
  std::string dir;
  bool dir_set = false;
  std::string lang = "en";
  std::map<std::string, std::string> per_lang;
};

FontSettings& fs_() {
  static FontSettings s;
  return s;
}

// Starts at 1, so a cache whose stored clock is 0 counts as stale on first use.
std::atomic<std::uint64_t> g_font_choice_clock{1};

bool exists(const std::string& p) {
  // With an error code, a failed lookup gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string font_dir() {
  std::lock_guard lock(fs_().mu);
  if (fs_().dir_set) return fs_().dir;
  const char* env = std::getenv("ER_FONT_DIR");
  return env && *env ? std::string(env) : std::string("/usr/share/fonts/truetype/dejavu");
}

void set_font_dir(std::string dir) {
  std::lock_guard lock(fs_().mu);
  fs_().dir = std::move(dir);
  // Even an empty folder counts as set, and ER_FONT_DIR is then ignored.
  fs_().dir_set = true;
}

std::string language() {
  std::lock_guard lock(fs_().mu);
  return fs_().lang;
}

void set_language(std::string lang) {
  std::lock_guard lock(fs_().mu);
  fs_().lang = std::move(lang);
  ++g_font_choice_clock;
}

void set_language_font(const std::string& lang, std::string font) {
  std::lock_guard lock(fs_().mu);
  fs_().per_lang[lang] = std::move(font);
  ++g_font_choice_clock;
}

std::uint64_t font_choice_clock() { return g_font_choice_clock.load(std::memory_order_relaxed); }

std::string resolve_font(const std::string& requested) {
  if (!requested.empty()) return requested;
  std::lock_guard lock(fs_().mu);
  auto it = fs_().per_lang.find(fs_().lang);
  return it != fs_().per_lang.end() && !it->second.empty() ? it->second : std::string("DejaVuSans");
}

std::string font_file(const std::string& font, bool bold, bool* synthetic_bold) {
  if (synthetic_bold) *synthetic_bold = false;
  std::string base = font;
  // "Serif.ttf" becomes "Serif", so that "-Bold" can go before the extension.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".ttf") == 0) base.resize(base.size() - 4);
  std::string stem = base.find('/') == 0 ? base : font_dir() + "/" + base;
  // The bold file is enough, even without a regular one.
  if (bold && exists(stem + "-Bold.ttf")) return stem + "-Bold.ttf";
  if (!exists(stem + ".ttf")) return {};
  if (bold && synthetic_bold) *synthetic_bold = true;
  return stem + ".ttf";
}

}  // namespace er
