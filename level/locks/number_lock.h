#pragma once
// `NumberLock`: the general code lock on a close-up view. Its pieces are the
// view's children b1..bN; by its settings they are buttons pressed in order,
// buttons pressed a number of times, dials or digit wheels. The code text it
// builds from them ("90,0,270,") opens it when it equals `answer`; two fixed
// rules (the sums of view 101, the magic grid) open it too. It meets the
// level through the puzzle contract itself: skip button, clue gate, success
// hand-over to the room, reset on close, state kept while only covered.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;
class Property;

class NumberLock : public Component {
  ER_COMPONENT(NumberLock, Component)
 public:
  static constexpr int kMaxPieces = 96;
  static constexpr float kCheckDelay = 0.2f;
  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kLoaderSeconds = 0.5f;

  // Set in the scene.
  std::string answer;
  bool order_click = false;
  bool click_count = false;
  int rot_angle = 0;        // dial mode when not 0: degrees per press
  int suduku_row_num = 0;   // grid rule when not 0: the grid's side (1 to 9)
  bool loader = false;      // order mode: "bg/loader" fills with right presses
  bool order_click_blink_effect = false;
  bool click_eff = true;
  bool move_effect = false; // digit wheels: digits roll in
  bool Skip = true;
  std::string need_conditions;
  int saw_another_hint = 0;
  std::string iobj_remove;
  std::string iobj_conditions;

  // Run-time state.
  std::array<int, kMaxPieces + 1> val_arr{};  // by piece number; slot 0 unused
  std::vector<std::string> val_get_arr;       // order mode: the pieces pressed so far
  int total_buttons = 0;
  Ref<GameObject> current_target;       // only within the press that set it
  int temp = 0;                               // the digit rolling out
  bool skip_val = false;                      // stays set for the life of the scene
  static Ref<er::Global> Global;

  static void describe(Describe<NumberLock>& d);
  void start() override;
  void on_enable() override;
  void update() override;
  void on_disable() override;

  void on_clk(GameObject& piece);
  void check_fun();
  void active();
  void skip_fun();
  void open_fun();
  void mouse_enabled_fun();

  // Every row and every column of the d x d values (row by row) sums to `sum`; d <= 0 holds.
  static bool IsValidGrid(std::span<const int> values, int sum, int d);
  // The seven sums that open the lock of view 101.
  static bool view_101_sums_hold(const std::array<int, kMaxPieces + 1>& v);
  // val_arr[1..total_buttons], each followed by a comma.
  std::string code_text() const;
  bool solved() const { return solved_; }

  static void reset_program_state();

 private:
  enum class Mode { Order, Count, Dial, Digit };
  Mode mode() const;
  GameObject* piece(int i) const;
  // The number of one of this lock's pieces, or 0.
  int piece_number(const GameObject& o) const;
  Property* loader_property() const;
  void set_loader(float fill, float seconds);
  void show_released_looks();
  int start_value(const Property& p) const;
  bool clue_seen() const;
  // The grid side when the rule is on (1 to 9), else 0.
  int grid_side() const;
  void press_effects(GameObject& piece);
  void roll_digit(GameObject& piece, int number);
  void success();
  void reset_pieces();
  // A delayed step that falls due while the view is covered waits for it to show again.
  bool defer_while_hidden(const char* op);

  int target_number_ = 0;   // the piece of the last accepted press
  bool solved_ = false;     // success steps ran
  std::string deferred_;    // a step waiting for the view to show
};

void register_lock_components();

}  // namespace er
