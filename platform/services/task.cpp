/*
 * Runs what waits on a task and ends task coroutines that must not go on. Completing a task calls
 * run_waiters; a waiting task coroutine then goes through resume_frame, which checks the flag
 * alive_token gave for its owner. Frames also link themselves into one list, where
 * destroy_suspended_frames finds those still waiting. The list has no lock, so frames must be made
 * and destroyed on one thread.
 */
#include "platform/services/task.h"

#include <exception>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er::services {

std::string_view kind_name(ErrorKind k) {
  switch (k) {
    case ErrorKind::NotOpen: return "not open";
    case ErrorKind::NotInitialised: return "not initialised";
    case ErrorKind::NotSignedIn: return "not signed in";
    case ErrorKind::Authentication: return "authentication error";
    case ErrorKind::Request: return "request failed";
    case ErrorKind::Validation: return "validation error";
    case ErrorKind::RateLimited: return "rate limited";
    case ErrorKind::Store: return "store error";
    case ErrorKind::Function: return "function error";
    case ErrorKind::NotFound: return "not found";
    case ErrorKind::Ads: return "ads error";
    case ErrorKind::Cancelled: return "cancelled";
    case ErrorKind::Failed: return "failed";
  }
  return "failed";
}

std::string ServiceError::describe() const {
  std::string s(kind_name(kind));
  if (code) s += " (" + std::to_string(code) + ")";
  if (!message.empty()) s += ": " + message;
  return s;
}

namespace {

// Per-world flags that turn false when their component is destroyed.
class Lifetimes : public Service {
 public:
  explicit Lifetimes(World&) {}
  AliveToken token(const Component* c) {
    auto& slot = flags_[c];
    if (!slot) slot = std::make_shared<bool>(true);
    return slot;
  }
  void on_component_destroyed(Component& c) override {
    auto it = flags_.find(&c);
    if (it == flags_.end()) return;
    *it->second = false;
    // Without the erase, a later component at the same address would get this false flag. Tokens
    // already given out keep the flag itself alive.
    flags_.erase(it);
  }

 private:
  std::unordered_map<const Component*, std::shared_ptr<bool>> flags_;
};

detail::FrameBase* g_frames = nullptr;

// Frames left at program exit are destroyed, not leaked.
struct FramesAtExit {
  ~FramesAtExit() { detail::destroy_suspended_frames(); }
} g_frames_at_exit;

}  // namespace

// A null token means no owner, and resume_frame then resumes the coroutine.
AliveToken alive_token(const Component* c) {
  if (!c) return nullptr;
  if (c->destroyed()) return std::make_shared<const bool>(false);
  return c->world().service<Lifetimes>().token(c);
}

namespace detail {

void StateBase::run_waiters() {
  auto list = std::move(waiters);
  waiters.clear();
  waiters_left = list.size();
  for (auto& w : list) {
    // Lowered before the call so that the last waiter sees 0 and may move the answer out; of two
    // waiters, the first sees 1 and copies.
    --waiters_left;
    w();
  }
}

FrameBase::FrameBase() : next(g_frames) {
  if (g_frames) g_frames->prev = this;
  g_frames = this;
}

FrameBase::~FrameBase() {
  if (prev) prev->next = next;
  else g_frames = next;
  if (next) next->prev = prev;
}

void destroy_suspended_frames() {
  while (g_frames) g_frames->handle().destroy();
}

// A frame destroyed here never completes its own task, so the waiters of that task do not run.
void resume_frame(coro::coroutine_handle<> h, const AliveToken& owner) {
  if (owner && !*owner) h.destroy();
  else h.resume();
}

// Call it only while an exception is being handled: with none, `throw;` terminates the program.
void log_unhandled_error() {
  try {
    throw;
  } catch (const std::exception& e) {
    log_error(std::string("unhandled error in a task: ") + e.what());
  } catch (...) {
    log_error("unhandled error in a task");
  }
}

}  // namespace detail
}  // namespace er::services
