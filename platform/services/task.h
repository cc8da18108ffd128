#pragma once
// Main-thread tasks. A service call gives a Task<T> at once; its answer comes
// later on the frame loop's thread, as a value or a ServiceError. A task can
// be waited for in three ways:
//
//   task.then(this, [](const Result<T>& r) { ... });   // skipped once `this` is destroyed
//   Routine r() { auto res = co_await task; ... }       // in a routine
//   Task<int> f() {                                      // in a task of its own
//     co_await owned_by(this);                           // ends with `this`
//     auto res = co_await task;
//     co_return 42;                                      // or co_return some_error;
//   }
//
// Task coroutines start at once and run until their first wait. Nothing here
// throws: a failure is a Result holding an error.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/routine.h"

namespace er {
class Component;
}

namespace er::services {

// What kind of failure a call ended in; the callers tell these apart.
enum class ErrorKind {
  NotOpen,         // the services were not opened on a data folder
  NotInitialised,  // the services were not initialised
  NotSignedIn,     // the call needs a signed-in player
  Authentication,  // refused by the authentication service; `code` says why
  Request,         // the request failed (no network, transfer broken, server error)
  Validation,      // bad key, value too large, bad argument
  RateLimited,
  Store,           // any other cloud-store failure
  Function,        // the cloud function answered with an error
  NotFound,        // unknown leaderboard id, content key or placement
  Ads,             // the ad network refused; `code` says why
  Cancelled,       // released before it finished
  Failed,          // anything else (a file that would not load, an unhandled error)
};
std::string_view kind_name(ErrorKind k);

// Codes of authentication errors.
enum class AuthCode {
  None = 0,
  InvalidParameters = 1,
  InvalidProviderToken = 2,    // the Play Games code is unknown or used
  AccountAlreadyLinked = 3,    // the Play Games account belongs to another player
  AccountLinkLimitExceeded = 4,  // this player is linked to another Play Games account
  InvalidSessionToken = 5,
};

struct ServiceError {
  ErrorKind kind = ErrorKind::Failed;
  int code = 0;
  std::string message;

  static ServiceError auth(AuthCode c, std::string message) { return {ErrorKind::Authentication, static_cast<int>(c), std::move(message)}; }
  // "<kind>: <message>" (with the code when there is one).
  std::string describe() const;
};

// The value of a call that answers with nothing.
struct Unit {
  friend bool operator==(Unit, Unit) = default;
};

template <class T>
class Result {
  static_assert(!std::is_same_v<T, ServiceError>);

 public:
  Result(T value) : value_(std::move(value)) {}
  Result(ServiceError error) : error_(std::move(error)) {}
  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const ServiceError& error() const { return error_; }
  // The value, or `fallback` on failure.
  T value_or(T fallback) const { return ok() ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  ServiceError error_;
};

// Whether `c` has not been destroyed yet, as a flag that outlives it.
using AliveToken = std::shared_ptr<const bool>;
AliveToken alive_token(const Component* c);

namespace detail {

struct StateBase {
  bool done = false;
  std::vector<std::function<void()>> waiters;
  std::size_t waiters_left = 0;  // of those run_waiters is running now
  std::size_t readers = 0;       // Task handles (awaiters included)
  void run_waiters();
};

template <class T>
struct State : StateBase {
  std::optional<Result<T>> result;
  void complete(Result<T> r) {
    if (done) return;
    result.emplace(std::move(r));
    done = true;
    run_waiters();
  }
};

// Task coroutine frames still suspended; destroyed (never resumed) when the
// services shut down, so nothing they hold is leaked.
struct FrameBase {
  AliveToken owner;
  FrameBase* prev = nullptr;
  FrameBase* next = nullptr;
  FrameBase();
  ~FrameBase();
  FrameBase(const FrameBase&) = delete;
  FrameBase& operator=(const FrameBase&) = delete;
  virtual coro::coroutine_handle<> handle() = 0;
};
void destroy_suspended_frames();

// Resumes `h`, or destroys it when its owner is gone.
void resume_frame(coro::coroutine_handle<> h, const AliveToken& owner);

template <class T>
struct Promise;

struct OwnedBy {
  AliveToken token;
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(coro::coroutine_handle<P> h) noexcept {
    h.promise().owner = token;
    return false;
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Ties the running task coroutine to `c`: once `c` is destroyed, the
// coroutine ends at its next wait instead of going on.
inline detail::OwnedBy owned_by(const Component* c) { return {alive_token(c)}; }

template <class T>
class Task {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  Task() = default;
  explicit Task(std::shared_ptr<detail::State<T>> s) : s_(std::move(s)) { held(); }
  Task(const Task& o) : s_(o.s_) { held(); }
  Task(Task&& o) noexcept : s_(std::move(o.s_)) {}
  Task& operator=(Task o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  ~Task() {
    if (s_) --s_->readers;
  }

  // A task that has its answer already (an immediate failure, for one).
  static Task finished(Result<T> r) {
    auto s = std::make_shared<detail::State<T>>();
    s->complete(std::move(r));
    return Task(std::move(s));
  }

  bool valid() const { return s_ != nullptr; }
  bool done() const { return s_ && s_->done; }
  bool ok() const { return done() && s_->result->ok(); }
  bool failed() const { return done() && !s_->result->ok(); }
  // Only when done().
  const Result<T>& result() const { return *s_->result; }
  const T& value() const { return s_->result->value(); }
  const ServiceError& error() const { return s_->result->error(); }

  // Runs `fn` with the result when the task is done (at once when it is).
  void then(std::function<void(const Result<T>&)> fn) const {
    if (!s_) return;
    if (s_->done) return fn(*s_->result);
    s_->waiters.push_back([s = s_.get(), fn = std::move(fn)] { fn(*s->result); });
  }
  // The same, skipped when `owner` has been destroyed by then.
  void then(const Component* owner, std::function<void(const Result<T>&)> fn) const {
    then([token = alive_token(owner), fn = std::move(fn)](const Result<T>& r) {
      if (!token || *token) fn(r);
    });
  }

  struct Awaiter : WaitUntil {
    Task task;
    bool await_ready() const noexcept { return task.s_->done; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
      const auto& s = task.s_;
      if constexpr (std::is_same_v<P, RoutinePromise>) {
        // A routine polls once a frame.
        WaitUntil::predicate = [st = s] { return st->done; };
        WaitUntil::await_suspend(h);
      } else {
        s->waiters.push_back([h, owner = h.promise().owner] { detail::resume_frame(h, owner); });
      }
    }
    // The answer is moved out when nothing else can read it any more (no
    // other handle, no waiter still to run), else copied.
    Result<T> await_resume() {
      auto& s = *task.s_;
      if (s.readers == 1 && s.waiters_left == 0) return std::move(*s.result);
      return *s.result;
    }
  };
  Awaiter operator co_await() const& { return Awaiter{{}, *this}; }
  Awaiter operator co_await() && { return Awaiter{{}, std::move(*this)}; }

 private:
  void held() {
    if (s_) ++s_->readers;
  }
  std::shared_ptr<detail::State<T>> s_;
};

// The side that answers a task.
template <class T>
class TaskSource {
 public:
  TaskSource() : s_(std::make_shared<detail::State<T>>()) {}
  Task<T> task() const { return Task<T>(s_); }
  bool done() const { return s_->done; }
  void complete(Result<T> r) const { s_->complete(std::move(r)); }

 private:
  std::shared_ptr<detail::State<T>> s_;
};

namespace detail {

void log_unhandled_error();

template <class T>
struct Promise : FrameBase {
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
  std::optional<Result<T>> result;

  Task<T> get_return_object() { return Task<T>(state); }
  coro::suspend_never initial_suspend() noexcept { return {}; }
  // The frame goes first, then the waiters run, so a waiter never meets a
  // finished frame that is still alive.
  struct Final {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Promise> h) noexcept {
      auto s = h.promise().state;
      auto r = std::move(h.promise().result);
      h.destroy();
      if (r) s->complete(std::move(*r));
    }
    void await_resume() const noexcept {}
  };
  Final final_suspend() noexcept { return {}; }
  void return_value(Result<T> r) { result.emplace(std::move(r)); }
  void unhandled_exception() {
    log_unhandled_error();
    result.emplace(ServiceError{ErrorKind::Failed, 0, "unhandled error"});
  }
  coro::coroutine_handle<> handle() override { return coro::coroutine_handle<Promise>::from_promise(*this); }
};

}  // namespace detail
}  // namespace er::services
