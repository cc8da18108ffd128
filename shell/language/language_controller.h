#pragma once
// Translation of the main scene's texts. One table (a JSON text held by a
// hidden text element) gives every language's texts by key; a fixed list of
// text elements is translated by a key taken from each element's object name
// (the name with every "_tns" removed), and each element gets the font of the
// chosen language, or its own start font for English.
//
// The language page sits under the controller's object: "Languages/<code>"
// per language, holding the label "<code>" (written in that language's font)
// and the marker "Select".
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class GameManager;

class LanguageController : public Component {
  ER_COMPONENT(LanguageController, Component)
 public:
  // key -> text of one language.
  using Entries = std::map<std::string, std::string>;
  // The parsed table: languages in table order (a code given twice keeps
  // the later entries, at the place of its first occurrence).
  struct Table {
    std::vector<std::string> codes;
    std::map<std::string, Entries> languages;
  };

  Ref<GameObject> lang_json_txt;     // a Text holding the table
  // Entry 0: the language page's preview text; 1 and up: the app's texts.
  std::vector<Ref<GameObject>> ui_txt;
  Ref<GameObject> prev_select;       // the marker shown at start

  static Ref<LanguageController> Instance;
  static void set_program_start_values();

  static void describe(Describe<LanguageController>& d);

  // Start-up (the app manager's last step; it may run again).
  void init();
  // Preview: only the preview text changes, nothing is saved.
  void Language_change(GameObject* lang_mc);
  // Applies the language the app manager holds to every text and saves it.
  void Language_change_confirm();
  void SetLanguage(const std::string& language);
  std::string GetTranslation(const std::string& key) const;
  bool IsReady() const { return isReady; }
  const std::string& GetCurrentLanguage() const { return currentLanguage; }

  // Reads a table; what is not understood is logged and skipped.
  static Table parse_table(std::string_view text);
  // The key of a text element: its object name without "_tns".
  static std::string key_of(std::string_view object_name);

 private:
  void load_table();
  void record_start_fonts();
  // The label "Languages/<code>/<code>" under this object, or null.
  GameObject* label_for(const std::string& code) const;
  void select_marker(GameObject* label);
  // Entry i's text and font in the current language.
  void translate(std::size_t i);
  void op_language_change(const std::string& path);

  std::string lang_json_str;
  Table table_;
  std::string currentLanguage = "en";
  bool isReady = false;
  bool fonts_recorded_ = false;
  std::vector<std::string> Default_Fonts;
  std::string current_font;
};

}  // namespace er
