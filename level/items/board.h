#pragma once
// Use-on-target boards `board<n>` (`HitScript`): a whole-board target takes
// one item; a slot board has places "panel/<id>" for consecutive ids and is
// complete when every id's Global::hit_arr flag is set. A board sets itself
// up from the flags when it starts, shows its completed look ("panel" hidden,
// "object" shown, hide_arr / show_arr applied) and may solve the open view
// or end the level. Which item fills which place is the item's side
// (inventory_item.h).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/motion/tween.h"

namespace er {

class Global;

// How a filled place enters.
enum class MyEnum { None, Top, Bottom, Left, Right };
inline constexpr const char* kMyEnumNames[] = {"None", "Top", "Bottom", "Left", "Right"};
template <>
struct FieldCodec<MyEnum> : NamedEnumCodec<MyEnum, kMyEnumNames> {
  static constexpr const char* type_name = "MyEnum (None|Top|Bottom|Left|Right)";
};

class HitScript : public Component {
  ER_COMPONENT(HitScript, Component)
 public:
  static constexpr std::size_t kPrefix = 5;  // "board"

  std::vector<int> hit_arr;  // accepted item ids
  int Hit_Type = 1;          // slot boards: 1 the place dropped on, 2 the place named by the item
  int Board_val = 0;         // 0: from the name
  int Saw_Another_Hint = 0;  // clue marked seen on acceptance (whole board) or completion (slots)
  bool Panel_Active = false;
  float Animation_Time = 0;  // 0: the panel animation's length
  bool zoom_solve = false;
  float char_scale = 0;      // not 0: completion ends the level
  std::vector<Ref<GameObject>> hide_arr, show_arr;
  MyEnum Hit_move_type = MyEnum::None;
  std::string hit_sound_name;
  std::string spcl_open_snd;  // clip name
  float volume = 1;
  float sound_delay_time = 0;
  std::string alert_message;
  std::string board_hint_end;
  std::string parent_mc;

  static Ref<er::Global> Global;
  static float hit_move_disX, hit_move_disY;

  static void describe(Describe<HitScript>& d);
  void start() override;
  void on_pointer_down(const PointerEvent& e) override;

  // The completed look.
  void hide_show();
  void hide_show_fun(float anim_time);
  void object_mc_visible_fun(float time_cnt);
  // "object" shown, input back, and the open view solved when zoom_solve.
  void call_fun();
  void zoom_open_fun();
  // The entry animation of a filled place.
  void hit_obj_anim(GameObject* hit_obj, MyEnum move_type);

  // Marks Saw_Another_Hint seen (when it is a clue number).
  void mark_hint_seen() const;

 private:
  void set_up_whole(er::Global& hub, int id);
  void set_up_slots(er::Global& hub, int board);
  void show_complete();

  Sequence scale_Sequence;
};

// A board's place "panel/<id>".
GameObject* board_place(const GameObject& board, int id);
// An object's sprite drawn or not.
void set_sprite_shown(GameObject* o, bool on);

}  // namespace er
