// The translation table, the texts and fonts at start, preview and confirm,
// and start-up running again.
#include "platform/core/log.h"
#include "shell/language/language_controller.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

// Drives the language controller through a small table put into the test scene, then reads back
// labels, fonts, selection marks and the save file. A language change has two steps:
// Language_change previews, Language_change_confirm applies and saves. The gaps in the table are
// deliberate: "Missing" is only in English, where its value equals its key, and Hindi also lacks
// "NoFont".
constexpr const char* kTable = R"({"languages": [
  {"languageCode": "en", "entries": [
    {"key": "Preview", "value": "Language"}, {"key": "Title", "value": "Escape"},
    {"key": "Play", "value": "Play!"}, {"key": "Missing", "value": "Missing"}, {"key": "NoFont", "value": "nf-en"}]},
  {"languageCode": "fr", "entries": [
    {"key": "Preview", "value": "Langue"}, {"key": "Title", "value": "Évasion"},
    {"key": "Play", "value": "Jouer"}, {"key": "NoFont", "value": "nf-fr"}]},
  {"languageCode": "hi", "entries": [
    {"key": "Preview", "value": "भाषा"}, {"key": "Title", "value": "पलायन"}, {"key": "Play", "value": "खेलें"}]}
]})";

class LanguageTest : public ShellTest {
 protected:
  // Starts the main scene with `table` and a stored language (none: no save file).
  void open(const std::string& table = kTable, const char* stored = nullptr) {
    if (stored) {
      save::GameManagerSaveData r;
      r.current_language = stored;
      ASSERT_TRUE(save::save(app_file(), r));
    }
    ASSERT_NE(h().load(shell_fixture("language.json")), nullptr);
    // The table replaces the scene's text after the load but before the first frame, so the
    // controller starts up with it.
    obj("Canvas/Language/Table")->get_component<Text>()->text = table;
    step();
    lc_ = obj("Canvas/Language")->get_component<LanguageController>();
    ASSERT_NE(lc_, nullptr);
  }
  std::string font(const std::string& path) { return obj(path)->get_component<Text>()->font; }
  // Texts and fonts of the app's entries, "text/font" each.
  std::string home() {
    // Entries are joined by spaces, and an entry without a font ends in a bare "/", as "nf-en/"
    // does.
    std::string s;
    for (const char* n : {"Title_tns", "Play", "_tns", "Missing_tns", "NoFont_tns"}) {
      const std::string p = std::string("Canvas/Home/") + n;
      s += (s.empty() ? "" : " ") + text(p) + "/" + font(p);
    }
    return s;
  }
  std::string preview() { return text("Canvas/Language/Preview_tns") + "/" + font("Canvas/Language/Preview_tns"); }
  // The label has the same name as its parent: "fr" gives Languages/fr/fr. This object, not its
  // parent, is what Language_change takes.
  GameObject* label(const std::string& code) { return obj("Canvas/Language/Languages/" + code + "/" + code); }
  bool selected(const std::string& code) { return shown("Canvas/Language/Languages/" + code + "/Select"); }
  // Reads the file itself, so a change held only in memory does not show here.
  std::string saved() {
    auto r = read_app_file();
    return r ? r->current_language : "<none>";
  }
  LanguageController* lc_ = nullptr;
};

// The second "de" replaces the first whole, without merging: "a" is gone and only "b" is left,
// while "de" keeps its first place in the order. An entry with a number for a key and a language
// without a code are dropped.
TEST(LanguageTable, ParsedInOrderTheLaterCopyOfACodeWins) {
  const auto t = LanguageController::parse_table(R"({"languages": [
    {"languageCode": "de", "entries": [{"key": "a", "value": "1"}]},
    {"languageCode": "fr", "entries": [{"key": "a", "value": "2"}, {"key": 5}]},
    {"entries": []},
    {"languageCode": "de", "entries": [{"key": "b", "value": "3"}]}]})");
  EXPECT_EQ(t.codes, (std::vector<std::string>{"de", "fr"}));
  EXPECT_EQ(t.languages.at("de"), (LanguageController::Entries{{"b", "3"}}));
  EXPECT_EQ(t.languages.at("fr"), (LanguageController::Entries{{"a", "2"}}));
  for (const char* bad : {"", "[1]", "{\"languages\": 3}", "{\"languages\": [}"})
    EXPECT_TRUE(LanguageController::parse_table(bad).codes.empty()) << bad;
}

// Each "_tns" is cut out in a single pass, wherever it stands. "_t_tnsns" loses its middle and
// becomes "_tns", which is not cut again.
TEST(LanguageTable, KeysComeFromObjectNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Title_tns", "Title"}, {"_tns", ""}, {"Play", "Play"}, {"a_tnsb_tns", "ab"}, {"_t_tnsns", "_tns"}};
  for (const auto& [name, key] : cases) EXPECT_EQ(LanguageController::key_of(name), key) << name;
}

TEST_F(LanguageTest, StartShowsTheStoredLanguage) {
  open(kTable, "fr");
  // "_tns" alone is left as it is; a key fr lacks shows the key; entry 0
  // (the preview) is not translated by the confirm step.
  EXPECT_EQ(home(), "Évasion/FrFont Jouer/FrFont keep/KeepFont Missing/FrFont nf-fr/FrFont");
  // A missing translation still takes the French font; only its text falls back to the key.
  EXPECT_TRUE(log::contains("Translation for key 'Missing' not found in language 'fr'!"));
  EXPECT_EQ(preview(), "Preview/PreviewFont");
  EXPECT_TRUE(selected("fr"));
  EXPECT_FALSE(selected("en"));
  EXPECT_EQ(lc_->GetCurrentLanguage(), "fr");
  EXPECT_TRUE(lc_->IsReady());
  EXPECT_EQ(saved(), "fr");
}

// Were the fonts recorded again while French is shown, FrFont would count as the start font and
// English would come back as "Escape/FrFont".
TEST_F(LanguageTest, EnglishGivesBackTheStartFontsAlsoAfterASecondInit) {
  open(kTable, "fr");
  // Start-up runs again while French is shown: the start fonts stay the
  // ones recorded first, and the second controller removes only itself.
  lc_->init();
  obj("Canvas/Second")->get_component<LanguageController>()->init();
  step();
  EXPECT_EQ(obj("Canvas/Second"), nullptr);
  EXPECT_EQ(LanguageController::Instance.get(), lc_);
  EXPECT_EQ(home(), "Évasion/FrFont Jouer/FrFont keep/KeepFont Missing/FrFont nf-fr/FrFont");

  lc_->Language_change(label("en"));
  EXPECT_EQ(preview(), "Language/PreviewFont");
  lc_->Language_change_confirm();
  EXPECT_EQ(home(), "Escape/TitleFont Play!/PlayFont keep/KeepFont Missing/MissingFont nf-en/");
  EXPECT_EQ(saved(), "en");
  EXPECT_TRUE(selected("en"));
  EXPECT_FALSE(selected("fr"));
}

TEST_F(LanguageTest, PreviewChangesOnlyThePreviewUntilConfirmed) {
  open();
  const std::string start = home();
  EXPECT_EQ(start, "Escape/TitleFont Play!/PlayFont keep/KeepFont Missing/MissingFont nf-en/");
  // Here the methods are called by name, with the label given as a path instead of a pointer.
  lc_->call("Language_change", "Canvas/Language/Languages/hi/hi");
  EXPECT_EQ(preview(), "भाषा/HiFont");
  EXPECT_EQ(home(), start);
  EXPECT_TRUE(selected("hi"));
  // The preview already moves current_language; saved_language and the file follow only on
  // confirm.
  EXPECT_EQ(GameManager::current_language, "hi");
  EXPECT_EQ(GameManager::saved_language, "en");
  EXPECT_EQ(saved(), "en");
  lc_->call("Language_change_confirm", "");
  // Hindi lacks "Missing" and "NoFont", so both show their keys, and HiFont is set even on the
  // label that started without a font.
  EXPECT_EQ(home(), "पलायन/HiFont खेलें/HiFont keep/KeepFont Missing/HiFont NoFont/HiFont");
  EXPECT_EQ(saved(), "hi");
}

// The fallback also reaches the file: the stored "xx" is overwritten with "en".
TEST_F(LanguageTest, AStoredCodeWithoutALabelFallsBackToEnglish) {
  open(kTable, "xx");
  EXPECT_TRUE(log::contains("the language 'xx' has no label under \"Languages\"; \"en\" is used"));
  EXPECT_EQ(home(), "Escape/TitleFont Play!/PlayFont keep/KeepFont Missing/MissingFont nf-en/");
  EXPECT_EQ(GameManager::current_language, "en");
  EXPECT_EQ(saved(), "en");
}

// With no save file the start asks for "en", which this table lacks, so both messages are logged
// and the first language, "fr", becomes the current one.
TEST_F(LanguageTest, ATableWithoutEnglishStartsInItsFirstLanguage) {
  open(R"({"languages": [{"languageCode": "fr", "entries": [{"key": "Title", "value": "Évasion"}]}]})");
  EXPECT_TRUE(log::contains("Default language 'en' not found! Using first available language."));
  EXPECT_TRUE(log::contains("Language 'en' not found!"));
  EXPECT_EQ(lc_->GetCurrentLanguage(), "fr");
  EXPECT_EQ(text("Canvas/Home/Title_tns"), "Évasion");
}

// An empty list and text that is not JSON end alike: the labels keep the scene's own texts and
// fonts, the controller is not ready, and a preview changes nothing even though the "fr" label
// exists in the scene.
TEST_F(LanguageTest, ATableWithoutLanguagesLeavesTheTexts) {
  for (const char* table : {R"({"languages": []})", "not json"}) {
    open(table);
    EXPECT_EQ(home(), "Title/TitleFont Play/PlayFont keep/KeepFont Missing/MissingFont NoFont/") << table;
    EXPECT_FALSE(lc_->IsReady());
    lc_->Language_change(label("fr"));
    EXPECT_EQ(preview(), "Preview/PreviewFont");
    restart_world();
  }
}

}  // namespace
}  // namespace er::test
