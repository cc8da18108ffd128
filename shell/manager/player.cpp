// The player record, the server clock and the once-a-day bookkeeping.
#include <array>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/cloud_functions.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {


namespace {

// Counter index and threshold of each achievement, by achievement number.
struct AchievementRule {
  // Index into Player_Status; the highest used is 8, within the 10 entries that fit_player_record
  // ensures.
  int counter;
  int threshold;
};
// Entry 0 is a filler so that the achievement number is the index. Achievement 8, for example, is
// {6, 200}: it is met once Player_Status[6] reaches 200. Achievement 15 reads counter 0, which
// new_day_bookkeeping raises.
constexpr std::array<AchievementRule, GameManager::kAchievementCount + 1> kAchievementRules = {{
    {0, 0},  // no achievement 0
    {1, 10}, {1, 15}, {2, 20}, {3, 20}, {4, 1}, {5, 5}, {6, 100}, {6, 200},
    {6, 300}, {1, 50}, {1, 75}, {1, 95}, {7, 1}, {8, 5}, {0, 100},
}};

void pad(std::vector<std::int32_t>& v, std::size_t n) {
  if (v.size() < n) v.resize(n, 0);
}

// Answers are logged up to this many characters.
constexpr std::size_t kShownAnswer = 64;

std::string shown_answer(const std::string& a) {
  return a.size() <= kShownAnswer ? a : a.substr(0, kShownAnswer) + "...";
}

services::CivilTime local_server_time() {
  return services::Clock().to_local(GameManager::currentServerTime);
}

}  // namespace

void GameManager::fit_player_record(records::Player_Data& record) {
  pad(record.Weekly_Reward, 7);
  pad(record.Player_Status, 10);
  pad(record.Achivement_Completed, 20);
}

void GameManager::set_player_record(records::Player_Data record) {
  fit_player_record(record);
  Player_Info = std::move(record);
}

std::string GameManager::server_time_text() { return services::format_day_time(local_server_time()); }

// The day is the first ten characters of the "dd-MM-yyyy HH:mm:ss" text.
std::string GameManager::server_day_text() { return server_time_text().substr(0, 10); }

// ------------------------------------------------------------ server clock

Routine GameManager::UpdateTimeCoroutine() {
  // The pop-up covers the wait and closes on failure too, since the request is done either way.
  show(TimeLoaderPopup, true);
  auto request = GetServerIndiaTimeAsync();
  auto answered = [request] { return request.done(); };  // named: see routine.h
  co_await wait_until(answered);
  show(TimeLoaderPopup, false);
}

services::Task<services::Unit> GameManager::GetServerIndiaTimeAsync() {
  co_await services::owned_by(this);
  auto& functions = world().service<services::Online>().functions();
  services::Value args = services::Value::object();
  args["Key"] = std::string("IndiaTime");
  auto request = functions.call(std::string("Get_Server_Value"), std::move(args));
  const auto answer = co_await request;
  // Each failure path returns before the clock or the gate flag is touched, so the last good time
  // stays and a later call can still start the game.
  if (!answer.ok()) {
    log_error("Error calling cloud function: " + answer.error().message);
    co_return services::Unit{};
  }
  const std::string& text = answer.value();
  if (text.empty()) {
    log_error("Received empty response from the server.");
    co_return services::Unit{};
  }
  log_info("response..." + shown_answer(text));
  const auto civil = services::parse_day_time(text);
  // The answer is read as UTC. Text that does not parse and a date that cannot be converted both
  // end as an empty instant.
  const auto instant = civil ? services::from_utc(*civil) : std::nullopt;
  if (!instant) {
    log_error("Error calling cloud function: the answer \"" + shown_answer(text) +
              "\" is not a date and time of the form dd-MM-yyyy HH:mm:ss");
    co_return services::Unit{};
  }
  serverReferenceTime = *instant;
  currentServerTime = serverReferenceTime;
  log_info("Parsed Server UTC Time: " + server_time_text());
  // Only the first good answer schedules game_start, one second later; later answers just move the
  // clock.
  if (!server_time_initalized) {
    server_time_initalized = true;
    invoke("game_start", 1.0f);
  }
  co_return services::Unit{};
}

// ------------------------------------------------------ daily bookkeeping

void GameManager::new_day_bookkeeping() {
  records::Player_Data& p = *Player_Info;
  fit_player_record(p);
  // Four characters or fewer, an empty text included, count as no joining date.
  if (p.Joining_Date.size() <= 4) p.Joining_Date = server_time_text();
  const std::string today = server_day_text();
  if (p.Last_Login_Date != today) {
    p.Player_Status[0] = add_saturated(p.Player_Status[0], 1);
    daily_reward_available = true;
    show_popup(Daily_Reward_Popup);
  }
  // Must follow the comparison above, or no day would ever look new.
  p.Last_Login_Date = today;
}

// Marks each newly met achievement in the record, so it is announced once, and gathers them for a
// single pop-up. If Player_Status[1] goes from 8 to 16, achievements 1 and 2 are both met and both
// icons show.
void GameManager::Check_Achivement() {
  if (!Player_Info) return log_error("Check_Achivement: there is no player record");
  records::Player_Data& p = *Player_Info;
  fit_player_record(p);
  std::vector<int> met;
  for (int k = 1; k <= kAchievementCount; ++k) {
    const AchievementRule& rule = kAchievementRules[static_cast<std::size_t>(k)];
    const auto kk = static_cast<std::size_t>(k);
    if (p.Player_Status[static_cast<std::size_t>(rule.counter)] >= rule.threshold && p.Achivement_Completed[kk] == 0) {
      p.Achivement_Completed[kk] = 1;
      met.push_back(k);
    }
  }
  if (!met.empty()) {
    if (Achivement_Unlocked_Popup) {
      // Clears icons left from an earlier announcement before lighting the new ones.
      for (int k = 1; k <= kAchievementCount; ++k)
        show(Achivement_Unlocked_Popup->find("Icon/" + std::to_string(k)), false);
      for (int k : met) show(Achivement_Unlocked_Popup->find("Icon/" + std::to_string(k)), true);
    }
    show_popup(Achivement_Unlocked_Popup);
  }
  // Refreshes the marks of all completed achievements, not just the new ones, so those loaded with
  // the record show too. Marks are only switched on here.
  if (Achivement_Container)
    for (int i = 1; i <= kAchievementCount; ++i)
      if (p.Achivement_Completed[static_cast<std::size_t>(i)] == 1)
        show(Achivement_Container->find("Task" + std::to_string(i) + "/completed"), true);
  // Runs even when nothing new was met, so other changes to the record are sent as well.
  save_record_to_cloud();
}

void GameManager::show_popup(GameObject* popup) {
  if (!popup) return;
  GameObject* open = popup_open_;
  // A pop-up counts as closed once its own active flag is off, so whatever closes it need not
  // report here. Asking again for the open one just keeps it shown.
  if (open == popup || !open || !open->active_self()) {
    popup_open_ = popup;
    show(popup, true);
    return;
  }
  // A pop-up already waiting is not queued twice.
  for (GameObject* waiting : popups_waiting_)
    if (waiting == popup) return;
  popups_waiting_.emplace_back(popup);
}

// Opens at most one pop-up per call: with B and C waiting behind A, B opens after A closes and C
// stays queued until B closes in turn.
void GameManager::next_popup() {
  GameObject* open = popup_open_;
  if (open && open->active_self()) return;
  popup_open_ = nullptr;
  while (!popups_waiting_.empty() && !popup_open_) {
    GameObject* next = popups_waiting_.front();
    popups_waiting_.erase(popups_waiting_.begin());
    // Skips an entry whose reference is now null, so it cannot block those behind it.
    if (!next) continue;
    popup_open_ = next;
    show(next, true);
  }
}

void GameManager::save_record_to_cloud() { call_op(CloudService, "Save_Game_Cloud"); }

}  // namespace er
