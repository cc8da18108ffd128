/*
 * Builds, shows and hides the one-line notice. The object tree itself holds the state: each call
 * looks the notice up by name under the main canvas, and with no canvas nothing is shown. Showing
 * sets the text, activates the object and starts a routine that deactivates it again, so the
 * object is reused for the next message.
 */
#include "shell/manager/notice.h"

#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "shell/manager/game_manager.h"

namespace er {
namespace {

constexpr float kWidth = 760, kHeight = 48, kY = -290;  // below the home page's buttons
constexpr int kSortingOrder = 95;                       // over the exit dialog too

Text* label_of(GameObject& notice) {
  GameObject* label = notice.find("Panel/Text");
  return label ? label->get_component<Text>() : nullptr;
}

}  // namespace

Notice* Notice::find_or_make(World& w) {
  GameObject* canvas = GameManager::Main_Canvas;
  if (!canvas) return nullptr;
  if (GameObject* o = canvas->find_child(kName)) return o->get_component<Notice>();
  GameObject& o = w.create_object(kName, canvas);
  // Inactive while its parts are added, so a half-built strip is not seen; show() switches it on.
  o.set_active(false);
  auto* c = o.add_component<Canvas>();
  c->sorting_order = kSortingOrder;
  c->screen_space = true;
  GameObject& panel = w.create_object("Panel", &o);
  auto* rect = panel.add_component<RectTransform>();
  rect->set_size({kWidth, kHeight});
  rect->set_anchored_position({0, kY});
  auto* back = panel.add_component<Image>();
  back->color = {0.08f, 0.07f, 0.1f, 0.9f};
  back->raycast_target = false;  // taps go through to the page
  GameObject& label = w.create_object("Text", &panel);
  label.add_component<RectTransform>()->set_size({kWidth - 24, kHeight});
  auto* text = label.add_component<Text>();
  text->font_size = 22;
  text->color = {0.96f, 0.93f, 0.85f, 1};
  text->alignment = TextAnchor::MiddleCenter;
  text->wrap = false;
  text->raycast_target = false;
  return o.add_component<Notice>();
}

void Notice::show(World& w, const std::string& text, float seconds) {
  Notice* n = find_or_make(w);
  Text* label = n ? label_of(n->game_object()) : nullptr;
  if (!label) return;
  label->set_text(text);
  // Drops the previous message's timer. Without this, a message put up 2 s into a 3 s notice would
  // vanish after 1 s.
  n->stop_all_routines();
  n->game_object().set_active(true);
  n->start_routine(n->hide_after(seconds));
}

// The text is compared so that a caller withdrawing its own message leaves a newer one in place.
void Notice::hide(const std::string& text) {
  GameObject* canvas = GameManager::Main_Canvas;
  GameObject* o = canvas ? canvas->find_child(kName) : nullptr;
  if (o && o->active_self() && shown_text() == text) o->set_active(false);
}

std::string Notice::shown_text() {
  GameObject* canvas = GameManager::Main_Canvas;
  GameObject* o = canvas ? canvas->find_child(kName) : nullptr;
  // Tests the whole hierarchy, so a notice under an inactive canvas counts as not shown.
  Text* label = o && o->active_in_hierarchy() ? label_of(*o) : nullptr;
  return label ? label->text : std::string();
}

Routine Notice::hide_after(float seconds) {
  co_await wait_seconds(seconds);
  game_object().set_active(false);
}

}  // namespace er
