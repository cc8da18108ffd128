#include "shell/levels/level_completed.h"

#include <cmath>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "shell/levels/level_script.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {

int Level_Completed_Script::counted_completion_ = 0;

void reset_results_page() { Level_Completed_Script::counted_completion_ = 0; }

void Level_Completed_Script::describe(Describe<Level_Completed_Script>& d) {
  d.field("Star1", &Level_Completed_Script::Star1)
      .field("Star2", &Level_Completed_Script::Star2)
      .field("Star3", &Level_Completed_Script::Star3)
      .field("Time_txt", &Level_Completed_Script::Time_txt)
      .field("Score_txt", &Level_Completed_Script::Score_txt)
      .field("Replay_btn", &Level_Completed_Script::Replay_btn)
      .field("NextGame_btn", &Level_Completed_Script::NextGame_btn)
      .field("Level_Script", &Level_Completed_Script::Level_Script)
      .op("Star1_enab", &Level_Completed_Script::Star1_enab)
      .op("Star2_enab", &Level_Completed_Script::Star2_enab)
      .op("Star3_enab", &Level_Completed_Script::Star3_enab)
      .op("Replay_game", &Level_Completed_Script::Replay_game)
      .op("Next_game", &Level_Completed_Script::Next_game);
}

int Level_Completed_Script::score_for(float seconds) {
  if (!std::isfinite(seconds) || seconds >= 10000) return 100;
  const int score = 10000 - static_cast<int>(std::trunc(std::max(seconds, 0.f)));
  return score < 1 ? 100 : score;
}

int Level_Completed_Script::stars_for(float seconds) {
  if (seconds < 900) return 3;
  if (seconds < 1800) return 2;
  return 1;
}

void Level_Completed_Script::on_enable() {
  const float t = Global::previous_gameTime;
  show(Star1, false);
  show(Star2, false);
  show(Star3, false);
  bridge::set_text(Time_txt, "Time : " +
                                GameManager::Time_Converter(std::isfinite(t) ? std::max(t, 0.f) : 0.f));
  bridge::set_text(Score_txt, "Score : " + std::to_string(score_for(t)));
  er::Level_Script* launcher = Level_Script;
  Games* game = launcher ? launcher->current_game_entry() : nullptr;
  // No Next to a level that is not out yet: it would open nothing.
  const int next = er::Level_Script::current_level_num + 1;
  const Game_Property* prop = er::GameLevels_Manager::current_Game_Property;
  show(NextGame_btn, game && next <= static_cast<int>(game->SubLevels.size()) && !(prop && prop->blocked(next)));
  const int stars = std::isfinite(t) ? stars_for(t) : 1;
  invoke("Star1_enab", 1);
  if (stars >= 2) invoke("Star2_enab", 2);
  if (stars >= 3) invoke("Star3_enab", 3);

  // A completion counts once, however often the page is shown.
  if (counted_completion_ == er::Level_Script::completion_count) return;
  counted_completion_ = er::Level_Script::completion_count;
  GameManager* gm = GameManager::of(game_object());
  if (auto& info = GameManager::Player_Info) {
    GameManager::fit_player_record(*info);
    info->Player_Status[6] = GameManager::add_saturated(info->Player_Status[6], stars);
  }
  GameManager::player_score = 100;
  if (!gm) return log_error("Level_Completed_Script: no app manager to save the results");
  gm->save_record_to_cloud();
  if (GameObject* cloud = gm->CloudService) shell::call_on(cloud, "Add_Player_Score", {}, "Level_Completed_Script");
}

void Level_Completed_Script::Replay_game() {
  GameObject* launcher_object = nullptr;
  if (Component* c = GameManager::Level_Script) launcher_object = &c->game_object();
  auto* launcher = launcher_object ? launcher_object->get_component<er::Level_Script>() : nullptr;
  if (!launcher) return log_error("Level_Completed_Script: no level launcher to replay with");
  launcher->Load_Game();
  show(&game_object(), false);
}

void Level_Completed_Script::Next_game() {
  er::Level_Script* launcher = Level_Script;
  if (!launcher) return log_error("Level_Completed_Script: no level launcher for the next level");
  ++er::Level_Script::current_level_num;
  launcher->level_open_fun(er::Level_Script::current_level_num, er::Level_Script::current_game);
  show(&game_object(), false);
}

}  // namespace er
