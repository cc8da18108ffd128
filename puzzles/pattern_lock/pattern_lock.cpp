/*
 * Runs two kinds of lock solved by drawing one line through dots, with a component on each dot.
 * The dots work on a shared DotStroke: a press opens it, entering a dot that admits the previous
 * one extends it, a drag pulls the loose end of the line, and the release lets `released` judge
 * it. Pattern_Lock compares the dot names in touch_str with the answer of the next stage;
 * Pattern_Lock2 wants every circle lit and the stroke ended on the last dot. A stroke that fails
 * is wiped by reset_fun. line_texture1 animates a line's texture independently of the stroke.
 */
#include "puzzles/pattern_lock/pattern_lock.h"

#include <set>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/pointer_events.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

PatternLockData pattern(std::string name, int dots, std::vector<std::string> stages, int seen_val,
                        std::string iobj_remove, std::string iobj_conditions, bool keep_while_zoom = false) {
  PatternLockData d;
  d.name = std::move(name);
  d.total_object = dots;
  d.stages = std::move(stages);
  d.clue.seen_val = seen_val;
  d.clue.iobj_remove = std::move(iobj_remove);
  d.clue.iobj_conditions = std::move(iobj_conditions);
  d.keep_while_zoom = keep_while_zoom;
  return d;
}

// The end dot follows from the count: 10 dots end on "b10".
DotsLockData dots(std::string name, int n) {
  DotsLockData d;
  d.name = std::move(name);
  d.total_object = n;
  d.end_dot = numbered("b", n);
  return d;
}

// The dot numbers of a stroke text ("b4b1b2" -> 4, 1, 2), or nothing when it
// is not made of "b<digit>" pieces.
std::optional<std::vector<int>> stroke_dots(const std::string& s) {
  // Each dot takes exactly two characters, so an odd length cannot be a stroke. The even length
  // also keeps s[i + 1] inside the text below.
  if (s.empty() || s.size() % 2 != 0) return std::nullopt;
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    // Two-digit dots fail here: in "b10b11" the third character is '0' where a 'b' has to stand.
    if (s[i] != 'b' || s[i + 1] < '1' || s[i + 1] > '9') return std::nullopt;
    out.push_back(s[i + 1] - '0');
  }
  return out;
}

}  // namespace

const std::vector<PatternLockData>& pattern_lock_copies() {
  // The answers stand in the order they have to be drawn. A stage may leave dots out: the first
  // one of Pattern_Lock_G1_L18, "b4b1b2b3", does not use b5 of its five dots.
  static const std::vector<PatternLockData> t = {
      pattern("Pattern_Lock_G1_L18", 5, {"b4b1b2b3", "b2b5b3b4", "b1b2b3b4b5"}, 12, "15", ""),
      pattern("Pattern_Lock_G1_L2", 7, {"b1b2b7b3b4b5b6", "b6b7b1b2b3b5b4", "b1b6b7b5b4b3b2"}, 0, "29", "code2"),
      pattern("Pattern_Lock_G1_L20", 9, {"b1b2b3b4b5b9b8b7b6", "b1b6b5b9b4b3b2b7b8"}, 9, "18", ""),
      pattern("Pattern_Lock_G1_L3", 9, {"b1b2b3b4b8b7b6b5b9", "b9b5b1b2b3b4b8b7b6", "b1b5b6b7b9b8b4b3b2"}, 0, "33",
              "code7"),
      pattern("Pattern_Lock_G1_L5", 8, {"b8b6b2b1b3b7b4b5", "b6b8b7b3b1b2b5b4", "b8b6b5b2b1b4b3b7"}, 13, "32", "code13"),
      pattern("Pattern_Lock_G1_L8", 8, {"b2b3b4b1b7b8b5b6", "b2b3b4b1b7b6b5b8", "b2b1b7b8b5b3b4"}, 0, "19", "code5"),
      pattern("Pattern_Lock_G3_L14", 6, {"b1b5b3", "b4b2b6"}, 11, "", ""),
      pattern("Pattern_Lock_G3_L15", 7, {"b1b6b7b5b4b2", "b6b1b2b3b5b4", "b2b1b4b5b3b7b6"}, 3, "1", "code3"),
      pattern("Pattern_Lock_G3_L16", 7, {"b7b6b5b4", "b4b5b2", "b5b3b2"}, 17, "", ""),
      pattern("Pattern_Lock_G3_L20", 6, {"b3b1b6", "b4b5b1b3", "b4b2b1b3b6"}, 1, "", ""),
      pattern("Pattern_Lock_G3_L3", 7, {"b2b7b6b3b4b1b5", "b5b2b6b4b3b1b7"}, 0, "24", ""),
      pattern("Pattern_Lock_G4_L1", 4, {"b4b1b3b2", "b3b4b2b1"}, 0, "", ""),
      pattern("Pattern_Lock_G4_L10", 7, {"b1b7b4b5b3b2b6", "b6b7b5b4b3b2b1", "b2b3b4b7b1b5b6"}, 12, "7", "code12"),
      pattern("Pattern_Lock_G4_L3", 7, {"b4b1b7b3b5b6b2", "b6b1b3b7b5b2b4"}, 15, "17", "code15"),
      pattern("Pattern_Lock_G4_L6", 6, {"b3b5b4b1b6b2", "b2b3b4b1b6b5"}, 9, "11", "code9"),
      pattern("Pattern_Lock_G5_L10", 9, {"b5b3b2b1b4b7b8b9", "b7b4b1b5b9b6b3", "b5b6b3b2b1b4b7b8b9"}, 0, "7", ""),
      pattern("Pattern_Lock_G5_L11", 5, {"b1b3b2b5b4", "b5b2b1b4", "b2b1b3b4b5"}, 0, "36", ""),
      pattern("Pattern_Lock_G5_L13", 5, {"b1b2b5", "b4b3b5b2", "b1b3b5b2b4"}, 3, "", "", true),
      pattern("Pattern_Lock_G5_L15", 8, {"b2b8b4b6", "b4b8b2b6b1"}, 0, "21", ""),
      pattern("Pattern_Lock_G1_L10", 6, {"b3b1b5", "b5b4b2b6", "b5b4b3b1"}, 0, "10", ""),
      pattern("Pattern_Lock_G1_L11", 8, {"b2b3b6b5b1b7b8b4", "b8b7b1b2b3b4b6b5", "b2b7b8b3b4b6b5b1"}, 1, "1", ""),
      pattern("Pattern_Lock_G5_L4", 5, {"b3b5b1b4", "b2b3b5b4", "b4b2b5b1"}, 17, "17", ""),
      pattern("Pattern_Lock_G5_L7", 5, {"b1b3b5", "b4b3b2b1", "b5b3b4b2"}, 0, "6", ""),
      pattern("Pattern_Lock_G1_L14", 8, {"b1b5b2b7b8b3b6b4", "b4b3b8b2b7b1b5b6", "b1b2b5b3b4b8b7"}, 0, "4", ""),
  };
  return t;
}

const std::vector<DotsLockData>& dots_lock_copies() {
  static const std::vector<DotsLockData> t = {
      dots("Pattern_Lock2_G1_L16", 10), dots("Pattern_Lock2_G1_L19", 34), dots("Pattern_Lock2_G1_L4", 13),
      dots("Pattern_Lock2_G1_L6", 17),  dots("Pattern_Lock2_G1_L7", 10),  dots("Pattern_Lock2_G5_L3", 9),
      dots("Pattern_Lock2_G5_L5", 9),   dots("Pattern_Lock2_G5_L8", 13),  dots("Pattern_Lock2_G5_L18", 18),
  };
  return t;
}

const std::vector<std::string>& line_texture_names() {
  // Built once from a prefix and a suffix, such as "line_texture1_" and "G1_L4" for
  // "line_texture1_G1_L4". The registration below gives all these names the same class.
  static const std::vector<std::string> t = [] {
    std::vector<std::string> v;
    for (const char* s : {"G1_L4", "G1_L6", "G1_L7", "G1_L16", "G1_L19", "G5_L3", "G5_L5", "G5_L8", "G5_L18"})
      v.push_back(std::string("line_texture1_") + s);
    for (const char* s : {"G1_L2", "G1_L3", "G1_L5", "G1_L8", "G1_L18", "G1_L20", "G3_L3", "G3_L14", "G3_L15",
                          "G3_L16", "G3_L20", "G4_L1", "G0_L0", "G1_L11", "G1_L14", "G4_L3", "G4_L6", "G4_L10",
                          "G5_L4", "G5_L7", "G5_L10", "G5_L11", "G5_L13", "G5_L15"})
      v.push_back(std::string("line_texture22_") + s);
    for (const char* s : {"G0_L0", "G1_L12"}) v.push_back(std::string("line_texture222_") + s);
    return v;
  }();
  return t;
}

std::vector<std::string> pattern_lock_faults(const PatternLockData& d) {
  // Faults are collected, not returned at the first one, so a record with several shows them
  // together.
  std::vector<std::string> f;
  // A dot's number is one digit: available_paths is searched for it as text.
  if (d.total_object < 1 || d.total_object > 9) f.push_back("total_object " + std::to_string(d.total_object) + " outside 1..9");
  if (d.stages.size() < 2 || d.stages.size() > 3) f.push_back(std::to_string(d.stages.size()) + " stages, not 2 or 3");
  for (std::size_t k = 0; k < d.stages.size(); ++k) {
    const std::string& s = d.stages[k];
    const auto ns = stroke_dots(s);
    std::set<int> seen;
    bool ok = ns.has_value();
    // For a lock of 5 dots "b1b2b6" fails because 6 is above 5, and "b1b2b1" because the second
    // insert of 1 reports a duplicate. A repeated dot could not be drawn anyway: on_pointer_enter
    // passes over visited dots.
    if (ns)
      for (int n : *ns) ok = ok && n <= d.total_object && seen.insert(n).second;
    if (!ok) f.push_back("stage " + std::to_string(k + 1) + " answer \"" + s + "\" is no stroke over distinct dots of the lock");
  }
  return f;
}

std::vector<std::string> dots_lock_faults(const DotsLockData& d) {
  std::vector<std::string> f;
  if (d.total_object < 2 || d.total_object > 99) f.push_back("total_object " + std::to_string(d.total_object) + " outside 2..99");
  if (d.end_dot != numbered("b", d.total_object)) f.push_back("end dot " + d.end_dot + " is not the last dot");
  return f;
}

// ------------------------------------------------------------ the stroke engine

// No gates, no taps, no skip, no test overlay: the dots take the pointer on
// their own colliders, whatever the hub's input flags say.
StrokeLock::StrokeLock(int total) : total_object(total) {
  rules_.gate_move = false;
  rules_.gate_zoom = false;
  rules_.gate_mouse = false;
  rules_.taps = false;
  rules_.has_skip = false;
  rules_.opening_test_fun = false;
  rules_.door_sound = true;
  // The component sits on a dot, so the board is the dot's parent; dot() and lamp() find their
  // objects below it.
  rules_.board = PuzzleRules::BoardRoot::Parent;
}

void StrokeLock::describe(Describe<StrokeLock>& d) {
  // available_paths belongs to the dot being entered and names the dots the stroke may come from,
  // not those it may go to.
  d.field("available_paths", &StrokeLock::available_paths).op("reset_fun", &StrokeLock::reset_fun);
}

GameObject* StrokeLock::dot(int n) const { return board_root().find_child(numbered("b", n)); }

GameObject* StrokeLock::lamp(int k) const { return board_root().find_child(numbered("light", k)); }

Property* StrokeLock::prop() const { return game_object().get_component<Property>(); }

// `val` is 1 from visit() until reset_fun. A dot without a Property reads as unvisited.
bool StrokeLock::visited() const {
  const Property* p = prop();
  return p && p->val == 1;
}

namespace {

// Line points take the dot's x and y but a fixed depth, whatever depth the dot itself has.
Vec3 on_dot(const GameObject& d) {
  const Vec3 p = d.position();
  return {p.x, p.y, StrokeLock::kDotDepth};
}

void show_circle(GameObject& d, bool on) {
  if (GameObject* c = d.find_child("circle")) c->set_active(on);
}

}  // namespace

void StrokeLock::setup() {
  GameObject& o = game_object();
  const std::string me = type_name() + " on " + o.path() + ": ";
  o.add_component<BoxCollider2D>();
  if (!prop()) log_error(me + "no Property");
  if (!o.find_child("circle")) log_error(me + "no circle");
  LineRenderer* l = o.get_component<LineRenderer>();
  if (!l) {
    log_error(me + "no LineRenderer");
    return;
  }
  // Each dot overwrites this during setup; visit() puts in the right line once a stroke starts.
  stroke().line = l;
  l->start_width = kWidth;
  l->end_width = kWidth;
  // A single point draws no segment. The second one comes with the first drag or with the entry
  // into the next dot.
  l->set_position_count(1);
  l->set_position(0, on_dot(o));
}

void StrokeLock::visit(GameObject& d) {
  DotStroke& s = stroke();
  // Names are joined without a separator: b4 followed by b1 gives "b4b1", the form of the stage
  // answers.
  s.touch_str += d.name();
  if (Property* p = d.get_component<Property>()) p->val = 1;
  log_info("comeee...enter.." + d.name());
  // From here the loose end belongs to this dot's line, so the segment of the previous dot has to
  // be finished before visit() is called.
  s.line = d.get_component<LineRenderer>();
  show_circle(d, true);
}

void StrokeLock::on_pointer_down(const PointerEvent&) {
  if (solved() || !starts_stroke()) return;
  DotStroke& s = stroke();
  GameObject& d = game_object();
  // Set before the visited test: a press on a visited dot makes it the current one again but adds
  // nothing to touch_str.
  s.connect_click = true;
  s.current_mc = &d;
  log_info("comeee..down.." + d.name());
  if (visited()) return;
  visit(d);
}

void StrokeLock::on_pointer_enter(const PointerEvent&) {
  if (solved()) return;
  DotStroke& s = stroke();
  GameObject& x = game_object();
  GameObject* from = s.current_mc;
  if (from) {
    // Called before the tests, so the hook sees refused entries too.
    entering(*from);
    // With the stroke on b4, entering b1 needs 4 in the available_paths of b1, and b1 must not
    // have been visited yet.
    if (!admits(*from) || visited()) return;
  }
  // Moving the pointer over dots without a press draws nothing.
  if (!s.connect_click) return;
  s.current_mc = &x;
  // The segment that leaves the previous dot ends on this one; it has two
  // points even when no drag came first.
  if (LineRenderer* l = s.line) {
    if (l->position_count() < 2) l->set_position_count(2);
    l->set_position(1, on_dot(x));
  }
  visit(x);
}

void StrokeLock::on_pointer_drag(const PointerEvent& e) {
  if (solved()) return;
  DotStroke& s = stroke();
  // The stroke's line, not this dot's own: whichever dot receives the event, the loose end moves
  // on the line of the last dot visited.
  LineRenderer* l = s.line;
  if (!s.connect_click || !s.current_mc || !l) return;
  l->set_position_count(2);
  l->set_position(1, {e.world_position.x, e.world_position.y, 0});
}

// A release is judged even when the press started no stroke, so `released` has to cope with an
// empty one.
void StrokeLock::on_pointer_up(const PointerEvent&) {
  if (solved()) return;
  stroke().connect_click = false;
  released();
}

void StrokeLock::finish() {
  finish_check(true);
  // finish_check may leave the lock unsolved; the dots are then cleared for another stroke.
  if (!solved()) reset_fun();
}

// Clears the dots and the stroke's text but neither connect_click nor solved_num, so a failed
// stroke does not cost the stages already solved.
void StrokeLock::reset_fun() {
  DotStroke& s = stroke();
  s.current_mc = nullptr;
  s.touch_str.clear();
  for (int n = 1; n <= total_object; ++n) {
    if (log_reset_) log_info("comeee...reset.." + board_root().name());
    GameObject* d = dot(n);
    if (!d) continue;
    show_circle(*d, false);
    if (Property* p = d->get_component<Property>()) p->val = 0;
    LineRenderer* l = d->get_component<LineRenderer>();
    if (!l) continue;
    log_info("pos..count.." + std::to_string(l->position_count()));
    // The line is folded to zero length on its own dot instead of losing its second point. A line
    // that still has one point needs nothing.
    if (l->position_count() >= 2) {
      l->set_position(0, on_dot(*d));
      l->set_position(1, on_dot(*d));
    }
  }
}

// Closing the view ends a stroke in progress too.
void StrokeLock::reset_board() {
  reset_fun();
  stroke().connect_click = false;
}

// ------------------------------------------------------------ staged pattern lock

Pattern_Lock::Pattern_Lock(const PatternLockData& d) : StrokeLock(d.total_object), stages_(d.stages) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SeenVal;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.success_delay = 1.0f;
  rules_.keep_on_hide = d.keep_while_zoom ? PuzzleRules::Keep::WhileZoom : PuzzleRules::Keep::WhileInnerOpen;
  log_reset_ = true;
}

// The number of the stroke's last dot anywhere in this dot's text.
bool Pattern_Lock::admits(const GameObject& from) const {
  // "b4" gives "4". The empty name is handled apart because substr(1) on an empty string throws.
  const std::string n = from.name().substr(from.name().empty() ? 0 : 1);
  return !n.empty() && available_paths.find(n) != std::string::npos;
}

void Pattern_Lock::released() {
  DotStroke& s = stroke();
  log_info("ans..." + s.touch_str);
  const int last = static_cast<int>(stages_.size());
  // Only k = solved_num + 1 passes the first test, so one release solves one stage at most. In
  // Pattern_Lock_G1_L18 with solved_num 1, "b2b5b3b4" sets it to 2 and lights light2; any other
  // stroke leaves it at 1.
  for (int k = last; k >= 1; --k) {
    if (s.solved_num != k - 1 || s.touch_str != stages_[static_cast<std::size_t>(k - 1)]) continue;
    // The clue is asked for at the first stage alone; without it the lock stays at stage 0 even
    // though the stroke was right.
    if (k == 1 && !clue_holds()) break;
    s.solved_num = k;
    if (GameObject* l = lamp(k)) l->set_active(true);
    break;
  }
  // Reached by a wrong stroke and by a right one before the last stage: both clear the dots for
  // the next stroke.
  if (s.solved_num != last) {
    reset_fun();
    return;
  }
  finish();
}

void Pattern_Lock::on_kept_hide() {
  if (Global* g = hub()) g->skip_btn_show_hide("hide");
}

// Back to stage 0 with every lamp dark.
void Pattern_Lock::reset_board() {
  on_kept_hide();
  // This, and not reset_fun, is where stage progress is lost. All lamps are darkened, whichever
  // were lit.
  stroke().solved_num = 0;
  for (int k = 1; k <= static_cast<int>(stages_.size()); ++k)
    if (GameObject* l = lamp(k)) l->set_active(false);
  StrokeLock::reset_board();
}

// ------------------------------------------------------------ connect-all-dots lock

Pattern_Lock2::Pattern_Lock2(const DotsLockData& d) : StrokeLock(d.total_object), end_dot_(d.end_dot) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::Always;
  rules_.gate_log.clear();
  rules_.success_delay = 0.3f;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
}

// A press on another dot leaves current_mc empty, so a stroke cannot begin in the middle.
bool Pattern_Lock2::starts_stroke() const { return game_object().name() == "b1"; }

// The number of the stroke's last dot between two commas.
bool Pattern_Lock2::admits(const GameObject& from) const {
  const std::string n = from.name().substr(from.name().empty() ? 0 : 1);
  // The commas keep numbers whole: 1 is not found in ",10,12,". The text therefore needs a comma
  // before its first number and after its last.
  return !n.empty() && available_paths.find("," + n + ",") != std::string::npos;
}

void Pattern_Lock2::entering(const GameObject& from) const {
  log_info(available_paths + "path..init_mc" + from.name());
}

void Pattern_Lock2::released() {
  DotStroke& s = stroke();
  GameObject* last = s.current_mc;
  // Empty when the press was on a dot other than b1.
  if (!last) {
    reset_fun();
    return;
  }
  log_info(last->name() + "ans..." + s.touch_str);
  if (last->name() != end_dot_) {
    reset_fun();
    return;
  }
  // Reaching the end dot is not enough: on a 13-dot lock a stroke that gets to b13 with 10 circles
  // lit is cleared. The circles show the visited dots, as visit() lights them and reset_fun puts
  // them out. A missing dot or circle keeps the count below the total.
  int count = 0;
  for (int n = 1; n <= total_object; ++n) {
    GameObject* d = dot(n);
    GameObject* c = d ? d->find_child("circle") : nullptr;
    if (c && c->active_self()) ++count;
  }
  log_info("cnt.." + std::to_string(count));
  if (count < total_object) {
    reset_fun();
    return;
  }
  finish();
}

// ------------------------------------------------------------ line texture animator

void line_texture1::describe(Describe<line_texture1>& d) {
  d.field("fix_line", &line_texture1::fix_line)
      .field("textures", &line_texture1::textures)
      .field("fix_textures", &line_texture1::fix_textures)
      .field("fps", &line_texture1::fps)
      .non_negative();
}

void line_texture1::awake() { lineRenderer = game_object().get_component<LineRenderer>(); }

void line_texture1::update() {
  // A fault is logged once and then stops the animation, instead of being logged on every frame.
  if (faulted_) return;
  fpsCounter += world().time().delta_time;
  // An fps of 0 or less holds the texture and is tested first, before the division. At 30 fps a
  // change is due after about 0.033 s: with frames of 0.016 s that is the third frame, at 0.048.
  if (fps <= 0 || fpsCounter < 1.0f / fps) return;
  const std::vector<std::string>& list = fix_line ? fix_textures : textures;
  LineRenderer* l = lineRenderer;
  if (list.empty() || !l) {
    faulted_ = true;
    log_error(type_name() + " on " + game_object().path() + ": " +
              (l ? std::string(fix_line ? "fix_textures" : "textures") + " is empty" : "no LineRenderer"));
    return;
  }
  // Steps on before showing: in a list of 4, step 3 wraps to 0. The test is >= because fix_line
  // may switch to a shorter list, where an old step of 6 also goes to 0.
  if (++animationStep >= static_cast<int>(list.size())) animationStep = 0;
  l->set_texture(list[static_cast<std::size_t>(animationStep)]);
  // The time beyond the due moment is dropped, so a slow frame is not followed by catch-up
  // changes.
  fpsCounter = 0;
}

// ------------------------------------------------------------ registration

void register_pattern_lock_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(pattern_lock_copies(),
                    copies_of<Pattern_Lock, PatternLockData>("Pattern_Lock", pattern_lock_faults));
    register_copies(dots_lock_copies(), copies_of<Pattern_Lock2, DotsLockData>("Pattern_Lock2", dots_lock_faults));
    auto& reg = component_registry();
    // One registry entry per name, each making a plain line_texture1; what it shows comes from its
    // scene fields.
    for (const std::string& n : line_texture_names())
      reg.add(n, line_texture1::class_desc(), [] { return std::unique_ptr<Component>(new line_texture1()); });
  });
}

}  // namespace er
