/*
 * Fills the component registry with the types that scenes may name: the level's and the puzzles'
 * through their own functions, then two small demo types defined here. Those two list their fields
 * and operations in describe. register_game_components has to run before a scene that uses these
 * types is loaded.
 */
#include "app/game_components.h"

#include <string>

#include "level/register.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/draw/ui.h"
#include "puzzles/register_all.h"

namespace {

// The engine demo scene's own components.
class Heartbeat : public er::Component {
  ER_COMPONENT(Heartbeat, er::Component)
 public:
  std::string message = "tick";
  static void describe(er::Describe<Heartbeat>& d) {
    d.field("message", &Heartbeat::message).op("beat", &Heartbeat::beat);
  }
  // The name has to stay the same as the op given in describe.
  void start() override { invoke_repeating("beat", 1.0f, 1.0f); }
  void beat() { er::log_info(message + " " + std::to_string(++count_)); }

 private:
  int count_ = 0;
};

// The demo room's door: a button toggles it and says so.
class DemoRoom : public er::Component {
  ER_COMPONENT(DemoRoom, er::Component)
 public:
  er::Ref<er::GameObject> door;
  er::Ref<er::GameObject> door_open;
  er::Ref<er::Text> message;
  static void describe(er::Describe<DemoRoom>& d) {
    d.field("door", &DemoRoom::door)
        .field("door_open", &DemoRoom::door_open)
        .field("message", &DemoRoom::message)
        .op("toggle_door", &DemoRoom::toggle_door);
  }
  void toggle_door() {
    open_ = !open_;
    // Each reference may be unset; that part is then skipped.
    if (door) door->set_active(!open_);
    if (door_open) door_open->set_active(open_);
    if (message) message->text = open_ ? "The door creaks open." : "The door is shut again.";
  }

 private:
  // Nothing applies this value at the start, so a scene should begin with door shown and door_open
  // hidden; the first toggle then swaps them.
  bool open_ = false;
};

}  // namespace

namespace er {

void register_game_components() {
  register_level_components();
  register_puzzle_components();
  component_registry().add<Heartbeat>();
  component_registry().add<DemoRoom>();
}

}  // namespace er
