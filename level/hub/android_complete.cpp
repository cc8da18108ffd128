#include "level/hub/android_complete.h"

#include "level/hub/app_link.h"
#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {

Ref<er::Global> AndroidComplete::Global;

void AndroidComplete::describe(Describe<AndroidComplete>& d) {
  d.field("ScoretimerText", &AndroidComplete::ScoretimerText);
}

// The page is drawn in the frame it opens in, before it starts: the time is
// filled in now and is the one handed on.
void AndroidComplete::on_enable() {
  er::Global* hub = er::Global::of(game_object());
  if (!hub) return;
  bridge::set_text(ScoretimerText, bridge::text_of(hub->timerText));
  shown_time_ = er::Global::gameTime;
}

void AndroidComplete::start() {
  Global = er::Global::of(game_object());
  er::Global* hub = Global;
  if (!hub) {
    log_error("AndroidComplete on " + game_object().path() + ": no level hub");
    return;
  }
  er::Global::level_end_begun = true;
  er::Global::resume = false;
  hub->SaveGame();
  hub->flush_saves();
  log_info("<color=magenta>Final...Percentage..value...." + std::to_string(er::Global::progress_count) + "</color>");
  // The play time is taken before anything below can reset it.
  if (shown_time_ < 0) {
    bridge::set_text(ScoretimerText, bridge::text_of(hub->timerText));
    shown_time_ = er::Global::gameTime;
  }
  er::Global::previous_gameTime = shown_time_;
  if (er::Global::run_platform == er::Global::RunPlatform::Browser) {
    if (hub->package_build) hub->game_end();
    else hub->Complete_Page_ad_calling();
  }
  if (AppLink* app = app_link()) app->level_fininshed(er::Global::previous_gameTime);
  er::Global::level_end_recorded = true;
  hub->ResetData();
}

}  // namespace er
