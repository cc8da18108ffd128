#pragma once
// The title page "Title" that every level opens on: a fresh start (Play),
// Resume over saved progress, the instructions page and the alert shown
// before a fresh start over saved progress. The page's buttons call the
// operations by name.
#include "platform/core/component.h"

namespace er {

class Global;

class Title : public Component {
  ER_COMPONENT(Title, Component)
 public:
  static Ref<er::Global> Global;
  // Once set (for the rest of the run), inst_fun shows the instructions
  // instead of the alert.
  static bool alert_display;

  static void describe(Describe<Title>& d);
  void start() override;
  void inst_fun();
  void alert_cancel_fun();
  void play_fun();
  void resume_fun();
  static void reset_program_state();

 private:
  // Hides the page and shows room `bg`, the inventory, the menu and the boxes; the timer starts.
  void enter_level(er::Global& hub, int bg);
};

}  // namespace er
