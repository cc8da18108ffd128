/*
 * Suspending stores the kind of wait and its data in the routine's promise, where the resuming
 * side finds them.
 */
#include "platform/core/routine.h"

#include "platform/core/world.h"

namespace er {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  const Time& t = World::current().time();
  h.promise().wait = WaitKind::Seconds;
  // A wait of 0.5 begun at time 10 ends at 10.5.
  h.promise().until = t.time + seconds;
  h.promise().frame = t.frame_count;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::Frame;
  h.promise().frame = World::current().time().frame_count;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = WaitKind::EndOfFrame;
  h.promise().frame = World::current().time().frame_count;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitKind::Until;
  h.promise().predicate = predicate;
  h.promise().frame = World::current().time().frame_count;
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
  if (!child.valid()) return false;
  // Routines start suspended, so this runs the child up to its first wait, inside the parent's own
  // step.
  child.handle().resume();
  if (child.done()) return false;  // finished at once: go straight on
  h.promise().wait = WaitKind::Child;
  // The parent's promise now owns the child, so destroying the parent destroys it too.
  h.promise().child = std::move(child);
  return true;
}

}  // namespace er
