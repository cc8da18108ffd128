#pragma once
// The leaderboard page: the top entries of one leaderboard, read from the
// leaderboard service, as rows "Rank<n>" (position, player id, name or
// "You", score) of alternating background, made from the template row
// "Rank0" when the list has too few. It refreshes when it starts, optionally
// whenever it becomes active, and on its refresh button.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/services/leaderboards.h"

namespace er {

class Leaderboard_Shower : public Component {
  ER_COMPONENT(Leaderboard_Shower, Component)
 public:
  static constexpr int kDefaultLimit = 25;
  static constexpr int kDefaultBoxHeight = 100;
  static constexpr float kListBaseHeight = 200;

  std::string Leaderboard_ID;
  int Max_Limit = kDefaultLimit;
  int Leaderboard_Box_Height = kDefaultBoxHeight;
  bool Auto_Refresh = false;
  Ref<GameObject> Leaderboard_Container;
  Ref<GameObject> Leaderboard_Loader;

  static void describe(Describe<Leaderboard_Shower>& d);
  void awake() override;
  void on_enable() override;
  void start() override;

  void refresh_btn_fun();
  void refresh_fun();
  void Update_Leaderboard();
  bool anim_end_set() const { return anim_end; }

  // A score as the list shows it: whole numbers without a fraction.
  static std::string score_text(double score);

 private:
  void fill(const services::ScorePage& page);
  void set_list_height(float h);
  bool anim_end = true;
};

}  // namespace er
