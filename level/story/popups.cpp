/*
 * Brings story dialogues and cut-scenes onto the screen and queues dialogues that arrive while
 * another is open. A trigger's start() activates a cut-scene directly, but hands a dialogue to the
 * manager, which records its story id, captures the screen, shows the pop-up over that picture and
 * saves the game. Closing undoes the screen changes and opens the next waiting dialogue. The
 * viewed list links these steps: cut-scenes are looked up in it by object name, dialogues by story
 * id.
 */
#include "level/story/popups.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/rooms/room_look.h"
#include "level/rooms/rooms.h"
#include "level/story/cut_scene.h"
#include "level/story/story.h"
#include "level/story/storytelling.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "platform/motion/camera.h"

namespace er {
namespace {

using G = er::Global;

// The viewed list mixes two kinds of entry, integer story ids and object names; std::get would
// throw if the entry held neither.
std::string entry_text(const StoryEntry& e) {
  if (const int* n = std::get_if<int>(&e)) return std::to_string(*n);
  return std::get<std::string>(e);
}

}  // namespace

// ---------------------------------------------------------- story trigger

Ref<er::Global> Story_Popup::Global;

void Story_Popup::describe(Describe<Story_Popup>& d) { d.field("popup_mc", &Story_Popup::popup_mc); }

void Story_Popup::start() {
  er::Global* hub = find_hub(*this, Global);
  for (const StoryEntry& e : G::story_viewed_arr) log_info("Viewed Story..." + entry_text(e));
  if (!popup_mc) {
    log_error("Story_Popup on " + game_object().path() + ": no popup_mc to open");
    return;
  }
  // A Motion_Manager marks the object as a cut-scene. It needs no hub or pop-up manager:
  // activating the object starts it, unless its name is already in the viewed list.
  if (popup_mc->get_component<Motion_Manager>()) {
    if (story_viewed(popup_mc->name())) return;
    log_info("MotionStory" + popup_mc->name());
    popup_mc->set_active(true);
    return;
  }
  log_info("Normal Story" + popup_mc->name());
  if (!hub) return;
  if (Popup_Manager* pm = Popup_Manager::of_hub(*hub)) pm->story_popup_open(popup_mc);
}

// ---------------------------------------------------------- pop-up manager

Ref<GameObject> Popup_Manager::current_popup;
Ref<er::Global> Popup_Manager::Global;

void Popup_Manager::describe(Describe<Popup_Manager>& d) {
  d.field("imageRenderer", &Popup_Manager::imageRenderer)
      .field("background", &Popup_Manager::background)
      .field("hide_arr", &Popup_Manager::hide_arr)
      .field("show_arr", &Popup_Manager::show_arr)
      .op("OpenPopup", &Popup_Manager::OpenPopup)
      .op("CaptureAndLoadScreenshot", &Popup_Manager::CaptureAndLoadScreenshot)
      .op("AnotherFunction", &Popup_Manager::AnotherFunction)
      .op("close_fun", &Popup_Manager::close_fun);
}

void Popup_Manager::reset_program_state() {
  // Both pointers are static and so shared by all managers; clearing them keeps a new start from
  // seeing objects of the previous one.
  current_popup = nullptr;
  Global = nullptr;
}

// The open pop-up lives in this manager's level.
void Popup_Manager::on_destroy() { current_popup = nullptr; }

Popup_Manager* Popup_Manager::of_hub(const er::Global& hub) {
  Popup_Manager* pm = hub.Popup_Manager ? hub.Popup_Manager->get_component<Popup_Manager>() : nullptr;
  if (!pm) log_error("Global: the level has no Popup_Manager to open a story");
  return pm;
}

bool Popup_Manager::popup_open() const { return current_popup && current_popup->active_self(); }

void Popup_Manager::story_popup_open(GameObject* popup) {
  auto* story = popup ? popup->get_component<StorytellingSystem>() : nullptr;
  if (!story) return;
  log_info("Story.......Popup" + std::to_string(G::story_viewed_arr.size()));
  // Tested when the pop-up is asked for, not when it leaves the queue. repeat_mode lets a viewed
  // dialogue open again.
  if (story_viewed(story->StoryId) && !story->repeat_mode) return;
  if (popup_open()) {
    // A waiting pop-up has no id in the viewed list yet, so this search is what stops a second
    // request from queuing it twice. Asking again for the one already open does nothing.
    if (popup != current_popup && std::find(waiting_.begin(), waiting_.end(), popup) == waiting_.end())
      waiting_.push_back(popup);
    return;
  }
  open_now(popup);
}

std::vector<GameObject*> Popup_Manager::waiting() const {
  std::vector<GameObject*> out;
  for (GameObject* p : waiting_)
    if (p) out.push_back(p);
  return out;
}

void Popup_Manager::open_now(GameObject* popup) {
  auto* story = popup->get_component<StorytellingSystem>();
  // The id is recorded on opening, before AnotherFunction saves the game, so closing the dialogue
  // is not needed for it to count as viewed. A repeated dialogue adds no second id.
  if (story && !story_viewed(story->StoryId)) G::story_viewed_arr.emplace_back(story->StoryId);
  current_popup = popup;
  OpenPopup();
}

void Popup_Manager::OpenPopup() {
  // The backdrop and background are hidden first so that they do not appear in the new capture.
  set_shown(background, false);
  if (imageRenderer) imageRenderer->set_enabled(false);
  CaptureAndLoadScreenshot();
}

// The pop-up is shown after the capture, so the picture is the screen as it was.
void Popup_Manager::CaptureAndLoadScreenshot() {
  Camera* main = Camera::main();
  if (!main) {
    log_error("Popup_Manager: no camera to capture the screen with");
  } else if (world().service<Renderer>().render_camera_to_texture(*main, kCaptureTexture, world().screen_width(),
                                                                   world().screen_height())) {
    // Set only after a successful capture; otherwise the backdrop keeps the texture it had, and
    // the pop-up still opens.
    if (imageRenderer) imageRenderer->texture = kCaptureTexture;
  }
  AnotherFunction();
}

void Popup_Manager::AnotherFunction() {
  set_shown(current_popup, true);
  if (imageRenderer) imageRenderer->set_enabled(true);
  er::Global* hub = find_hub(*this, Global);
  GameObject* bg = hub ? background_of(*hub, G::current_bg) : nullptr;
  // Remembers whether this pop-up hid the room's background, so that close_fun does not show one
  // that was already hidden.
  bg_status = bg && bg->active_self();
  if (bg_status) bg->set_active(false);
  set_all_active(hide_arr, false);
  set_all_active(show_arr, true);
  set_shown(background, true);
  if (hub) hub->SaveGame();
}

void Popup_Manager::close_fun() {
  if (!current_popup) return;
  current_popup->set_active(false);
  // Cleared before the queue is served, so the manager no longer counts a pop-up as open.
  current_popup = nullptr;
  if (imageRenderer) imageRenderer->set_enabled(false);
  er::Global* hub = find_hub(*this, Global);
  // The background must be back before the next pop-up opens: AnotherFunction would otherwise find
  // it inactive, leave bg_status false, and the last close would not restore it.
  if (bg_status && hub) set_shown(background_of(*hub, G::current_bg), true);
  bg_status = false;
  set_shown(background, false);
  set_all_active(hide_arr, true);
  set_all_active(show_arr, false);
  std::erase(waiting_, nullptr);
  if (waiting_.empty()) return;
  GameObject* next = waiting_.front();
  // Removed before opening, so the queue holds only those still waiting. With A open and B and C
  // queued, closing A opens B and leaves C.
  waiting_.erase(waiting_.begin());
  open_now(next);
}

// ------------------------------------------------------------ fixed text

void Text_message::describe(Describe<Text_message>& d) { d.field("alert_message", &Text_message::alert_message); }

void Text_message::on_pointer_down(const PointerEvent&) {
  // A tap is ignored while the mouse is disabled or when there is no message to show.
  if (!G::mouse_enabled || alert_message.empty()) return;
  if (er::Global* hub = er::Global::of(game_object())) hub->hint_viewer_fun(alert_message);
}

}  // namespace er
