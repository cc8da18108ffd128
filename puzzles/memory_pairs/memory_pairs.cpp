/*
 * Plays a pairs game on face-down cards that are tapped two at a time. click_fun holds the first
 * card in mclip1 and the second in mclip2, sets `move` false and schedules cond_chk. That call
 * either marks both cards paired through their Property `pro` and has check_fun count the board,
 * or turns them back and schedules enable_fun. The held cards and the two sequences are the state
 * of one turn, which reset_board wipes together with the cards. The copies differ in name and card
 * count only.
 */
#include "puzzles/memory_pairs/memory_pairs.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kHalfTurn = 0.5f;
// Two half turns of 0.5 s take 1.0 s, so the comparison falls when the second card has finished
// turning.
constexpr float kCompare = 1.0f;
// Turning back takes 1.0 s as well; `move` comes back 0.1 s after that.
constexpr float kTurnBack = 1.1f;

Property* prop_of(GameObject* c) { return c ? c->get_component<Property>() : nullptr; }
GameObject* face_of(GameObject* c) { return c ? c->find_child("ans") : nullptr; }

}  // namespace

// An odd count would leave a card without a partner: 13 gives the fault "13 cards (an even number,
// 2..64)".
std::vector<std::string> memory_pairs_faults(const MemoryPairsData& d) {
  if (d.total_objects >= 2 && d.total_objects <= FindSame::kMaxCards && d.total_objects % 2 == 0) return {};
  return {std::to_string(d.total_objects) + " cards (an even number, 2.." + std::to_string(FindSame::kMaxCards) + ")"};
}

// Each copy: name, clue, cards.
const std::vector<MemoryPairsData>& memory_pairs_copies() {
  static const std::vector<MemoryPairsData> copies = [] {
    std::vector<MemoryPairsData> v = {
        {"FindSame_G1_L2", {}, 12},  {"FindSame_G1_L4", {}, 12},  {"FindSame_G1_L8", {}, 14},
        {"FindSame_G4_L4", {}, 16},  {"FindSame_G5_L10", {}, 12}, {"FindSame_G5_L12", {}, 12},
        {"FindSame_G5_L19", {}, 12}, {"FindSame_G8_L9", {}, 12},
    };
    // No copy removes items.
    for (auto& d : v) d.clue.iobj_conditions.clear();
    return v;
  }();
  return copies;
}

FindSame::FindSame(const MemoryPairsData& d) : total_objects(d.total_objects) {
  set_clue(d.clue);
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void FindSame::describe(Describe<FindSame>& d) {
  // click_fun and cond_chk schedule the first two by these strings, so a rename must change both
  // places.
  d.op("cond_chk", &Puzzle::held<&FindSame::cond_chk>)
      .op("enable_fun", &Puzzle::held<&FindSame::enable_fun>)
      .op("move_enab_fun", &FindSame::move_enab_fun);
}

GameObject* FindSame::card(int i) const { return board_root().find_child(numbered("b", i)); }

void FindSame::setup() {
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* c = card(i);
    if (!c) {
      log_error(type_name() + ": no card " + numbered("b", i));
      continue;
    }
    c->get_or_add_component<BoxCollider2D>();
    c->get_or_add_component<Property>();
    if (GameObject* face = face_of(c))
      face->set_local_scale({0, 0, 0});
    else
      log_error(type_name() + ": card " + numbered("b", i) + " has no face \"ans\"");
  }
}

Sequence FindSame::turn(GameObject* c, float face) {
  Tweens& tw = tweens();
  Sequence s = tw.sequence(c);
  // The face changes in a zero-length step at 0.5 s, while the card is edge-on and the change
  // cannot be seen.
  s.append(tw.rotate(c, {0, 90, 0}, kHalfTurn));
  if (GameObject* f = face_of(c)) s.append(tw.scale(f, Vec3{face, face, face}, 0));
  s.append(tw.rotate(c, {0, 0, 0}, kHalfTurn));
  return s;
}

void FindSame::click_fun() {
  GameObject* t = current_target.get();
  const Property* p = prop_of(t);
  if (!p || p->pro != 0 || !face_of(t)) return;
  if (!mclip1) {
    Global::Play_Sound("clk_snd");
    mclip1 = t;
    scale_Sequence = turn(t, 1);
    current_target = nullptr;
    return;
  }
  // Without this test a card tapped twice would be compared with itself and match.
  if (t == mclip1.get()) return;
  mclip2 = t;
  // A third card taken before cond_chk runs would replace mclip2, so `move` stays false over the
  // wait.
  move = false;
  scale_Sequence2 = turn(t, 1);
  invoke("cond_chk", kCompare);
}

void FindSame::cond_chk() {
  Property* a = prop_of(mclip1.get());
  Property* b = prop_of(mclip2.get());
  // A reset during the wait empties both cards; the late call then does nothing.
  if (!a || !b) return;
  if (GameObject* face = face_of(mclip2.get())) face->set_active(true);
  if (a->id == b->id) {
    log_info("correct...");
    // Set before check_fun, which counts these marks: on a 12-card board the fifth pair gives 10,
    // the sixth 12 and the solution.
    a->pro = 1;
    b->pro = 1;
    check_fun();
  } else {
    log_info("wrongg...");
    scale_Sequence = turn(mclip1.get(), 0);
    scale_Sequence2 = turn(mclip2.get(), 0);
    invoke("enable_fun", kTurnBack);
  }
  mclip1 = nullptr;
  mclip2 = nullptr;
}

void FindSame::check_fun() {
  int count = 0;
  for (int i = 1; i <= total_objects; ++i)
    if (const Property* p = prop_of(card(i)); p && p->pro != 0) ++count;
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

// Every card face-down, unpaired and square to the view; nothing held.
void FindSame::reset_board() {
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* c = card(i);
    Property* p = prop_of(c);
    if (!p) continue;
    c->set_local_scale(p->scale);
    p->pro = 0;
    if (GameObject* face = face_of(c)) face->set_local_scale({0, 0, 0});
    c->set_euler_angles({0, 0, 0});
  }
  scale_Sequence = Sequence{};
  scale_Sequence2 = Sequence{};
  move = true;
  mclip1 = nullptr;
  mclip2 = nullptr;
}

void register_memory_pairs_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(memory_pairs_copies(), copies_of<FindSame, MemoryPairsData>("FindSame", memory_pairs_faults));
  });
}

}  // namespace er
