/*
 * Turns the activation of an object into a delayed call of the hub's game_completed, timed by the
 * object's own animation. One class serves several registered names, which differ in whether a
 * missing animation is logged.
 */
#include "level/effects/end_triggers.h"

#include <memory>

#include "level/hub/global.h"
#include "level/rooms/room_look.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace er {

Ref<er::Global> BeEnterGameComplited::Global;

void BeEnterGameComplited::register_copies(ComponentRegistry& r) {
  struct Copy {
    const char* name;
    bool animation_optional;
  };
  // The factory captures the flag by value, because c no longer exists when the factory runs.
  for (Copy c : {Copy{"BeEnterGameComplited_G2_L2", false}, Copy{"BeEnterGameComplited_G5_L7", false},
                 Copy{"BeEnterGameComplited_G5_L9", true}})
    r.add(c.name, class_desc(), [opt = c.animation_optional] { return std::make_unique<BeEnterGameComplited>(opt); });
}

void BeEnterGameComplited::on_enable() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& o = game_object();
  float t = 0;
  if (has_animation(&o)) {
    play_animation(&o);
    t = animation_length(&o);
  } else if (!animation_optional_) {
    log_error(type_name() + " on " + o.path() + ": the closing animation is missing; the level ends without it");
  }
  // A 2 s animation gives a delay of 2.5 s; without one t stays 0 and the delay is 0.5 s.
  hub->invoke("game_completed", t + kAfterAnimation);
  er::Global::Stop_Sound("bg_Sound");
}

}  // namespace er
