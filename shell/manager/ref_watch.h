#pragma once
// References kept outside scene fields (class-wide statics, lists built at
// run time) that must not outlive what they point at: a watched slot reads
// null once its object or component is destroyed, and a watched list drops
// the object.
#include <vector>

#include "platform/core/world.h"

namespace er {

class RefWatch : public Service {
 public:
  explicit RefWatch(World&) {}

  // Adding a slot twice watches it once.
  void watch(GameObject** slot);
  void watch(Component** slot);
  void watch(std::vector<GameObject*>* list);
  // Stops watching (the owner of the slot goes away).
  void forget(const void* slot);

  void on_object_destroyed(GameObject& o) override;
  void on_component_destroyed(Component& c) override;

 private:
  std::vector<GameObject**> objects_;
  std::vector<Component**> components_;
  std::vector<std::vector<GameObject*>*> lists_;
};

}  // namespace er
