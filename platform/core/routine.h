#pragma once
// Frame-resumed routines on C++20 coroutines. The coroutine types live here
// alone so that another compiler's library can be fitted in one place.
//
//   Routine blink() {
//     co_await wait_seconds(0.5f);   // scaled time
//     co_await next_frame();
//     co_await end_of_frame();       // after this frame's render
//     co_await wait_until([&] { return done; });
//     co_await other_routine();      // runs it and waits for its end
//   }
//
// A lambda that captures by value is given a name before the co_await:
// g++ 12 corrupts the routine's locals when such a lambda is a temporary of
// the co_await expression (`co_await wait_until([x] {...})`).
#if __has_include(<coroutine>)
#include <coroutine>
namespace er::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace er::coro
#else
// libc++ before 15 (emscripten 3.1.6) has only the Coroutines TS header,
// which clang flags as deprecated wherever a coroutine is compiled.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace er::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace er::coro
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace er {

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Until, Child };

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = coro::coroutine_handle<RoutinePromise>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

  // Awaiting a routine from another routine runs it as a child.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_{};
};

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  double until = 0;               // scaled time, for Seconds
  std::uint64_t frame = 0;        // frame the wait was made in
  std::function<bool()> predicate;
  Routine child;                  // for Child waits
  std::shared_ptr<bool> finished = std::make_shared<bool>(false);

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  coro::suspend_always final_suspend() noexcept {
    *finished = true;
    return {};
  }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }
};

// Awaitables. Each records what the routine waits for in its promise; the
// world's routine phase resumes it once that holds.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.valid(); }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

inline WaitSeconds wait_seconds(float s) { return {s}; }
inline NextFrame next_frame() { return {}; }
inline EndOfFrame end_of_frame() { return {}; }
inline WaitUntil wait_until(std::function<bool()> p) { return {std::move(p)}; }

}  // namespace er
