/*
 * Keeps the addresses of pointer variables and lists owned elsewhere, and edits them in place when
 * what they point at is destroyed. The destroy callbacks write through each registered address, so
 * forget must run before a watched variable or list itself goes away.
 */
#include "shell/manager/ref_watch.h"

#include <algorithm>

namespace er {
namespace {

template <class T>
void add_once(std::vector<T>& v, T slot) {
  if (std::find(v.begin(), v.end(), slot) == v.end()) v.push_back(slot);
}

}  // namespace

void RefWatch::watch(GameObject** slot) { add_once(objects_, slot); }
void RefWatch::watch(Component** slot) { add_once(components_, slot); }
void RefWatch::watch(std::vector<GameObject*>* list) { add_once(lists_, list); }

void RefWatch::forget(const void* slot) {
  std::erase_if(objects_, [&](GameObject** s) { return s == slot; });
  std::erase_if(components_, [&](Component** s) { return s == slot; });
  std::erase_if(lists_, [&](std::vector<GameObject*>* s) { return s == slot; });
}

void RefWatch::on_object_destroyed(GameObject& o) {
  for (GameObject** s : objects_)
    if (*s == &o) *s = nullptr;
  // Takes out each occurrence, so a list holding the object twice shrinks by two.
  for (auto* list : lists_) std::erase(*list, &o);
}

void RefWatch::on_component_destroyed(Component& c) {
  for (Component** s : components_)
    if (*s == &c) *s = nullptr;
}

}  // namespace er
