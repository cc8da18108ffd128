/*
 * Each press switches off the current picture and its light and switches on the next pair.
 * current_val is the only state kept, and the children of images_mc alone set how many steps make
 * a round.
 */
#include "puzzles/tv_clue/tv_clue.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "puzzles/common/register_once.h"

namespace er {

void TV_Color_Puzzle::describe(Describe<TV_Color_Puzzle>& d) {
  d.field("images_mc", &TV_Color_Puzzle::images_mc)
      .field("lights_mc", &TV_Color_Puzzle::lights_mc)
      .op("btn_click", &TV_Color_Puzzle::btn_click);
}

void TV_Color_Puzzle::btn_click() {
  const std::string me = type_name() + ": ";
  GameObject* images = images_mc.get();
  const int n = images ? static_cast<int>(images->child_count()) : 0;
  if (n == 0) {
    log_error(me + (images ? "images_mc has no pictures" : "no images_mc"));
    return;
  }
  auto show = [&](int i, bool on) {
    images->child(static_cast<std::size_t>(i))->set_active(on);
    // A missing light is logged but does not hold up its picture.
    GameObject* light = lights_mc ? lights_mc->child(static_cast<std::size_t>(i)) : nullptr;
    if (light)
      light->set_active(on);
    else
      log_error(me + "no light " + std::to_string(i) + " below lights_mc");
  };
  // A picture removed since the last press: start again from the first.
  if (current_val < 0 || current_val >= n) current_val = 0;
  // Off comes before on because with a single picture both calls use index 0, which has to end up
  // shown. With three pictures the index runs 0, 1, 2, 0.
  show(current_val, false);
  current_val = current_val + 1 >= n ? 0 : current_val + 1;
  show(current_val, true);
}

void register_tv_clue_components() {
  register_once([] {
    component_registry().add<TV_Color_Puzzle>();
  });
}

}  // namespace er
