#pragma once
// Drawing locks: the dots "b1".."bN" of one parent, each carrying the lock's
// component, are joined by one stroke (press on a dot, move over the next
// ones, release). Each segment is drawn by the line renderer of the dot it
// leaves. The staged pattern lock (Pattern_Lock) compares each stroke with
// the answer of its next stage and lights that stage's lamp; the
// connect-all-dots lock (Pattern_Lock2) wants one stroke from b1 over every
// dot to its end dot. line_texture1 steps the texture of a line renderer.
#include <string>
#include <vector>

#include "platform/draw/effects.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// The stroke the dots of one lock share (class-wide per copy).
struct DotStroke {
  bool connect_click = false;
  Ref<GameObject> current_mc;
  Ref<LineRenderer> line;
  std::string touch_str;
  int solved_num = 0;
};
// The connect-all-dots lock's stroke starts out as "1".
struct DotsStroke : DotStroke {
  DotsStroke() { touch_str = "1"; }
};

// The stroke engine both locks run on every dot.
class StrokeLock : public Puzzle {
  ER_COMPONENT(StrokeLock, Puzzle)
 public:
  static constexpr float kWidth = 0.2f;
  static constexpr float kDotDepth = -10.0f;

  // Scene value: the dots a stroke may enter this dot from.
  std::string available_paths;
  const int total_object;

  static void describe(Describe<StrokeLock>& d);

  // Wipes the stroke: no dot visited, every segment collapsed onto its dot.
  void reset_fun();
  // Dot bn of this lock (1..N), or nullptr.
  GameObject* dot(int n) const;
  bool visited() const;
  virtual DotStroke& stroke() const = 0;

  void check_fun() override {}
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_enter(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;

 protected:
  explicit StrokeLock(int total_object);
  void setup() override;
  void click_fun() override {}
  void reset_board() override;

  // Whether a press on this dot begins a stroke.
  virtual bool starts_stroke() const { return true; }
  // Whether the stroke may step onto this dot from `from`.
  virtual bool admits(const GameObject& from) const = 0;
  virtual void entering(const GameObject& /*from*/) const {}
  virtual void released() = 0;
  // The last stroke ends the lock: success, or wiped when the clue is missing.
  void finish();
  GameObject* lamp(int k) const;
  // reset_fun logs the lock's parent for every dot.
  bool log_reset_ = false;

 private:
  void visit(GameObject& d);
  Property* prop() const;
};

struct PatternLockData {
  std::string name;
  PuzzleClue clue;
  int total_object = 0;
  // Stage k's answer at k - 1 (two or three stages).
  std::vector<std::string> stages;
  // Kept on hiding while Global.zoom is set (else while an item close-up is open).
  bool keep_while_zoom = false;
};

class Pattern_Lock : public StrokeLock {
  ER_COMPONENT(Pattern_Lock, StrokeLock)
 public:
  explicit Pattern_Lock(const PatternLockData& d);
  const std::vector<std::string>& stages() const { return stages_; }
  DotStroke& stroke() const override { return class_wide<DotStroke>(*this); }

 protected:
  bool admits(const GameObject& from) const override;
  void released() override;
  void reset_board() override;
  void on_kept_hide() override;

 private:
  std::vector<std::string> stages_;
};

struct DotsLockData {
  std::string name;
  PuzzleClue clue;
  int total_object = 0;
  std::string end_dot;
};

class Pattern_Lock2 : public StrokeLock {
  ER_COMPONENT(Pattern_Lock2, StrokeLock)
 public:
  explicit Pattern_Lock2(const DotsLockData& d);
  const std::string& end_dot() const { return end_dot_; }
  DotStroke& stroke() const override { return class_wide<DotsStroke>(*this); }

 protected:
  bool starts_stroke() const override;
  bool admits(const GameObject& from) const override;
  void entering(const GameObject& from) const override;
  void released() override;

 private:
  std::string end_dot_;
};

// Steps the main texture of the line renderer on its own object through a
// frame list, at most `fps` steps a second and one a frame.
class line_texture1 : public Component {
  ER_COMPONENT(line_texture1, Component)
 public:
  bool fix_line = false;
  std::vector<std::string> textures;
  std::vector<std::string> fix_textures;
  float fps = 30;
  int animationStep = 0;
  float fpsCounter = 0;
  Ref<LineRenderer> lineRenderer;

  static void describe(Describe<line_texture1>& d);
  void awake() override;
  void update() override;

 private:
  bool faulted_ = false;
};

// Faults of a record; empty when sound.
std::vector<std::string> pattern_lock_faults(const PatternLockData& d);
std::vector<std::string> dots_lock_faults(const DotsLockData& d);

// The copies' records and the animator's registered names.
const std::vector<PatternLockData>& pattern_lock_copies();
const std::vector<DotsLockData>& dots_lock_copies();
const std::vector<std::string>& line_texture_names();

// Registers the locks and the animators; safe to call more than once.
void register_pattern_lock_components();

}  // namespace er
