#pragma once
// Shared plumbing of the room components: the hub of a level, the named
// objects they reach through it, and their registration.
#include <string>
#include <string_view>

#include "platform/core/ref.h"

namespace er {

class Component;
class GameObject;
class Global;

// The hub of the level `c` belongs to, kept in `slot` (a class's static
// hub pointer, cleared when that hub goes); logs an error when there is none.
Global* find_hub(const Component& c, Ref<Global>& slot);

// The level canvas (the hub's `Canvas`, else the hub's own object).
GameObject& canvas_of(Global& hub);
// Canvas/Bg<n>.
GameObject* background_of(Global& hub, int n);
// zoom_container/<path>.
GameObject* in_container(Global& hub, std::string_view path);
// zoom_container/zoom<k>.
GameObject* view_of(Global& hub, int k);

void set_shown(GameObject* o, bool on);

// Calls an operation of the hub by name; a missing one is a logged error.
void hub_op(Global& hub, std::string_view op, const std::string& arg = {});

// Registers the room components; safe to call more than once.
void register_room_components();
// Puts the room components' class-wide state back to its program-start value.
void reset_room_program_state();

}  // namespace er
