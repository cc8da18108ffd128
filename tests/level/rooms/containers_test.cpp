// The view container: the item-view table, the walkthrough book page and its
// button, and full-screen views.
#include "level/rooms/view_container.h"
#include "platform/draw/ui.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

using ContainersTest = RoomsTest;
// Parent of the book pages and of their close button; the page of view 3 is the child book3.
const std::string kBooks = "Canvas/zoom_container/books";

// The lists are static, so they outlive a scene. Both are filled before play() starts the level;
// filling them afterwards would test nothing about the start.
TEST_F(ContainersTest, ItemViewTableIsReadAtLevelStart) {
  // What an earlier level left in the lists goes at the level start.
  Global::inner_arr[1] = {99};
  Global::inner_arr[20] = {5};
  play();
  // The level's items replace the 99 instead of joining it, which would give 99, 8, 21, 22. List
  // 20 gets no items from this level, so finding it empty shows that clearing does not depend on
  // there being something new to put in.
  EXPECT_EQ(Global::inner_arr[1], (std::vector<int>{8, 21, 22}));
  EXPECT_TRUE(Global::inner_arr[20].empty());
  EXPECT_TRUE(Global::inner_arr[0].empty());
  auto* cz = obj("Canvas/zoom_container")->get_component<Container_Zoom>();
  // One good item and two bad ones: x fails as a number and 400 fails the range check. Each is
  // logged and dropped on its own, so the list ends as just 5. Init() is called again by hand
  // because the level start has already read the table.
  cz->inner2 = "5,x,400";
  cz->Init();
  EXPECT_EQ(Global::inner_arr[2], (std::vector<int>{5}));
  EXPECT_TRUE(log::contains("inner2 item \"x\" is not a whole number", LogLevel::Error));
  EXPECT_TRUE(log::contains("inner2 item 400 is out of range", LogLevel::Error));
}

TEST_F(ContainersTest, BookButtonFollowsTheViewAndItsCondition) {
  play();
  // Both lambdas look the object up on each call, so they give the state at that moment. The Book
  // entry rests at x -700 when hidden and -600 when shown.
  auto book_x = [&] { return obj("Canvas/Menu/Book")->local_position().x; };
  auto button_on = [&] { return obj("Canvas/zoom_container/book_btn")->get_component<Button>()->enabled(); };

  // View 3's page needs clue 1.
  tap("Canvas/Bg1/zoom3");
  h.run_seconds(0.5f);
  EXPECT_TRUE(log::contains("seen1..check...False"));
  EXPECT_TRUE(log::contains("hide book"));
  EXPECT_FLOAT_EQ(book_x(), -700);
  EXPECT_FALSE(button_on());

  Global::seen_arr[1] = true;
  // Opening nested view 7 and closing it brings view 3 back on top, and its condition is checked
  // again with clue 1 now seen.
  tap("Canvas/zoom_container/zoom3/zoom7");
  tap("Canvas/zoom_container/zoom_close");
  h.run_seconds(0.5f);
  EXPECT_TRUE(log::contains("show book"));
  EXPECT_TRUE(button_on());
  EXPECT_FLOAT_EQ(book_x(), -600);

  // The page covers the view while it is open.
  auto* cz = obj("Canvas/zoom_container")->get_component<Container_Zoom>();
  cz->zoom_book_open();
  h.step();
  EXPECT_TRUE(Global::book_open);
  EXPECT_TRUE(shown(kBooks + "/book3"));
  EXPECT_TRUE(shown(kBooks + "/Book_close"));
  EXPECT_FALSE(shown(view(3)));
  EXPECT_FALSE(shown("Canvas/zoom_container/zoom_close"));
  cz->zoom_book_close();
  h.step();
  EXPECT_FALSE(Global::book_open);
  EXPECT_FALSE(shown(kBooks));
  EXPECT_FALSE(shown(kBooks + "/book3"));
  EXPECT_TRUE(shown(view(3)));
  EXPECT_TRUE(log::contains("book_close"));
  EXPECT_TRUE(shown("Canvas/zoom_container/zoom_close"));

  // An item view hides the button; so does the room coming back.
  Global::inner_open = true;
  // The flag is set directly, without opening an item view, so the check has to be called by hand
  // here and again after the flag is cleared.
  cz->zoom_book_checker();
  h.run_seconds(0.5f);
  EXPECT_FALSE(button_on());
  EXPECT_FLOAT_EQ(book_x(), -700);
  Global::inner_open = false;
  cz->zoom_book_checker();
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(book_x(), -600);
  tap("Canvas/zoom_container/zoom_close");
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(book_x(), -700);
}

TEST_F(ContainersTest, ViewsBeyondTheBookFlagsHaveNoPage) {
  play();
  // View 60 has its hotspot in the second room, so the room is changed first.
  tap("Canvas/inventory/right_arw");
  tap("Canvas/Bg2/zoom60");
  EXPECT_EQ(Global::current_zoom, 60);
  EXPECT_TRUE(log::contains("book page of view 60 is out of range", LogLevel::Error));
  // Asking for the missing page changes nothing: no book is marked open and the view is not
  // covered.
  obj("Canvas/zoom_container")->get_component<Container_Zoom>()->zoom_book_open();
  EXPECT_FALSE(Global::book_open);
  EXPECT_TRUE(shown(view(60)));
}

TEST_F(ContainersTest, FullScreenViewHidesTheBarsUntilClosed) {
  play();
  tap("Canvas/inventory/right_arw");
  tap("Canvas/Bg2/zoom5");
  EXPECT_TRUE(Global::zoom_fullscreen);
  EXPECT_FALSE(shown("Canvas/inventory"));
  EXPECT_FALSE(shown("Canvas/Menu"));
  EXPECT_FALSE(shown("Canvas/zoom_container/bg"));
  EXPECT_FALSE(shown("Canvas/zoom_container/zoom_close"));

  // Stopped time and disabled input are set up so that the close has to restore both. It is called
  // directly, as the usual close button is hidden in a full-screen view.
  h.world().set_time_scale(0);
  Global::mouse_enabled = false;
  obj(view(5))->get_component<Zoom_Fullscreen>()->fullscreen_close();
  EXPECT_FLOAT_EQ(h.world().time().time_scale, 1.0f);
  EXPECT_FALSE(Global::zoom_fullscreen);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_TRUE(shown("Canvas/inventory"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_FALSE(shown(view(5)));
  EXPECT_FALSE(shown("Canvas/zoom_container/bg"));

  // Closed while an item view is over it: the item view closes, the view stays.
  tap("Canvas/Bg2/zoom5");
  Global::inner_open = true;
  Global::current_inner_num = 1;
  // With the two flags above, these objects imitate an open item view: its own panel and the
  // backdrop behind it.
  obj("Canvas/zoom_container/inner1")->set_active(true);
  obj("Canvas/zoom_container/ibg")->set_active(true);
  obj(view(5))->get_component<Zoom_Fullscreen>()->fullscreen_close();
  EXPECT_FALSE(Global::inner_open);
  EXPECT_FALSE(shown("Canvas/zoom_container/inner1"));
  EXPECT_FALSE(shown("Canvas/zoom_container/ibg"));
  // The inventory bar comes back even though view 5 is still open, unlike when the view was first
  // opened.
  EXPECT_TRUE(shown("Canvas/inventory"));
  EXPECT_TRUE(Global::zoom);
  EXPECT_TRUE(shown(view(5)));
}

}  // namespace
}  // namespace er::test
