#pragma once
// The menu page stack: full-screen menu pages opened over each other. The
// top page is the one shown; closing it shows the page below, and an empty
// stack goes back to the home page. Pages are shown and hidden by activating
// their objects, so each page's own set-up runs whenever it is shown.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class UI_Controller : public Component {
  ER_COMPONENT(UI_Controller, Component)
 public:
  Ref<GameObject> homePage;
  // Bottom first; a page may occur more than once. A destroyed page reads
  // null until the next operation drops it; pages() gives the live ones.
  std::vector<Ref<GameObject>> pageHistory;

  static void describe(Describe<UI_Controller>& d);
  void start() override;

  void ShowPage(GameObject* pageToShow);
  void CloseCurrentPage();
  // Closes the top page when `pageToCheck` is in the stack (whichever page
  // is on top); a page that is not in it (a pop-up) is only hidden.
  void Close_Page(GameObject* pageToCheck);
  void HomePage_show();
  void HideCurrentPage();
  std::vector<GameObject*> pages() const;

 private:
  void drop_destroyed_pages();
  // Named operations: the page by its path in the scene.
  void op_show_page(const std::string& path);
  void op_close_page(const std::string& path);
};

}  // namespace er
