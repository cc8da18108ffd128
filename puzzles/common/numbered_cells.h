#pragma once
// A board's cells looked up once by number: cell n is the object named by
// name(n) under the board's root, 1 <= n <= count. Held by Ref, so a cell
// destroyed under the board reads as missing.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace er {

class GameObject;
class Property;

class NumberedCells {
 public:
  // Looks up cells 1..count under root; a missing one is logged as
  // "<me>no cell <name>" and stays empty. Every cell found gets a Property.
  // `before`, when given, runs for each number ahead of its lookup.
  void collect(GameObject& root, int count, const std::function<std::string(int)>& name, const std::string& me,
               const std::function<void(int)>& before = {});

  // Cell n, null outside 1..count or when it is missing.
  GameObject* at(int n) const;
  // Cell n's Property, null when the cell is missing.
  Property* prop(int n) const;
  // The number of cell `o`; 0 for null or no cell of these.
  int number_of(const GameObject* o) const;

 private:
  std::vector<Ref<GameObject>> cells_;  // index 1..count
};

}  // namespace er
