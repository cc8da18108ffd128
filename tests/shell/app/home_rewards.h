#pragma once
// What the home page offers at the start of a new day, claimed by taps: the
// daily reward pop-up's key and coin buttons, the weekly calendar's day and
// an achievement pop-up, each closed after.
#include <string>

namespace er::test {

// The pop-ups come one at a time, each when the one before has closed.
template <class Shown, class Tap>
void claim_the_days_rewards(Shown shown, Tap tap) {
  for (int popups = 0; popups < 3; ++popups) {
    if (shown("Canvas/DailyReward")) {
      tap("Canvas/DailyReward/Key_btn");
      tap("Canvas/DailyReward/Coin_btn");
      tap("Canvas/DailyReward/Close");
    }
    for (int day = 1; day <= 7 && shown("Canvas/Weekly"); ++day)
      if (shown("Canvas/Weekly/Day" + std::to_string(day) + "/Claim"))
        tap("Canvas/Weekly/Day" + std::to_string(day) + "/Claim");
    if (shown("Canvas/Weekly")) tap("Canvas/Weekly/Close");
    if (shown("Canvas/Achievement")) tap("Canvas/Achievement/Close");
  }
}

}  // namespace er::test
