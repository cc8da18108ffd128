#pragma once
// The weekly login calendar of the reward pop-up: seven days from its start
// date on the device's clock, each open, claimed or missed, paying keys.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class Weekly_Reward : public Component {
  ER_COMPONENT(Weekly_Reward, Component)
 public:
  // Children "Day1" .. "Day7", each with "Claim", "Claimed" and "Missed".
  Ref<GameObject> Reward_Popup;
  // Keys by day number (index 0 belongs to no day).
  std::array<int, 8> reward_val_arr{0, 10, 20, 50, 100, 200, 300, 500};

  static void describe(Describe<Weekly_Reward>& d);
  void start() override;

  // A day's button; pays only while that day's "Claim" is shown.
  void get_reward(int day_num);

  // Days from the start date ("yyyy-MM-dd") to today, plus one; false when
  // the text is not such a date.
  static bool calendar_day(const std::string& start_date, int today_days, int& day);
  // Days since 1970-01-01 of a civil date.
  static int days_from_civil(int y, int m, int d);

 private:
  GameObject* day_child(int day, const char* name) const;
};

}  // namespace er
