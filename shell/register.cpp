#include "shell/register.h"

#include "platform/core/registry.h"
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
}

void reset_shell_program_state() {
  GameManager::set_program_start_values();
  CloudService_Manager::set_program_start_values();
}

}  // namespace er
