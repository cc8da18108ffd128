// The menu page stack: open, close, close a given page, home.
#include "shell/menus/ui_controller.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

class PagesTest : public ShellTest {
 protected:
  // The base set-up has to run first, as it makes the host that loads the page scene. One step
  // then lets the scene start before a test uses the controller.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NE(h().load(shell_fixture("pages.json")), nullptr);
    step();
    ui_ = obj("Canvas")->get_component<UI_Controller>();
  }
  GameObject* page(const char* name) { return obj(std::string("Canvas/") + name); }
  // The stack by page names, bottom first, and the pages shown.
  std::string stack() {
    std::string s;
    for (GameObject* p : ui_->pages()) s += (s.empty() ? "" : ",") + p->name();
    return s;
  }
  // Names come in the fixed order of this list, not in stack order, and a page that is active
  // without being on the stack appears too. Comparing it with stack() tells a wrong stack from a
  // wrong display.
  std::string on_show() {
    std::string s;
    for (const char* n : {"Home", "Levels", "Third", "Popup"})
      if (shown(std::string("Canvas/") + n)) s += (s.empty() ? "" : ",") + std::string(n);
    return s;
  }
  // Not owned: the component belongs to the Canvas object and lives as long as it does.
  UI_Controller* ui_ = nullptr;
};

// Only the top page is shown at any time, so each close has to show the page below it again.
TEST_F(PagesTest, OpenAndCloseBackToHome) {
  EXPECT_EQ(stack(), "Home");
  EXPECT_EQ(on_show(), "Home");
  ui_->call("ShowPage", "Canvas/Levels");
  ui_->ShowPage(page("Third"));
  EXPECT_TRUE(log::contains("Show..Page..Third"));
  EXPECT_EQ(stack(), "Home,Levels,Third");
  EXPECT_EQ(on_show(), "Third");
  ui_->CloseCurrentPage();
  EXPECT_EQ(on_show(), "Levels");
  ui_->CloseCurrentPage();
  EXPECT_EQ(stack(), "Home");
  EXPECT_EQ(on_show(), "Home");
  ui_->CloseCurrentPage();  // the stack is never left empty
  EXPECT_EQ(stack(), "Home");
  EXPECT_EQ(on_show(), "Home");
}

TEST_F(PagesTest, ShowingTheTopPageAgainPushesNothing) {
  ui_->ShowPage(page("Levels"));
  ui_->ShowPage(page("Levels"));
  EXPECT_EQ(stack(), "Home,Levels");
  // Just the top page is compared with the new one. Home lies at the bottom but not on top, so it
  // is pushed a second time.
  ui_->ShowPage(page("Home"));
  EXPECT_EQ(stack(), "Home,Levels,Home");
  EXPECT_EQ(on_show(), "Home");
  ui_->HomePage_show();
  EXPECT_EQ(stack(), "Home");
}

TEST_F(PagesTest, ClosePageOfALowerPageClosesTheTop) {
  ui_->ShowPage(page("Levels"));
  ui_->ShowPage(page("Third"));
  // The named page is on the stack but not on top, so what gets closed is Third; Levels itself
  // stays and is shown.
  ui_->call("Close_Page", "Canvas/Levels");
  EXPECT_EQ(stack(), "Home,Levels");
  EXPECT_EQ(on_show(), "Levels");

  page("Popup")->set_active(true);  // never pushed: only hidden
  ui_->Close_Page(page("Popup"));
  EXPECT_EQ(stack(), "Home,Levels");
  EXPECT_EQ(on_show(), "Levels");
  ui_->call("Close_Page", "Canvas/Nowhere");
  EXPECT_TRUE(log::contains("Close_Page: no object at path \"Canvas/Nowhere\"", LogLevel::Error));
  EXPECT_EQ(stack(), "Home,Levels");
}

TEST_F(PagesTest, DestroyedPagesLeaveTheStack) {
  ui_->ShowPage(page("Levels"));
  ui_->ShowPage(page("Third"));
  // Levels lies in the middle, so its removal leaves Third on top. The close that follows must
  // then go to Home and not to the destroyed page.
  world().destroy(page("Levels"));
  step();
  EXPECT_EQ(stack(), "Home,Third");
  ui_->CloseCurrentPage();
  EXPECT_EQ(on_show(), "Home");
}

}  // namespace
}  // namespace er::test
