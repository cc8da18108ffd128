// The level menu (book page, paid area, home, settings, music and effects
// switches, walkthrough), the coin pop-up and opening web addresses.
#include <string_view>

#include "level/hub/app_link.h"
#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/http.h"

namespace er {
namespace {

const char* flag(bool b) { return b ? "True" : "False"; }

}  // namespace

// The paid step of "Book" and "Area_Show"; false when the press ends here
// (too few coins: the alert shows and nothing is saved).
bool Global::pay_menu_entry(GameObject& button) {
  const std::string& name = button.name();
  if (name == "Book") {
    if (current_zoom < 0 || current_zoom >= kBookCount) {
      log_error("left_menu_fun: view " + std::to_string(current_zoom) + " has no book flag (0 to " +
                std::to_string(kBookCount - 1) + "); nothing is paid");
      return true;
    }
    if (book_arr[current_zoom]) return true;
    if (Coin < Book_need_Coin) {
      low_coin_alert("Coin");
      return false;
    }
    book_arr[current_zoom] = true;
    Coin -= Book_need_Coin;
    show(button.find_child("coin_value"), false);
    if (Component* cz = zoom_container ? zoom_container->get_component("Container_Zoom") : nullptr)
      cz->call("zoom_book_open");
    Coin_update();
    SaveGame();
  } else if (name == "Area_Show" && !area_activated) {
    auto* price = button.get_component<Property>();
    if (!price || price->val < 0) {
      log_error(button.path() + ": the area price is its Property's val, 0 or more");
      return true;
    }
    if (Coin < price->val) {
      low_coin_alert("Coin");
      return false;
    }
    area_activated = true;
    Coin -= price->val;
    show(button.find_child("coin_value"), false);
    Coin_update();
  }
  return true;
}

void Global::switch_entry(GameObject& button, bool music) {
  if (button.child_count() < 2) {
    log_error(button.path() + ": a sound switch has the \"on\" and \"off\" icons as children 0 and 1");
    return;
  }
  GameObject* on_icon = button.child(0);
  GameObject* off_icon = button.child(1);
  int& val = music ? main_music_val : main_sfx_val;
  bool& allowed = music ? bg_music : vfx_sound;
  if (on_icon->active_self()) {
    val = 0;
    on_icon->set_active(false);
    off_icon->set_active(true);
    allowed = false;
    if (music) Stop_Sound("Bg_snd");
  } else if (off_icon->active_self()) {
    val = 1;
    off_icon->set_active(false);
    on_icon->set_active(true);
    allowed = true;
    if (music) {
      Stop_Sound("Bg_snd");
      Play_Sound("Bg_snd");
    }
  }
  send_host_message(music ? "music" : "sfx", std::to_string(val));
}

void Global::show_sound_switches() {
  for (const char* name : {"Music", "SFX"}) {
    GameObject* button = Menu_mc ? Menu_mc->find_child(name) : nullptr;
    if (!button || button->child_count() < 2) continue;
    const bool on = std::string_view(name) == "Music" ? bg_music : vfx_sound;
    button->child(0)->set_active(on);
    button->child(1)->set_active(!on);
  }
}

void Global::left_menu_fun(const std::string& click_mc) {
  if (!mouse_enabled) return;
  GameObject* button = level_object(click_mc, "left_menu_fun");
  if (!button) return;
  log_info(std::string("book") + flag(book_activated) + "video..." + std::to_string(gameTime) + "area.." +
           flag(area_activated));
  if (!pay_menu_entry(*button)) return;

  GameObject& root = game_object();
  const std::string& name = button->name();
  if (name == "Book") {
    if (Component* cz = zoom_container ? zoom_container->get_component("Container_Zoom") : nullptr)
      cz->call("zoom_book_open");
  } else if (name == "Home") {
    log_info("Home");
    send_host_message("Home", "Home");
  } else if (name == "Settings") {
    if (in_browser_build()) {
      send_host_message("Settings", "Settings");
    } else {
      show(zoom ? zoom_container.get() : root.find_child("Bg" + std::to_string(current_bg)), false);
      show(Menu_mc, false);
      show(root.find_child("inventory"), false);
      show(root.find_child("Settings"), true);
      if (GameManager) GameManager->goto_main_scene("home");
      else log_warning("Settings: no app to go back to");
    }
  } else if (name == "Music" || name == "SFX") {
    switch_entry(*button, name == "Music");
  } else if (name == "Video_Btn") {
    if (in_browser_build()) send_host_message("Walkthrough", walkthrough_link);
    else if (run_platform == RunPlatform::Browser) link_open(walkthrough_link);
    else log_info("Video_Btn: the walkthrough opens only in the browser");
  } else {
    log_info("function_empty");
  }
  SaveGame();
}

void Global::RV_ad_calling(const std::string&) {
  if (run_platform == RunPlatform::Android) {
    if (world().service<services::Device>().reachable()) Coin += 10;
  } else if (run_platform == RunPlatform::Browser) {
    Coin += 5;
    Complete_Page_ad_calling();  // the host page's rewarded video
  }
  Coin_update();
  RV_Popup_Close();
}

// What the coin pop-up covers: the view (or item view) or the room, the
// menu and the strip.
void Global::show_under_popup(bool on) {
  GameObject& root = game_object();
  show(zoom || inner_open ? zoom_container.get() : root.find_child("Bg" + std::to_string(current_bg)), on);
  show(Menu_mc, on);
  show(root.find_child("inventory"), on);
}

void Global::RV_Popup_Open() {
  if (!mouse_enabled) return;
  show_under_popup(false);
  show(game_object().find_child("RV_Popup"), true);
}

void Global::RV_Popup_Close() {
  show_under_popup(true);
  show(game_object().find_child("RV_Popup"), false);
  show(game_object().find_child("Settings"), false);
}

void Global::link_open(const std::string& link) {
  if (!services::is_http_url(link)) {
    log_error("link_open: only http and https addresses are opened, not \"" + link + "\"");
    return;
  }
  world().service<services::Device>().open_url(link);
}

void Global::ad_alert_hide() { show(game_object().find("inventory/ad_alert"), false); }

}  // namespace er
