/*
 * Makes the shell's component types known to the component registry, and separately puts the
 * shell's class-wide values back to what they are at program start.
 */
#include "shell/register.h"

#include "platform/core/registry.h"
#include "shell/ads/admob_ads.h"
#include "shell/boot/scene_downloader.h"
#include "shell/language/boot_language.h"
#include "shell/language/language_controller.h"
#include "shell/levels/level_completed.h"
#include "shell/levels/level_progress.h"
#include "shell/levels/level_script.h"
#include "shell/manager/coin_collect_effect.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/weekly_reward.h"
#include "shell/menus/sound_mode_look.h"
#include "shell/menus/ui_controller.h"
#include "shell/pages/leaderboard_shower.h"
#include "shell/pages/profile_controller.h"
#include "shell/services/cloud_service.h"
#include "shell/services/cloud_service_manager.h"
#include "shell/share/social_share.h"

namespace er {

// A new shell component type needs its own line here to be registered with the others.
void register_shell_components() {
  auto& r = component_registry();
  r.add<GameManager>();
  r.add<CoinCollectEffect>();
  r.add<Weekly_Reward>();
  r.add<UI_Controller>();
  r.add<SoundModeLook>();
  r.add<CloudService_Manager>();
  r.add<CloudService>();
  r.add<LanguageController>();
  r.add<BootLanguage>();
  r.add<Profile_Controller>();
  r.add<Leaderboard_Shower>();
  r.add<Admob_Ads>();
  r.add<SocialShare>();
  r.add<Game_Property>();
  r.add<GameLevels_Manager>();
  r.add<Level_Script>();
  r.add<Level_Completed_Script>();
  r.add<Scene_Downloader>();
  r.add<Remote>();
}

// Static values outlive the objects that use them, so a fresh start within the same process has to
// reset them by hand. A class that gains such state must be added here.
void reset_shell_program_state() {
  GameManager::set_program_start_values();
  CloudService_Manager::set_program_start_values();
  LanguageController::set_program_start_values();
  Profile_Controller::set_program_start_values();
  Admob_Ads::set_program_start_values();
  GameLevels_Manager::set_program_start_values();
  Level_Script::set_program_start_values();
  reset_results_page();
  Scene_Downloader::set_program_start_values();
  // Cleared directly on the member, where the classes above do it through a method of their own.
  Remote::json_text.clear();
}

}  // namespace er
