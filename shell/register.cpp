#include "shell/register.h"

#include "platform/core/registry.h"
#include "shell/boot/scene_downloader.h"
#include "shell/levels/level_completed.h"
#include "shell/levels/level_progress.h"
#include "shell/levels/level_script.h"
#include "shell/manager/coin_collect_effect.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/weekly_reward.h"
#include "shell/menus/ui_controller.h"
#include "shell/services/cloud_service_manager.h"

namespace er {

void register_shell_components() {
  auto& r = component_registry();
  r.add<GameManager>();
  r.add<CoinCollectEffect>();
  r.add<Weekly_Reward>();
  r.add<UI_Controller>();
  r.add<CloudService_Manager>();
  r.add<Game_Property>();
  r.add<GameLevels_Manager>();
  r.add<Level_Script>();
  r.add<Level_Completed_Script>();
  r.add<Scene_Downloader>();
  r.add<Remote>();
}

void reset_shell_program_state() {
  GameManager::set_program_start_values();
  CloudService_Manager::set_program_start_values();
  GameLevels_Manager::set_program_start_values();
  Level_Script::set_program_start_values();
  reset_results_page();
  Scene_Downloader::set_program_start_values();
  Remote::json_text.clear();
}

}  // namespace er
