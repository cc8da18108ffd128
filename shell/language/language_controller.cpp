/*
 * Holds the language table and puts the listed texts into the chosen language in two stages. init
 * parses the table once, records the start fonts and confirms the current language. A preview
 * through Language_change translates only entry 0 of ui_txt and leaves its choice in
 * GameManager::current_language; Language_change_confirm later reads that value and translates the
 * entries from 1 on. Both set the marker, current_font and currentLanguage before translating,
 * because translate works from the last two.
 */
#include "shell/language/language_controller.h"

#include "level/hub/bridge.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {

Ref<LanguageController> LanguageController::Instance;

void LanguageController::set_program_start_values() {
  Instance = nullptr;
}

void LanguageController::describe(Describe<LanguageController>& d) {
  d.field("lang_json_txt", &LanguageController::lang_json_txt)
      .field("ui_txt", &LanguageController::ui_txt)
      .field("prev_select", &LanguageController::prev_select)
      .op("init", &LanguageController::init)
      .op("Language_change", &LanguageController::op_language_change)
      .op("Language_change_confirm", &LanguageController::Language_change_confirm)
      .op("SetLanguage", &LanguageController::SetLanguage);
}

// ------------------------------------------------------------------ table

LanguageController::Table LanguageController::parse_table(std::string_view text) {
  Table t;
  Json doc;
  std::string error;
  if (!parse_json(text, doc, error)) {
    log_error("LanguageController: the language table is not JSON: " + error);
    return t;
  }
  const Json* list = doc.is_object() && doc.contains("languages") ? &doc["languages"] : nullptr;
  if (!list || !list->is_array()) {
    log_error("LanguageController: the language table has no \"languages\" list");
    return t;
  }
  // A faulty language or entry is dropped by itself, and the rest of the table still loads.
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& lang = (*list)[i];
    const Json* code = lang.is_object() && lang.contains("languageCode") ? &lang["languageCode"] : nullptr;
    if (!code || !code->is_string() || code->get<std::string>().empty()) {
      log_error("LanguageController: language " + std::to_string(i) + " has no languageCode; skipped");
      continue;
    }
    // A language without an entries list is still added, with no texts.
    Entries entries;
    if (lang.contains("entries") && lang["entries"].is_array()) {
      for (const Json& e : lang["entries"]) {
        if (e.is_object() && e.contains("key") && e["key"].is_string() && e.contains("value") && e["value"].is_string())
          entries[e["key"].get<std::string>()] = e["value"].get<std::string>();
        else
          log_warning("LanguageController: an entry of '" + code->get<std::string>() + "' is not {key, value}: " +
                      json_excerpt(e));
      }
    }
    const std::string c = code->get<std::string>();
    // codes keeps the order of the table, which load_table needs for its fallback to the first
    // language. A repeated code is listed once, and its later entries replace the earlier set as a
    // whole.
    if (!t.languages.count(c)) t.codes.push_back(c);
    t.languages[c] = std::move(entries);
  }
  return t;
}

// "play_tns" becomes "play". In "_t_tnsns" the middle "_tns" goes and the outer letters close up
// to "_tns", which stays. Near the end substr returns fewer than 4 characters, which cannot match.
std::string LanguageController::key_of(std::string_view object_name) {
  // One pass over the name: what removing joins up is not removed again.
  std::string key;
  for (std::size_t i = 0; i < object_name.size();) {
    if (object_name.substr(i, 4) == "_tns") {
      i += 4;
    } else {
      key.push_back(object_name[i++]);
    }
  }
  return key;
}

void LanguageController::load_table() {
  table_ = parse_table(lang_json_str);
  if (table_.codes.empty()) {
    log_error("LanguageController: the language table holds no language; the texts stay as they are");
    return;
  }
  std::string code = currentLanguage;
  if (!table_.languages.count(code)) {
    log_warning("Default language '" + code + "' not found! Using first available language.");
    code = table_.codes.front();
  }
  SetLanguage(code);
  // Marks a table with at least one language. The callers of translate test it, since without a
  // table each text would be replaced by its bare key.
  isReady = true;
}

void LanguageController::SetLanguage(const std::string& language) {
  // An unknown code leaves the previous language in force.
  if (!table_.languages.count(language)) {
    log_error("Language '" + language + "' not found!");
    return;
  }
  currentLanguage = language;
  log_info("Language set to " + language);
}

std::string LanguageController::GetTranslation(const std::string& key) const {
  auto lang = table_.languages.find(currentLanguage);
  if (lang != table_.languages.end()) {
    auto it = lang->second.find(key);
    if (it != lang->second.end()) return it->second;
  }
  log_warning("Translation for key '" + key + "' not found in language '" + currentLanguage + "'!");
  // The key itself is returned, so a text with no translation shows its key.
  return key;
}

// --------------------------------------------------------------- start-up

void LanguageController::init() {
  lang_json_str = bridge::text_of(lang_json_txt);
  // The comparison with this lets the first controller run init again; such a repeat keeps the
  // parsed table and only applies the language anew.
  if (Instance && Instance != this) {
    // The first controller stays the one; a second goes and does nothing more.
    log_info("LanguageController: " + game_object().path() + " is a second controller; it is removed");
    world().destroy(&game_object());
    return;
  }
  if (!Instance) {
    Instance = this;
    load_table();
  }
  if (ui_txt.empty()) {
    log_error("ui_txt array is not assigned or is empty.");
    return;
  }
  // The start fonts are the ones the texts had before any language was
  // applied: recorded once, not again when start-up repeats.
  if (!fonts_recorded_) record_start_fonts();
  Language_change_confirm();
}

void LanguageController::record_start_fonts() {
  fonts_recorded_ = true;
  // Sized like ui_txt and filled with empty strings, so that index i means the same text in both
  // lists even where an entry is null or has no font.
  Default_Fonts.assign(ui_txt.size(), std::string());
  for (std::size_t i = 0; i < ui_txt.size(); ++i) {
    GameObject* o = ui_txt[i];
    if (!o) {
      log_warning("ui_txt[" + std::to_string(i) + "] is null.");
      continue;
    }
    log_info("Checking text at index " + std::to_string(i) + ": " + o->path());
    const Text* t = o->get_component<Text>();
    if (t && !t->font.empty()) {
      log_info("Font assigned to ui_txt[" + std::to_string(i) + "]: " + t->font);
      Default_Fonts[i] = t->font;
    } else {
      log_warning("ui_txt[" + std::to_string(i) + "] does not have a font assigned.");
    }
  }
}

// -------------------------------------------------------- preview, confirm

GameObject* LanguageController::label_for(const std::string& code) const {
  // The code becomes part of an object path, "en" giving "Languages/en/en", so one with a slash
  // would search at another depth. The label is named after its code, which lets the callers use
  // label->name() as the language.
  if (code.empty() || code.find('/') != std::string::npos) return nullptr;
  return game_object().find("Languages/" + code + "/" + code);
}

// label must not be null, as the warning reads its path; both callers check it first.
void LanguageController::select_marker(GameObject* label) {
  GameObject* parent = label ? label->parent() : nullptr;
  GameObject* marker = parent ? parent->find_child("Select") : nullptr;
  if (!marker) return log_warning("LanguageController: " + label->path() + " has no \"Select\" beside it");
  if (prev_select.get() == marker) return;
  // The old marker is hidden while prev_select still refers to it.
  show(prev_select, false);
  prev_select = marker;
  show(marker, true);
}

static std::string font_of(const GameObject* o) {
  const Text* t = o ? o->get_component<Text>() : nullptr;
  return t ? t->font : std::string();
}

void LanguageController::translate(std::size_t i) {
  GameObject* o = i < ui_txt.size() ? ui_txt[i].get() : nullptr;
  Text* t = o ? o->get_component<Text>() : nullptr;
  if (!t) return;  // reported when the start fonts were recorded
  const std::string key = key_of(o->name());
  if (key.empty()) return;
  t->set_text(GetTranslation(key));
  // English gives back the start font (none: the default font); a language
  // label without a font leaves the text's font as it is.
  if (currentLanguage == "en") {
    // The bound covers entries added to ui_txt after the fonts were recorded.
    if (i < Default_Fonts.size()) t->font = Default_Fonts[i];
  } else if (!current_font.empty()) {
    t->font = current_font;
  }
}

void LanguageController::Language_change_confirm() {
  log_info("current_language1.." + GameManager::current_language);
  std::string code = GameManager::current_language;
  GameObject* label = label_for(code);
  if (!label) {
    log_error("LanguageController: the language '" + code + "' has no label under \"Languages\"; \"en\" is used");
    code = "en";
    label = label_for(code);
    if (!label) return log_error("LanguageController: no label \"Languages/en/en\"; the texts stay as they are");
  }
  select_marker(label);
  current_font = font_of(label);
  SetLanguage(label->name());
  // Without an app manager the current and the saved language are set here directly, so that the
  // two agree.
  if (GameManager* gm = GameManager::of(game_object()))
    gm->confirm_language(label->name());
  else
    GameManager::current_language = GameManager::saved_language = label->name();
  log_info("current_language2.." + code);
  if (isReady)
    for (std::size_t i = 1; i < ui_txt.size(); ++i) translate(i);
  log_info("current_language3.." + code);
}

void LanguageController::Language_change(GameObject* lang_mc) {
  if (!lang_mc) return log_error("Language_change: no language label");
  select_marker(lang_mc);
  current_font = font_of(lang_mc);
  SetLanguage(lang_mc->name());
  // Only the current language is set; the saved one stays until the choice is confirmed.
  GameManager::current_language = lang_mc->name();
  if (isReady) translate(0);
}

void LanguageController::op_language_change(const std::string& path) {
  // The op gets its label as a path in text form; nothing changes when no object comes back for
  // it.
  if (GameObject* o = shell::object_arg(*this, path, "Language_change")) Language_change(o);
}

}  // namespace er
