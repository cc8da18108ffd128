#pragma once
// A value turned by steps against a cap, and the quarter turns of the
// turning boards counted on it.
namespace er::dial {

// How a stepped value meets its cap.
enum class AtCap {
  None,     // no cap
  Clamp,    // held within lo..hi
  Refuse,   // a step that would land on lo is refused: the value stays
  Restart,  // a step past hi starts over from the step alone
};

template <class T>
struct Cap {
  AtCap rule = AtCap::None;
  T lo{}, hi{};
};

template <class T>
struct Stepped {
  T value;
  bool capped;  // the cap changed the step
};

// One step of `by` from `from` under the cap.
template <class T>
Stepped<T> capped_step(T from, T by, const Cap<T>& cap) {
  const T to = from + by;
  switch (cap.rule) {
    case AtCap::None: break;
    case AtCap::Clamp:
      if (to < cap.lo) return {cap.lo, true};
      if (to > cap.hi) return {cap.hi, true};
      break;
    case AtCap::Refuse:
      if (to == cap.lo) return {from, true};
      break;
    case AtCap::Restart:
      if (to > cap.hi) return {by, true};
      break;
  }
  return {to, false};
}

// A turn of `by` degrees on from `from`: past a non-zero `cap` the count
// starts over from the step alone (`capped`: the piece goes back to 0 before
// it turns), and a whole number of turns counts 0 again.
inline Stepped<int> capped_turn(int from, int by, int cap) {
  Stepped<int> s = capped_step(from, by, cap != 0 ? Cap<int>{AtCap::Restart, 0, cap} : Cap<int>{});
  if (s.value % 360 == 0) s.value = 0;
  return s;
}

}  // namespace er::dial
