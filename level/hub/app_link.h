#pragma once
// What a level needs of the app around it. The app shell implements this and
// installs it with set_app_link(); without one a level runs alone: it keeps
// its own coin count, makes no cloud saves and has no exit dialog.
#include <string>

namespace er {

class AppLink {
 public:
  virtual ~AppLink() = default;

  // The main scene's canvas exists (the app manager is loaded).
  virtual bool main_canvas_present() const = 0;
  // The player record has been built (the app manager ran its start-up).
  virtual bool has_player_record() const = 0;
  virtual int player_coin() const = 0;
  virtual void set_player_coin(int coins) = 0;
  // Refreshes the app's own coin labels.
  virtual void coin_cash_text_update() = 0;
  // Saves the player record to the cloud (fire and forget).
  virtual void save_player_record_to_cloud() = 0;

  // A level is being played (the back key leaves it).
  virtual bool playing_game_area() const = 0;
  // Leaves the level: "exit" from the back key, "home" from the settings entry.
  virtual void goto_main_scene(const std::string& how) = 0;
  // Shows the app's exit dialog.
  virtual void show_exit_dialog() = 0;

  // The level is complete; `play_time` is its unrounded play time in seconds
  // (also left in Global::previous_gameTime). The shell unloads the level.
  virtual void level_fininshed(float play_time) = 0;
  // Number of the level being played, for the level label.
  virtual int current_level_num() const = 0;
};

// The installed link, or nullptr when the level runs alone.
AppLink* app_link();
// Installs (or, with nullptr, removes) the link. Not owned.
void set_app_link(AppLink* link);

}  // namespace er
