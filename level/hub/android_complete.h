#pragma once
// The completion page: when it starts it saves once more, hands the play
// time to the app and resets the level's saved progress.
#include "platform/core/component.h"

namespace er {

class Global;

class AndroidComplete : public Component {
  ER_COMPONENT(AndroidComplete, Component)
 public:
  Ref<GameObject> ScoretimerText;  // label showing the final time
  static Ref<er::Global> Global;

  static void describe(Describe<AndroidComplete>& d);
  void start() override;
};

}  // namespace er
