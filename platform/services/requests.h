#pragma once
// The queue between the game and the service stand-ins. Every call is a
// request in two steps: its effect (the service acts: a store write lands, a
// score counts) and its answer (the task completes and its waiters run).
// Both happen on the frame loop's thread, in the frame loop, never in the
// frame the request was made: the effect `effect` seconds of unscaled time
// after the request, the answer `answer` seconds after the effect.
//
// Tests can hold either step and release requests one by one in any order,
// and can make any operation fail with a chosen error.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services/task.h"

namespace er {
class World;
}

namespace er::services {

// Every operation a fault can be set for.
enum class Op {
  Initialize,
  SignInAnonymously,
  SignInWithPlayGames,
  LinkWithPlayGames,
  UpdatePlayerName,
  PlayGamesAuthenticate,
  PlayGamesServerCode,
  StoreListKeys,
  StoreLoad,
  StoreLoadAll,
  StoreSave,
  StoreDelete,
  CallFunction,
  AddScore,
  GetScores,
  FetchRemoteConfig,
  ContentSize,
  ContentDownload,
  ContentLoad,
  ContentUnload,
  AdsInitialize,
  AdsLoad,
  AdsShow,
  HttpGet,
};
std::string_view op_name(Op op);

struct Latency {
  double effect = 0.1;  // seconds from the request to its effect
  double answer = 0.1;  // seconds from the effect to the answer
};

class Requests {
 public:
  explicit Requests(World& world);
  Requests(const Requests&) = delete;
  Requests& operator=(const Requests&) = delete;

  void set_latency(Latency l) { latency_ = l; }
  Latency latency() const { return latency_; }

  // Holding a step keeps every request at that step until it is released.
  void hold_effects(bool on) { hold_effects_ = on; }
  void hold_answers(bool on) { hold_answers_ = on; }
  struct Pending {
    std::uint64_t id;
    Op op;
    bool effect_done;
  };
  // Requests not answered yet, oldest first.
  std::vector<Pending> pending() const;
  // Lets a held request's effect (or answer) happen in the next frame, after
  // the ones released before it. False when there is no such held step.
  bool release_effect(std::uint64_t id);
  bool release_answer(std::uint64_t id);
  // Releases every held step, oldest first.
  void release_all();

  // Faults: the next `times` requests of `op` (every one for times < 0) fail
  // with `error` at their effect, which then does not happen.
  void fail(Op op, ServiceError error, int times = -1);
  void clear_faults();
  void clear_fault(Op op);
  // The error a fault sets for the next request of `op`, used up by this call.
  std::optional<ServiceError> take_fault(Op op);

  // Queues a request. `effect` runs at the effect step and gives the answer;
  // `extra_answer_delay` adds to the answer step (an ad that plays a while).
  template <class T>
  Task<T> make(Op op, std::function<Result<T>()> effect, double extra_answer_delay = 0) {
    TaskSource<T> src;
    auto slot = std::make_shared<std::optional<Result<T>>>();
    add(op, [this, op, slot, effect = std::move(effect)] {
          if (auto e = take_fault(op)) slot->emplace(std::move(*e));
          else slot->emplace(effect());
        },
        [src, slot] { src.complete(std::move(**slot)); }, extra_answer_delay);
    return src.task();
  }

  // A task that fails on a later frame without any effect (a refused call).
  template <class T>
  Task<T> refuse(Op op, ServiceError error) {
    return make<T>(op, [error] { return Result<T>(error); });
  }

  // Work finished on another thread: `fn` runs on the frame loop's thread in
  // the next frame. Safe to call from any thread.
  void post(std::function<void()> fn);

  // Runs due steps (the world calls this once a frame).
  void run();
  // Drops everything pending without answering (at shutdown).
  void drop_all();

 private:
  struct Entry {
    std::uint64_t id;
    Op op;
    std::function<void()> effect, answer;
    double extra_delay;
    std::uint64_t made_frame;
    double effect_due, answer_due = 0;
    bool effect_done = false;
    std::uint64_t effect_order = 0, answer_order = 0;  // release order, 0: not released
  };
  void add(Op op, std::function<void()> effect, std::function<void()> answer, double extra_delay);

  World& world_;
  Latency latency_;
  bool hold_effects_ = false, hold_answers_ = false;
  std::deque<Entry> entries_;
  std::uint64_t next_id_ = 1, release_seq_ = 1;
  struct Fault {
    ServiceError error;
    int times;
  };
  std::map<Op, Fault> faults_;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace er::services
