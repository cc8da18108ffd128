// Condition strings and the removal of inventory items.
#include <algorithm>

#include "level/hub/bridge.h"
#include "level/hub/conditions.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/motion/animation.h"

namespace er {
namespace {

// Evaluates condition strings against the level's shared flags and takes used-up items out of the
// inventory. A check splits its string into tokens, and the answer is yes when every token holds;
// the log lines take no part in the result. Removal by condition passes the same test first, then
// ends in iobj_remove_fun, at once or by a delayed call through iobj_remove_global. That function
// keeps the inventory strip, inv_arr and the save file in step.
const char* bool_text(bool b) { return b ? "True" : "False"; }

// The first log line of an evaluation: first number, token count, first token.
void log_head(const std::vector<ConditionToken>& tokens) {
  log_info(tokens[0].number_text + "...remove...." + std::to_string(tokens.size()) + "...." + tokens[0].text);
}

void log_token(const ConditionToken& t, std::size_t i) {
  log_info(t.text + "..." + std::to_string(i) + "...true..." + t.number_text);
}

}  // namespace

// A string that stands for no condition passes at once. Otherwise each token is tested even after
// one has failed, because the log reports how many hold.
bool Global::conditions_checker(const std::string& cond_str) {
  if (is_no_condition(cond_str)) return true;
  auto tokens = split_condition_tokens(cond_str);
  log_head(tokens);
  std::size_t holding = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const ConditionToken& t = tokens[i];
    if (condition_token_holds(t)) ++holding;
    bool seen = t.number && seen_arr[*t.number];
    log_info(std::string(bool_text(t.text.find("seen") != std::string::npos)) + "..." + std::to_string(i) +
             "...need..." + bool_text(seen));
    log_token(t, i);
  }
  log_info("...condition_status...." + std::to_string(tokens.size()) + "...." + std::to_string(holding));
  return holding == tokens.size();
}

// Tests val2 consecutive hit flags from slot val1. With val1 310, a val2 of 5 reads slots 310 to
// 314, the last ones; a val2 of 6 gives 316, above 315, and is refused. A val2 of zero is true, a
// negative one false.
bool Global::condition_check(int val1, int val2) {
  if (val2 <= 0) return val2 == 0;
  if (val1 < 0 || val1 + val2 > kFlagCount) {
    log_error("condition_check: slots " + std::to_string(val1) + " to " + std::to_string(val1 + val2 - 1) +
              " are out of range");
    return false;
  }
  for (int i = val1; i < val1 + val2; ++i)
    if (!hit_arr[i]) return false;
  return true;
}

void Global::iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str) {
  if (is_no_condition(iobj_str)) return;
  auto ids = split_condition_tokens(iobj_str);
  if (!is_no_condition(cond_str)) {
    auto tokens = split_condition_tokens(cond_str);
    log_head(tokens);
    bool all = true;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!condition_token_holds(tokens[i])) all = false;
      log_token(tokens[i], i);
    }
    if (!all) return;
  }
  // The two ids differ in timing: for items 7 and 3, item 3 goes at once and item 7 half a second
  // later. Further ids are ignored.
  auto first = parse_int(ids[0].text);
  if (!first) log_error("iobj_remove_conditions: \"" + ids[0].text + "\" is not an item number");
  else remove_iobj = *first;
  if (ids.size() > 1) {
    if (auto second = parse_int(ids[1].text)) iobj_remove_fun(*second);
    else log_error("iobj_remove_conditions: \"" + ids[1].text + "\" is not an item number");
  }
  // Each delayed removal carries its own item, so two removals close together both act.
  if (first) invoke("iobj_remove_global", 0.5f, std::to_string(*first));
}

void Global::iobj_remove_global(const std::string& id) {
  if (id.empty()) {
    iobj_remove_fun(remove_iobj);
    return;
  }
  if (auto n = parse_int(id)) iobj_remove_fun(*n);
  else log_error("iobj_remove_global: \"" + id + "\" is not an item number");
}

void Global::iobj_remove_fun(int remove_val) {
  auto it = std::find(inv_arr.begin(), inv_arr.end(), remove_val);
  if (it == inv_arr.end()) {
    log_error("inventry obj remove problem...." + std::to_string(remove_val));
    return;
  }
  Play_Sound("iobj_remove_snd");
  // The strip is told a position, not an item number: removing 9 from {4, 9, 12} sends 1. The
  // position is taken before the erase, which shifts later entries.
  int p = static_cast<int>(it - inv_arr.begin());
  if (box_add)
    if (Component* strip = box_add->get_component("box_add")) strip->call("i_remove", std::to_string(p));
  inv_arr.erase(it);
  hide_obj_name();
  SaveGame();
}

void Global::hide_obj_name() {
  GameObject* label = Menu_mc ? Menu_mc->find_child("Obj_Name") : nullptr;
  if (!label) return;
  if (auto* a = label->get_component<Animation>()) a->stop();
  label->set_local_scale({0, 0, 0});
}

}  // namespace er
