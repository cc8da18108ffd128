/*
 * Fills the results page each time it is enabled: time, score and stars come from the play time
 * left in Global, and whether Next shows comes from the game's record. Level_Script's
 * completion_count is compared with counted_completion_, so the part that changes the player's
 * record runs once per finished level. Replay and Next hand over to the level launcher and then
 * hide the page. The button row is laid out after Next's visibility is known, because only shown
 * buttons take a place.
 */
#include "shell/levels/level_completed.h"

#include <algorithm>
#include <cmath>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "shell/levels/level_script.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {

int Level_Completed_Script::counted_completion_ = 0;

// Goes back to 0 together with Level_Script::completion_count, which also starts at 0; a stale
// higher value could equal a new count and leave that completion uncounted.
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
  // Tested before the cast, since turning NaN, infinity or a huge float into an int is undefined.
  // 75.9 s gives 10000 - 75 = 9925, 9999.5 s gives 1, and a negative time counts as 0 s and gives
  // 10000.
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
  centre_buttons();
  // stars_for would give 3 for minus infinity, so a time that is not finite gets its one star
  // here.
  const int stars = std::isfinite(t) ? stars_for(t) : 1;
  // describe registers these three names as ops; renaming one there breaks the call.
  invoke("Star1_enab", 1);
  if (stars >= 2) invoke("Star2_enab", 2);
  if (stars >= 3) invoke("Star3_enab", 3);

  // A completion counts once, however often the page is shown.
  if (counted_completion_ == er::Level_Script::completion_count) return;
  // Marked before the saving below, so a missing app manager is not retried when the page opens
  // again.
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

void Level_Completed_Script::centre_buttons() {
  GameObject* next = NextGame_btn;
  GameObject* row = next ? next->parent() : nullptr;
  auto* rt = next ? next->get_component<RectTransform>() : nullptr;
  if (!row || !rt) return;
  // Positions are recorded on the first call only: later calls move the buttons, so reading them
  // again would lose the designed spacing.
  if (row_.empty()) {
    const float y = rt->anchored_position().y;
    for (std::size_t i = 0; i < row->child_count(); ++i) {
      GameObject* b = row->child(i);
      auto* brt = b->get_component<RectTransform>();
      if (b->get_component<Button>() && brt && brt->anchored_position().y == y)
        row_.emplace_back(b, brt->anchored_position().x);
    }
    std::sort(row_.begin(), row_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (row_.size() > 1) spacing_ = (row_.back().second - row_.front().second) / static_cast<float>(row_.size() - 1);
  }
  std::vector<RectTransform*> shown;
  for (const auto& [b, x] : row_)
    if (b && b->active_self())
      if (auto* brt = b->get_component<RectTransform>()) shown.push_back(brt);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // With a spacing of 200, three shown buttons go to -200, 0 and 200, two to -100 and 100, and
    // one to 0.
    const float x = (static_cast<float>(i) - static_cast<float>(shown.size() - 1) * 0.5f) * spacing_;
    shown[i]->set_anchored_position({x, shown[i]->anchored_position().y});
  }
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
  // level_open_fun takes the new number and checks it against the record; on_enable hides Next
  // when there is no such level.
  ++er::Level_Script::current_level_num;
  launcher->level_open_fun(er::Level_Script::current_level_num, er::Level_Script::current_game);
  show(&game_object(), false);
}

}  // namespace er
