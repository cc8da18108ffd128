#pragma once
// Lenses. `inv_mask` and its per-level copies sit on an inventory item's
// picture: held left of its box, the lens shows a hidden picture (`show_mc`)
// and, over the right room, marks a clue seen. `Telescopt` copies are lens
// objects inside a view, dragged within a fixed rectangle.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;
class Inventory_Script;

// The rule of one lens copy; x is the picture's local x in its box.
struct LensRule {
  std::string name;
  float shown_below = 0;      // shown while x < this
  int item = 0;               // not 0: only while this item is held
  int not_in_view = 0;        // not 0: never while this view is the current one
  float clue_below = 0;       // not 0: the clue also needs x < this
  std::vector<std::pair<int, int>> room_clues;  // (room, clue); room 0: any room
  bool save = true;           // false: set every frame while shown, saved with the next save
  enum class Swap { None, DragMc, HideMc } swap = Swap::None;  // what hides while the lens shows
  std::string room_object;    // shown while the lens shows in `object_room` ("Bg3/green")
  int object_room = 0;
};

class inv_mask : public Component {
  ER_COMPONENT(inv_mask, Component)
 public:
  Ref<GameObject> show_mc;
  Ref<GameObject> hide_mc;
  Ref<er::Inventory_Script> Inventory_Script;
  static Ref<er::Global> Global;

  inv_mask() = default;
  explicit inv_mask(const LensRule& rule) : rule_(&rule) {}

  static void describe(Describe<inv_mask>& d);
  void start() override;
  void update() override;

  // The registered copies and their rules.
  static const std::vector<LensRule>& rules();

 private:
  bool shown(float x) const;
  void mark_clue(er::Global& hub, float x);
  const LensRule* rule_ = nullptr;
};

class Telescopt : public Component {
  ER_COMPONENT(Telescopt, Component)
 public:
  static constexpr float kHalfWidth = 6;
  static constexpr float kHalfHeight = 3;

  bool dragging = false;

  static void describe(Describe<Telescopt>& d);
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;

 private:
  Vec3 offset{};
};

}  // namespace er
