#pragma once
// The completion page: it shows the play time from the frame it opens in;
// when it starts it saves once more, hands that time to the app and resets
// the level's saved progress.
#include "platform/core/component.h"

namespace er {

class Global;

class AndroidComplete : public Component {
  ER_COMPONENT(AndroidComplete, Component)
 public:
  Ref<GameObject> ScoretimerText;  // label showing the final time
  static Ref<er::Global> Global;

  static void describe(Describe<AndroidComplete>& d);
  void on_enable() override;
  void start() override;

 private:
  float shown_time_ = -1;  // the play time shown since the page opened
};

}  // namespace er
