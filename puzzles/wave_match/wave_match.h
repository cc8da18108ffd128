#pragma once
// Wave matching: a wave "Ray" (segments "ray1".."ray3") and two knobs "b1"
// and "b2" on one board. Circling the pointer round the phase knob shifts
// the wave sideways, round the height knob stretches or flattens it; a
// knob's release with the wave at its normal height and in phase solves
// the board. The wave's component wraps it sideways and resets it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// The rules all three components of the board share.
class WaveBoardPart : public Puzzle {
  ER_COMPONENT(WaveBoardPart, Puzzle)
 public:
  explicit WaveBoardPart(bool on_parent);
  static void describe(Describe<WaveBoardPart>&) {}
  void check_fun() override {}

 protected:
  void click_fun() override {}
};

class WavePuzzle : public WaveBoardPart {
  ER_COMPONENT(WavePuzzle, WaveBoardPart)
 public:
  explicit WavePuzzle(const CopyRecord& r);
  static void describe(Describe<WavePuzzle>&) {}
  void update() override;
  // The wave back at its recorded start, the knobs straight.
  void reset_board() override;

 protected:
  void setup() override;
};

class WaveKnob : public WaveBoardPart {
  ER_COMPONENT(WaveKnob, WaveBoardPart)
 public:
  enum class Role { Phase, Height };
  explicit WaveKnob(Role role);

  Ref<GameObject> Wheel;
  float Ray_Speed = 0.04f;  // sideways shift a step (phase knob)
  float Ray_Scale = 0.01f;  // height change a step (height knob)
  Ref<GameObject> Ray_Obj;
  bool isRotating = false;
  float angle = 0, old_angle = 0;
  Role role() const { return role_; }

  static void describe(Describe<WaveKnob>& d);
  void update() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_disable() override;

 protected:
  void setup() override;
  void reset_board() override;

 private:
  WavePuzzle* wave() const;
  Property* prop() const;
  void release_test();
  Role role_;
};

// Registers the copies and their knobs; safe to call more than once.
void register_wave_match_components();
const std::vector<CopyRecord>& wave_match_copies();

}  // namespace er
