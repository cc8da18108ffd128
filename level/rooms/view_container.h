#pragma once
// The view container `zoom_container`: its `Container_Zoom` holds the
// item-view table (which item opens which item view inner<k>, and the clues
// it reveals) and the views' walkthrough book pages with their conditions.
// `Zoom_Fullscreen` sits on a view that covers the whole screen.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;

class Container_Zoom : public Component {
  ER_COMPONENT(Container_Zoom, Component)
 public:
  static constexpr int kInnerViews = 25;

  // Item view k: "item,clue,clue..."; the item's box opens inner<k>.
  std::string inner1, inner2, inner3, inner4, inner5, inner6, inner7, inner8, inner9, inner10, inner11, inner12,
      inner13, inner14, inner15, inner16, inner17, inner18, inner19, inner20, inner21, inner22, inner23, inner24,
      inner25;
  std::vector<std::string> Zoom_Book;  // entry k: condition under which view k offers its book page
  Ref<GameObject> Book_Btn;      // the book button (with a button component)
  Ref<GameObject> Zoom_Book_mc;  // holds the pages book<k> and the control "Book_close"
  static Ref<er::Global> Global;

  static void describe(Describe<Container_Zoom>& d);

  // Fills Global::inner_arr from inner1..inner25.
  void Init();
  // Keeps the book button in step with the open view.
  void zoom_book_checker();
  void zoom_book_open();
  void zoom_book_close();

  // Runs the book check of the hub's view container.
  static void check_book(er::Global& hub);
  // Item view k's table entry (1..25), or nullptr.
  const std::string* inner(int k) const;

 private:
  // book<current view> when it exists with at least one child.
  GameObject* book_page() const;
  // The object that a book page covers: the open item view, else the open view.
  GameObject* covered_view(er::Global& hub) const;
};

class Zoom_Fullscreen : public Component {
  ER_COMPONENT(Zoom_Fullscreen, Component)
 public:
  static Ref<er::Global> Global;

  static void describe(Describe<Zoom_Fullscreen>& d);
  void on_enable() override;
  void fullscreen_close();
};

}  // namespace er
