/*
 * Keeps a stack of menu pages and activates or deactivates their objects to match it. Opening
 * hides the old top before pushing, closing pops and reveals the page below, and going home resets
 * the stack. Each operation first drops entries that destruction has turned null, so the top it
 * reads is a live page.
 */
#include "shell/menus/ui_controller.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/manager/scene_calls.h"

namespace er {


void UI_Controller::describe(Describe<UI_Controller>& d) {
  d.field("homePage", &UI_Controller::homePage)
      .op("ShowPage", &UI_Controller::op_show_page)
      .op("CloseCurrentPage", &UI_Controller::CloseCurrentPage)
      .op("Close_Page", &UI_Controller::op_close_page)
      .op("HomePage_show", &UI_Controller::HomePage_show)
      .op("HideCurrentPage", &UI_Controller::HideCurrentPage);
}

std::vector<GameObject*> UI_Controller::pages() const {
  std::vector<GameObject*> out;
  for (GameObject* p : pageHistory)
    if (p) out.push_back(p);
  return out;
}

void UI_Controller::drop_destroyed_pages() { std::erase(pageHistory, nullptr); }

void UI_Controller::start() { HomePage_show(); }

void UI_Controller::HomePage_show() {
  // Has to run before the clear, which loses the old top, and before the show, or a home page
  // already on top would end up hidden.
  HideCurrentPage();
  show(homePage, true);
  pageHistory.clear();
  if (homePage) pageHistory.push_back(homePage);
}

void UI_Controller::HideCurrentPage() {
  drop_destroyed_pages();
  if (!pageHistory.empty()) show(pageHistory.back(), false);
}

void UI_Controller::ShowPage(GameObject* pageToShow) {
  if (!pageToShow) return log_error("ShowPage: no page");
  log_info("Show..Page.." + pageToShow->name());
  drop_destroyed_pages();
  // Only the top is compared, so a page deeper in the stack can be pushed again, as in home, A,
  // home.
  if (!pageHistory.empty() && pageHistory.back() == pageToShow) return;
  HideCurrentPage();
  show(pageToShow, true);
  pageHistory.push_back(pageToShow);
}

void UI_Controller::CloseCurrentPage() {
  drop_destroyed_pages();
  if (!pageHistory.empty()) {
    GameObject* top = pageHistory.back();
    pageHistory.pop_back();
    show(top, false);
  }
  // Closing A over home reveals home. Closing home alone empties the stack, and HomePage_show puts
  // it straight back.
  if (pageHistory.empty()) HomePage_show();
  else show(pageHistory.back(), true);
}

void UI_Controller::Close_Page(GameObject* pageToCheck) {
  if (!pageToCheck) return log_error("Close_Page: no page");
  drop_destroyed_pages();
  if (std::find(pageHistory.begin(), pageHistory.end(), pageToCheck) == pageHistory.end()) {
    show(pageToCheck, false);
    return;
  }
  CloseCurrentPage();
}

void UI_Controller::op_show_page(const std::string& path) {
  if (GameObject* page = shell::object_arg(*this, path, "ShowPage")) ShowPage(page);
}

void UI_Controller::op_close_page(const std::string& path) {
  if (GameObject* page = shell::object_arg(*this, path, "Close_Page")) Close_Page(page);
}

}  // namespace er
