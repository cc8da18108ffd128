/*
 * Registers a piece's fields by name and, when the piece starts, replaces its scale, position and
 * rotation with the object's local values. The sort order is replaced only if the object has a
 * SpriteRenderer; otherwise the earlier value stays.
 */
#include "level/hub/property.h"

#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/draw/sprite.h"

namespace er {

// One hub reference serves all pieces; each piece that starts sets it again.
Ref<er::Global> Property::Global;

void Property::describe(Describe<Property>& d) {
  d.field("val", &Property::val)
      .field("pro", &Property::pro)
      .field("pos", &Property::pos)
      .field("row", &Property::row)
      .field("col", &Property::col)
      .field("have_box", &Property::have_box)
      .field("scale", &Property::scale)
      .field("position", &Property::position)
      .field("rotation", &Property::rotation)
      .field("sort_order", &Property::sort_order).sorting_order()
      .field("id", &Property::id)
      .field("clip_mc", &Property::clip_mc)
      .field("rot_val", &Property::rot_val);
}

void Property::start() {
  GameObject& o = game_object();
  Global = er::Global::of(o);
  scale = o.local_scale();
  position = o.local_position();
  rotation = o.local_euler_angles();
  if (auto* sr = o.get_component<SpriteRenderer>()) sort_order = sr->sorting_order;
}

}  // namespace er
