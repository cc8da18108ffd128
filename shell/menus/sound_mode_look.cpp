/*
 * Activates the child numbered like the current sound mode and remembers that mode, so the
 * per-frame check acts only on a change.
 */
#include "shell/menus/sound_mode_look.h"

#include <string>

#include "platform/core/game_object.h"
#include "shell/manager/game_manager.h"

namespace er {

int SoundModeLook::current() { return GameManager::sound_val; }

void SoundModeLook::show_mode() {
  shown_ = current();
  for (int mode = 1; mode <= 3; ++mode)
    if (GameObject* look = game_object().find_child("Mode" + std::to_string(mode))) look->set_active(mode == shown_);
}

}  // namespace er
