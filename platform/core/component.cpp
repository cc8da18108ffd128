/*
 * Hands a component's timed calls, routines and changes of its enabled flag on to the world of the
 * object that owns it, keeping no schedule here. Named operations are instead looked up in the
 * class description and run at once. The scheduling methods reach through owner_ without a test,
 * so the component must already belong to an object.
 */
#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {

const ClassDesc& Component::class_desc() {
  static const ClassDesc d = [] {
    ClassDesc c;
    c.name = "Component";
    return c;
  }();
  return d;
}

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // Without an owner there is no world to tell, so only the flag changes.
  if (owner_) world().refresh_component(this);
}

bool Component::call(std::string_view op, const std::string& arg) {
  if (destroyed_) return false;
  const OpDesc* d = own_class_desc().find_op(op);
  if (!d) {
    log_error(std::string(type_name()) + " on " + (owner_ ? owner_->path() : std::string("?")) +
              ": no operation named \"" + std::string(op) + "\"");
    return false;
  }
  d->call(*this, arg);
  return true;
}

void Component::invoke(std::string_view op, float seconds, std::string arg) {
  world().schedule_invoke(this, std::string(op), seconds, -1.0f, std::move(arg));
}

void Component::invoke_repeating(std::string_view op, float first, float period, std::string arg) {
  // invoke() passes -1 as the period of a single call, so a negative period is raised to 0 to stay
  // distinct from it: -0.5 becomes 0.
  world().schedule_invoke(this, std::string(op), first, period < 0 ? 0 : period, std::move(arg));
}

void Component::cancel_invoke() { world().cancel_invokes(this); }
void Component::cancel_invoke(std::string_view op) { world().cancel_invokes(this, op, false); }
bool Component::is_invoking() const { return world().has_invoke(this); }
bool Component::is_invoking(std::string_view op) const { return world().has_invoke(this, op, false); }

RoutineHandle Component::start_routine(Routine r) { return world().start_routine(this, std::move(r)); }
void Component::stop_routine(RoutineHandle h) { world().stop_routine(h); }
void Component::stop_all_routines() { world().stop_routines_of(this); }

}  // namespace er
