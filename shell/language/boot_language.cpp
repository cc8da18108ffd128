/*
 * Translates the boot scene once, in awake: the saved language code picks a language from the
 * parsed table, and each listed text looks up its own key there. What cannot be read or found
 * leaves the text already in the scene.
 */
#include "shell/language/boot_language.h"

#include <new>

#include "level/hub/bridge.h"
#include "level/hub/data_folder.h"
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "platform/files/atomic_file.h"
#include "platform/files/save_records.h"
#include "shell/language/language_controller.h"

namespace er {

void BootLanguage::describe(Describe<BootLanguage>& d) {
  d.field("lang_json_txt", &BootLanguage::lang_json_txt)
      .field("ui_txt", &BootLanguage::ui_txt)
      .field("game_name", &BootLanguage::game_name);
}

std::string BootLanguage::saved_language(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  save::GameManagerSaveData record;
  try {
    // The app manager reports (and keeps aside) a damaged file later.
    if (files::read_all(file, bytes, error) != files::ReadStatus::Ok || !save::decode(bytes, record, error))
      return "en";
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading or decoding counts as an unreadable file, so the boot
    // goes on in English.
    return "en";
  }
  return record.current_language.empty() ? "en" : record.current_language;
}

void BootLanguage::awake() {
  const std::string code =
      saved_language(save::save_path(persistent_data_folder(), game_name, GameManager::kDefaultGameName));
  if (code == "en") return;  // the scene is written in English
  // A malformed table comes back empty, so the lookup below fails and the scene stays as it is.
  const LanguageController::Table table = LanguageController::parse_table(bridge::text_of(lang_json_txt));
  auto lang = table.languages.find(code);
  if (lang == table.languages.end())
    return log_warning("BootLanguage: no texts in '" + code + "'; the boot scene stays in English");
  for (const Ref<GameObject>& ref : ui_txt) {
    GameObject* o = ref;
    Text* t = o ? o->get_component<Text>() : nullptr;
    if (!t) {
      log_warning("BootLanguage on " + game_object().path() + ": an entry of ui_txt is no text");
      continue;
    }
    // An object "title_tns" is looked up as "title"; a name that is only "_tns" gives an empty
    // key, for which no warning is logged.
    const std::string key = LanguageController::key_of(o->name());
    auto it = lang->second.find(key);
    if (it != lang->second.end()) t->set_text(it->second);
    else if (!key.empty()) log_warning("BootLanguage: no '" + key + "' in '" + code + "'");
  }
}

}  // namespace er
