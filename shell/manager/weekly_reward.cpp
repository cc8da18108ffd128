/*
 * Turns the start date and the seven day states in the player record into the buttons of the
 * reward pop-up, and pays keys for a claim. start works out today's day number, restarts an
 * absent, malformed or finished calendar, shows each day's state and saves. get_reward builds on
 * that: the "Claim" button start has shown is its permission to pay.
 */
#include "shell/manager/weekly_reward.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {


namespace {

constexpr int kDays = 7;

std::string iso_date(int y, int m, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// "MM/dd/yyyy" of a "yyyy-MM-dd" text.
std::string short_date(const std::string& iso) {
  // Needs a full ten-character date, since substr throws when its start lies past the end; start
  // passes only dates that were checked or just built.
  return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4);
}

bool parse_iso_date(const std::string& s, int& y, int& m, int& d) {
  // Length, dashes and digits are checked before stoi, which throws on text without a number and
  // would accept signs and leading spaces.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  y = std::stoi(s.substr(0, 4));
  m = std::stoi(s.substr(5, 2));
  d = std::stoi(s.substr(8, 2));
  return services::from_utc({y, m, d, 0, 0, 0, 0}).has_value();
}

}  // namespace

void Weekly_Reward::describe(Describe<Weekly_Reward>& d) {
  d.field("Reward_Popup", &Weekly_Reward::Reward_Popup)
      .field("reward_val_arr", &Weekly_Reward::reward_val_arr)
      .op("get_reward", &Weekly_Reward::get_reward);
}

int Weekly_Reward::days_from_civil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // An era is 400 years. Subtracting 399 makes the division round down for negative years: -1
  // lands in era -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 =
  // 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369 and doe 135080; 4 * 146097 + 135080 is 719468, so
  // the result is 0.
  return era * 146097 + doe - 719468;
}

bool Weekly_Reward::calendar_day(const std::string& start_date, int today_days, int& day) {
  int y = 0, m = 0, d = 0;
  if (!parse_iso_date(start_date, y, m, d)) return false;
  // The start date itself is day 1, and two days later is day 3. A start date after today gives 0
  // or less.
  day = today_days - days_from_civil(y, m, d) + 1;
  return true;
}

GameObject* Weekly_Reward::day_child(int day, const char* name) const {
  return Reward_Popup ? Reward_Popup->find("Day" + std::to_string(day) + "/" + name) : nullptr;
}

void Weekly_Reward::start() {
  GameManager* gm = GameManager::of(game_object());
  if (!gm || !GameManager::Player_Info) return log_error("Weekly_Reward: no app manager or player record");
  records::Player_Data& p = *GameManager::Player_Info;
  // The fill and the indexing below need at least seven entries in the record's Weekly_Reward, so
  // this has to come first.
  GameManager::fit_player_record(p);
  const services::CivilTime now = world().service<services::Device>().clock().local_now();
  const std::string today = iso_date(now.year, now.month, now.day);
  const int today_days = days_from_civil(now.year, now.month, now.day);
  // In the day states, 1 means not claimed and 0 claimed.
  auto restart = [&] {
    p.Reward_Start_Date = today;
    std::fill(p.Weekly_Reward.begin(), p.Weekly_Reward.begin() + kDays, 1);
  };

  int day = 0;
  if (!p.Reward_Start_Date.empty() && !calendar_day(p.Reward_Start_Date, today_days, day)) {
    log_error("Weekly_Reward: the start date \"" + p.Reward_Start_Date.substr(0, 32) +
              "\" is not a yyyy-MM-dd date; the calendar starts today");
    p.Reward_Start_Date.clear();
  }
  if (p.Reward_Start_Date.empty()) restart();
  // Computed again because restart may just have set the date, in which case day becomes 1.
  calendar_day(p.Reward_Start_Date, today_days, day);
  log_info("Number of days between " + short_date(p.Reward_Start_Date) + " and " + short_date(today) + ": " +
           std::to_string(day));
  // Day 8 or later starts a new week from today, with the old claims wiped.
  if (day > kDays) {
    restart();
    day = 1;
  }
  // On day 3 with nothing claimed, days 1 and 2 show "Missed", day 3 shows "Claim", and days 4 to
  // 7 have "Claim" hidden.
  for (int i = 1; i <= kDays; ++i) {
    const int v = p.Weekly_Reward[static_cast<std::size_t>(i - 1)];
    if (v == 0) {
      show(day_child(i, "Claimed"), true);
    } else if (v == 1 && i == day) {
      GameManager::daily_reward_available = true;
      show(day_child(i, "Claim"), true);
    } else if (v == 1 && i < day) {
      show(day_child(i, "Missed"), true);
    } else if (v == 1) {
      show(day_child(i, "Claim"), false);
    }
  }
  if (GameManager::daily_reward_available) {
    show(gm->Canvas ? gm->Canvas->find("Home/Daily_Reward_btn") : nullptr, true);
    gm->show_popup(Reward_Popup);
  }
  gm->save_record_to_cloud();
}

void Weekly_Reward::get_reward(int day_num) {
  if (day_num < 1 || day_num > kDays) return log_error("get_reward: day " + std::to_string(day_num) + " is not 1 to 7");
  GameObject* claim = day_child(day_num, "Claim");
  // Guards against a second payment: a successful claim hides this button below.
  if (!shell::shown(claim)) return;
  GameManager* gm = GameManager::of(game_object());
  if (!gm || !GameManager::Player_Info) return log_error("get_reward: no app manager or player record");
  records::Player_Data& p = *GameManager::Player_Info;
  GameManager::fit_player_record(p);
  p.Weekly_Reward[static_cast<std::size_t>(day_num - 1)] = 0;
  show(claim, false);
  show(day_child(day_num, "Claimed"), true);
  log_info("Reward Claimed");
  show(gm->Canvas ? gm->Canvas->find("Home/Daily_Reward_btn") : nullptr, false);
  GameManager::daily_reward_available = false;
  // The reward table is indexed by day number but the record from 0, so day 3 pays
  // reward_val_arr[3], 50 by default, and clears entry 2.
  p.Player_Key = GameManager::add_saturated(p.Player_Key, reward_val_arr[static_cast<std::size_t>(day_num)]);
  // The profile page refreshes its labels and saves the record; without one
  // the record is saved here.
  if (gm->Profile_Controller) shell::call_on(gm->Profile_Controller, "update_all_profile_data", {}, "get_reward");
  else gm->save_record_to_cloud();
  show(Reward_Popup, false);
}

}  // namespace er
