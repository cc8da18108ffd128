#pragma once
// The boot scene's texts in the language kept in the app save file. The boot
// scene comes before the main scene and its LanguageController: this reads
// the same form of table from a (hidden) text element and translates a list
// of text elements by the same keys (object names without "_tns"). The save
// file is only read; a missing or unreadable one, an unknown language or a
// missing key leaves the scene's own texts.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "shell/manager/game_manager.h"

namespace er {

class BootLanguage : public Component {
  ER_COMPONENT(BootLanguage, Component)
 public:
  Ref<GameObject> lang_json_txt;
  std::vector<Ref<GameObject>> ui_txt;
  std::string game_name = GameManager::kDefaultGameName;  // the app save file's name, as the app manager's

  static void describe(Describe<BootLanguage>& d);
  void awake() override;

  // The language code in an app save file; "en" when it cannot be read.
  static std::string saved_language(const std::filesystem::path& file);
};

}  // namespace er
