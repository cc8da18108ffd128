#pragma once
// Font files: a folder setting, the font each language uses, and the file
// that a font name and weight resolve to.
#include <cstdint>
#include <string>

namespace er {

// Folder of the font files: set_font_dir(), else $ER_FONT_DIR, else Debian's
// DejaVu folder.
std::string font_dir();
void set_font_dir(std::string dir);

// The language the game shows ("en" at start) and the font chosen for it.
std::string language();
void set_language(std::string lang);
void set_language_font(const std::string& lang, std::string font);

// Font a label asks for ("" = the current language's font; "DejaVuSans" when
// the language has none).
std::string resolve_font(const std::string& requested);
// Advances whenever what resolve_font answers may change (the language or a
// language's font set), so that a caller may keep an answer while it stands.
std::uint64_t font_choice_clock();
// File of a font name ("DejaVuSerif", a file name, or an absolute path). For
// bold, the "-Bold" file when it exists; `synthetic_bold` tells the caller to
// embolden the regular file instead. Empty when no file is found.
std::string font_file(const std::string& font, bool bold, bool* synthetic_bold = nullptr);

}  // namespace er
