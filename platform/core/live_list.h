#pragma once
// The live components of one kind (enabled, on objects active in the
// hierarchy), kept by the kind's own on_enable and on_disable, so that a
// frame finds them without walking the object tree. Listed in tree order
// (depth first, scenes in load order, components in their object's order)
// as of the last change of the list.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace er {

// Where an object sits in the tree: its scene's place in the load order,
// then its sibling index at every level from the top. Comparing two of
// these orders objects depth first.
std::vector<std::size_t> tree_position(const GameObject& o);

template <class T>
class LiveList : public Service {
 public:
  explicit LiveList(World&) {}

  void add(T* c) {
    items_.push_back(c);
    sorted_ = false;
  }
  void remove(T* c) { std::erase(items_, c); }

  const std::vector<T*>& items() {
    if (!sorted_) sort();
    return items_;
  }

  // The list of `world`, or nothing when no component of the kind went live there.
  static const std::vector<T*>& of(World& world) {
    static const std::vector<T*> none;
    auto* l = world.find_service<LiveList<T>>();
    return l ? l->items() : none;
  }

 private:
  void sort() {
    sorted_ = true;
    if (items_.size() < 2) return;
    using Key = std::pair<std::pair<std::vector<std::size_t>, std::size_t>, T*>;
    std::vector<Key> keys;
    keys.reserve(items_.size());
    for (T* c : items_) {
      const GameObject& o = c->game_object();
      std::size_t slot = 0;
      while (slot < o.components().size() && o.components()[slot].get() != c) ++slot;
      keys.push_back({{tree_position(o), slot}, c});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keys.size(); ++i) items_[i] = keys[i].second;
  }

  std::vector<T*> items_;
  bool sorted_ = true;
};

}  // namespace er
