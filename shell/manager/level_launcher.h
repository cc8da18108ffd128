#pragma once
// What the app manager asks of the level launcher (the levels page), which
// installs itself here while it exists.
namespace er {

class LevelLauncher {
 public:
  virtual ~LevelLauncher() = default;
  // Unloads the open level scene; the main canvas, camera and input come
  // back when the unload completes.
  virtual void Unload_Game() = 0;
  // Level-end bookkeeping, after the unload was started.
  virtual void level_completed() = 0;
  virtual int current_level_num() const = 0;
};

// The installed launcher, or nullptr.
LevelLauncher* level_launcher();
// Installs (or, with nullptr, removes) the launcher. Not owned.
void set_level_launcher(LevelLauncher* l);

}  // namespace er
