// The boot scene's texts in the language of the app save file.
#include <fstream>

#include "platform/core/log.h"
#include "platform/files/content_files.h"
#include "platform/files/save_records.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

// Boots the real boot scene from the content folder over and over and compares six of its labels
// with the expected texts. What a boot shows depends on the app save file on disk at that moment,
// so each test writes that file first and boots after. The helpers check with ASSERT, which leaves
// only the helper itself when it fails.
class BootLanguageTest : public ShellTest {
 protected:
  void boot() {
    set_content_root(er::test::content_dir());
    ASSERT_NE(h().load(er::test::content_dir() + "/scenes/boot.json"), nullptr);
  }
  // The boot scene's texts, "|" between them.
  std::string texts() {
    // A "|" follows the last text too, so the expected strings below end in one.
    std::string s;
    for (const char* p : {"Loading/Title_tns", "Update/NewVersion_tns", "Update/Update/Update_tns",
                          "Update/Later/Later_tns", "UpdateMust/MustUpdate_tns", "UpdateMust/Update/Update_tns"})
      s += text(std::string("Downloader/") + p) + "|";
    return s;
  }
  void save_language(const char* code) {
    save::GameManagerSaveData r;
    r.current_language = code;
    ASSERT_TRUE(save::save(app_file(), r));
  }
};

constexpr const char* kEnglish =
    "Escape Rooms|A new version is out.|Update|Later|Please update the game to go on.|Update|";
constexpr const char* kFrench =
    "Salles d'évasion|Une nouvelle version est disponible.|Mettre à jour|Plus tard|"
    "Mettez le jeu à jour pour continuer.|Mettre à jour|";

TEST_F(BootLanguageTest, TextsFollowTheSavedLanguage) {
  boot();
  EXPECT_EQ(texts(), kEnglish) << "no save file";
  struct Case {
    const char* code;
    const char* want;
  };
  for (const Case c : {Case{"fr", kFrench}, Case{"en", kEnglish}, Case{"de", kEnglish}}) {
    SCOPED_TRACE(c.code);
    save_language(c.code);
    // The save file outlives the restart, so the new world boots with the code just written.
    // English after French also shows that nothing is carried over.
    restart_world();
    boot();
    EXPECT_EQ(texts(), c.want);
  }
  EXPECT_TRUE(log::contains("no texts in 'de'"));
}

TEST_F(BootLanguageTest, ADamagedSaveFileGivesEnglishAndStaysForTheAppToReport) {
  {
    // The inner block closes the stream, so the bytes are on disk before the boot reads them.
    std::ofstream out(app_file(), std::ios::binary);
    out << "not a save file";
  }
  boot();
  EXPECT_EQ(texts(), kEnglish);
  std::ifstream in(app_file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save file");
}

}  // namespace
}  // namespace er::test
