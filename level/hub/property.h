#pragma once
// Per-piece data of puzzles and room objects; records where its piece
// stands when it starts, so boards can put the piece back.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;

class Property : public Component {
  ER_COMPONENT(Property, Component)
 public:
  int val = 0;
  int pro = 0;
  int pos = 0;
  int row = 0;
  int col = 0;
  int have_box = 0;
  Vec3 scale{};
  Vec3 position{};
  Vec3 rotation{};
  int sort_order = 0;
  std::string id;
  Ref<GameObject> clip_mc;
  float rot_val = 0;

  // The level hub, taken from the scene root when a piece starts.
  static Ref<er::Global> Global;

  static void describe(Describe<Property>& d);
  void start() override;
};

}  // namespace er
