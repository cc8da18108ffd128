#pragma once
// What the hub's Custom_Script offers the hub: the particle effects it plays
// at an object when something is opened or collected.
namespace er {

class GameObject;

class LevelEffects {
 public:
  virtual ~LevelEffects() = default;
  virtual GameObject* open_effect() const = 0;
  virtual GameObject* collect_effect() const = 0;
};

}  // namespace er
