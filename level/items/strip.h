#pragma once
// The inventory strip `box_add`: one box per entry of Global::inv_arr under
// the hub's `Boxes` (child i is the box of inv_arr[i]), the newest on top at
// local y 0 and each older one a step lower. It animates an addition at the
// top (after a collection) and a removal from anywhere.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;
class SpriteRenderer;

class box_add : public Component {
  ER_COMPONENT(box_add, Component)
 public:
  static constexpr float kStep = 0.95f;  // box spacing in the local units of Boxes
  static Ref<er::Global> Global;
  static float init_box_pos;  // local y of Boxes when the strip starts (unscrolled)

  static void describe(Describe<box_add>& d);
  void start() override;
  // Builds the strip once the hub is ready; each frame, draws only the boxes in its window.
  void update() override;

  // Makes room at the top and shows the next entry without a box (after a collection).
  void add_btn1();
  void add_btn();
  void add_fun();
  // Gives input back after an addition. With an item number it does so only
  // when that item's collection is the last one in flight.
  void clk_enab_fun(const std::string& item = {});
  // Takes the box at that child index of Boxes (text) out and closes the gap.
  void i_remove(const std::string& index);
  void i_remove(GameObject* remove_box);

  // The strip on the hub's `box_add`, or nullptr.
  static box_add* of_hub(const er::Global& hub);
  static void reset_program_state();

 private:
  void build();
  // A copy of the template under Boxes at local y, showing `item`.
  GameObject* make_box(int item, float y);
  // The sprites under each box, gathered again when a component joins or
  // goes or an object moves (the engine's clocks), else kept between frames.
  std::vector<std::pair<GameObject*, std::vector<SpriteRenderer*>>> box_sprites_;
  std::uint64_t sprites_roster_ = 0, sprites_siblings_ = 0;
  void gather_box_sprites(GameObject& boxes);
  // Every box towards its place, with `adds_due_` free places at the top.
  void layout(float seconds);

  bool built_ = false;
  int adds_due_ = 0;  // add_fun calls made and not yet run
};

// Gives an item picture its trigger collider (0.5 x 0.5 in the parent's units) when it has none.
void give_item_collider(GameObject& picture);

// Whether a box of the strip lies outside the strip's window (between the
// canvas's "inventory/i_btn/bot_limit" and "up_limit"): such a box takes no
// press and is not drawn. A strip without those markers has no window.
bool outside_strip_window(er::Global& hub, const GameObject& box);
// The same window looked up once, for all the boxes of one frame.
struct StripWindow {
  bool known = false;  // false: the strip has no window
  float left = 0, bottom = 0, top = 0;
  bool outside(const GameObject& box) const;
};
StripWindow strip_window(er::Global& hub);

}  // namespace er
