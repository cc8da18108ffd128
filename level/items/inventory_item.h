#pragma once
// Item pictures in the strip's boxes (`Inventory_Script`, one per picture,
// named by its item number) and the use of an item on a target. A press shows
// the item's name, or opens the item's close-up view; otherwise the picture is
// dragged and, released over a target tagged "Finish", tried against it. A
// tap on a target set up by a board (`Inv_Hit_Controller`) offers it the
// last pressed item. Targets: whole boards, slots "panel/<id>" of slot
// boards, and the two key targets "key_hit1" and "key_hit2".
//
// Nothing is used while Global::mouse_enabled is off: a picture held when
// input goes off goes back to its box.
#include <string>

#include "platform/core/component.h"
#include "platform/core/kept_component.h"
#include "platform/core/math.h"

namespace er {

class Global;
class HitScript;
class BoxCollider2D;

class Inventory_Script : public Component {
  ER_COMPONENT(Inventory_Script, Component)
 public:
  static constexpr int kKeyItem = 6;
  static constexpr int kKeyFlag1 = 6;   // "key_hit1"
  static constexpr int kKeyFlag2 = 50;  // "key_hit2"

  int drag_val = 0;
  bool dragging = false;  // held since a press, until its release or input going off
  Vec3 offset{};
  bool hitted = false;
  Ref<GameObject> hit_node;  // the target under the held picture, or the tapped one
  bool hit = false;
  bool hit_complete = false;
  bool game_end = false;
  bool repeat_hit = false;

  static Ref<er::Global> Global;

  static void describe(Describe<Inventory_Script>& d);
  void start() override;
  void update() override;
  void on_destroy() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;

  // A tap on a target offers it this item.
  void check_hit_function(GameObject* click_hit_node);
  // Back into the box.
  void repeat_inv_fun();
  // Restarts the item-name banner's animation.
  void Obj_Name_Show();

 private:
  er::Global* hub();
  GameObject* name_banner();
  // The banner with this item's name.
  void show_name();
  void open_item_view(er::Global& hub, int k);
  // The release: the lamp step, then the use of the item on `hit_node`.
  void resolve();
  void use_on_board(er::Global& hub, GameObject& board, HitScript& hs);
  void use_on_slot(er::Global& hub, GameObject& place, GameObject& board, HitScript& hs);
  void use_on_key(er::Global& hub, GameObject& target);
  // The panel's opening animation; false when the panel has none.
  bool open_animated(GameObject& board, HitScript& hs);
  void lamp_release(er::Global& hub);
  void collider_gate();

  // What the last resolution touched.
  Ref<GameObject> board_;
  Ref<HitScript> hit_script_;
  bool panel_animated_ = false;
  KeptComponent<BoxCollider2D> collider_;  // this object's
};

// On targets set up by a board: a tap offers the target to the last pressed item.
class Inv_Hit_Controller : public Component {
  ER_COMPONENT(Inv_Hit_Controller, Component)
 public:
  void on_pointer_up(const PointerEvent& e) override;
};

}  // namespace er
