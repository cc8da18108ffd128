#pragma once
// The piece fitting board: seven flat pieces b1..b7 of one parent dragged
// onto a board of cells. A dropped piece snaps onto the cell under its anchor
// ("hit") and stays only when every free cell it covers is held by it alone
// and it covers as many free cells as it has parts; otherwise it slides
// home. All seven placed solve the board. Check_hit, on each anchor and each
// cell, records the cell under an anchor and the piece that holds a cell.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using PieceFitData = CopyRecord;

class Check_hit_G3_L18 : public Component {
  ER_COMPONENT(Check_hit_G3_L18, Component)
 public:
  static void describe(Describe<Check_hit_G3_L18>&) {}
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;
};

class Piece_Fit2_G3_L18 : public Puzzle {
  ER_COMPONENT(Piece_Fit2_G3_L18, Puzzle)
 public:
  explicit Piece_Fit2_G3_L18(const PieceFitData& d);
  static void describe(Describe<Piece_Fit2_G3_L18>& d);

  static constexpr int total_objects = 7;
  // The free cells this piece overlaps, gathered during drags.
  std::vector<Ref<GameObject>> hitted_obj_arr;
  Vec3 offset{};
  Vec3 start_pos{};
  Vec3 end_pos{};

  // A drag of any piece of the board is under way; a skip is being handled.
  bool dragging() const;
  bool skip_static() const;
  // Pieces of the board standing on a cell.
  int placed_count() const;
  // Sends the piece home by its orientation (Property.pro) and clears the list.
  void move_fun(GameObject& obj_mc);

  void check_fun() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;

 protected:
  bool takes(const GameObject& hit) const override;
  void click_fun() override {}
  // Nothing resets: placed pieces stay placed; a drag cut short goes home.
  void reset_board() override;
  void on_kept_hide() override { end_drags(); }

 private:
  struct Shared;
  Shared& shared() const;
  Property* own_prop() const;
  GameObject* anchor() const;
  void set_anchor_collider(bool on) const;
  bool listed(const GameObject& cell) const;
  void go_home();
  // A drag the view's hiding cut short: the piece goes home.
  void end_drag();
  void end_drags();

  bool pressed_ = false;
};

void register_piece_fit_components();

}  // namespace er
