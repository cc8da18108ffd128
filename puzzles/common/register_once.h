#pragma once
// Registration that runs once however often it is asked for: each kind's
// register function is called by every library and test that needs the kind.
//
//   void register_my_kind_components() {
//     register_once([] { register_copies(my_tables(), copies_of<My_Kind, My_Data>("My_Kind")); });
//   }
//
// Each lambda is a type of its own, so each call site keeps its own flag. The
// flag is set before `fn` runs, so a registration that comes back to itself
// does nothing the second time.

namespace er {

template <class Fn>
void register_once(Fn fn) {
  static bool done = false;
  if (done) return;
  done = true;
  fn();
}

}  // namespace er
