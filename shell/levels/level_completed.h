#pragma once
// The results page `Level_Completed_Script`: play time, score and one to
// three stars of the level just finished. Each completion is counted once
// (stars into the statistics, the record saved, "Player_Score" submitted);
// showing the page again only shows the results.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class Level_Script;

class Level_Completed_Script : public Component {
  ER_COMPONENT(Level_Completed_Script, Component)
 public:
  Ref<GameObject> Star1, Star2, Star3;
  Ref<GameObject> Time_txt, Score_txt;
  Ref<GameObject> Replay_btn, NextGame_btn;
  Ref<er::Level_Script> Level_Script;

  static void describe(Describe<Level_Completed_Script>& d);
  void on_enable() override;

  void Star1_enab() { show(Star1, true); }
  void Star2_enab() { show(Star2, true); }
  void Star3_enab() { show(Star3, true); }
  void Replay_game();
  void Next_game();

  // 10000 less the whole seconds; 100 below 1, for a time not finite or
  // of 10000 s or more.
  static int score_for(float seconds);
  // 3 below 900 s, 2 below 1800 s, else 1.
  static int stars_for(float seconds);

 private:
  // The buttons of Next's row (its siblings with a button, at its height),
  // the ones shown centred on the row with the spacing they were laid out with.
  void centre_buttons();

  static int counted_completion_;
  std::vector<std::pair<Ref<GameObject>, float>> row_;  // by their x as laid out
  float spacing_ = 0;
  friend void reset_results_page();
};

void reset_results_page();

}  // namespace er
