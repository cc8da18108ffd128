/*
 * Runs each request in two steps, an effect that does the work and an answer that reports it, each
 * due by time or by an explicit release. Each run takes the functions posted by other threads
 * first, then the due effects, then the due answers. Only the posted list is guarded by a mutex,
 * so everything else here belongs to the frame loop's thread. Planted faults are kept apart, one
 * per operation, until a caller takes them.
 */
#include "platform/services/requests.h"

#include <algorithm>

#include "platform/core/world.h"

namespace er::services {

// There is no default case, so a compiler can warn when a new operation lacks a name.
std::string_view op_name(Op op) {
  switch (op) {
    case Op::Initialize: return "initialize";
    case Op::SignInAnonymously: return "sign in anonymously";
    case Op::SignInWithPlayGames: return "sign in with Play Games";
    case Op::LinkWithPlayGames: return "link with Play Games";
    case Op::UpdatePlayerName: return "update player name";
    case Op::PlayGamesAuthenticate: return "Play Games authenticate";
    case Op::PlayGamesServerCode: return "Play Games server code";
    case Op::StoreListKeys: return "store list keys";
    case Op::StoreLoad: return "store load";
    case Op::StoreLoadAll: return "store load all";
    case Op::StoreSave: return "store save";
    case Op::StoreDelete: return "store delete";
    case Op::CallFunction: return "call function";
    case Op::AddScore: return "add score";
    case Op::GetScores: return "get scores";
    case Op::FetchRemoteConfig: return "fetch remote config";
    case Op::ContentSize: return "content size";
    case Op::ContentDownload: return "content download";
    case Op::ContentLoad: return "content load";
    case Op::ContentUnload: return "content unload";
    case Op::AdsInitialize: return "ads initialize";
    case Op::AdsLoad: return "ads load";
    case Op::AdsShow: return "ads show";
    case Op::HttpGet: return "http get";
  }
  return "?";
}

Requests::Requests(World& world) : world_(world) {}

// Only the effect gets its due time here; the answer's is set once the effect has run. Unscaled
// time keeps requests moving when game time is slowed or paused, and a negative extra delay counts
// as 0.
void Requests::add(Op op, std::function<void()> effect, std::function<void()> answer, double extra_delay) {
  Entry e;
  e.id = next_id_++;
  e.op = op;
  e.effect = std::move(effect);
  e.answer = std::move(answer);
  e.extra_delay = std::max(0.0, extra_delay);
  e.made_frame = world_.time().frame_count;
  e.effect_due = world_.time().unscaled_time + latency_.effect;
  entries_.push_back(std::move(e));
}

std::vector<Requests::Pending> Requests::pending() const {
  std::vector<Pending> out;
  for (const Entry& e : entries_) out.push_back({e.id, e.op, e.effect_done});
  return out;
}

// An order of 0 means not released. False for an unknown id, an effect already run or one already
// released, so a repeated release does not change its place.
bool Requests::release_effect(std::uint64_t id) {
  for (Entry& e : entries_)
    if (e.id == id && !e.effect_done && !e.effect_order) {
      e.effect_order = release_seq_++;
      return true;
    }
  return false;
}

// May come before the effect has run; the answer then waits for it, as run picks answers only from
// entries whose effect is done.
bool Requests::release_answer(std::uint64_t id) {
  for (Entry& e : entries_)
    if (e.id == id && !e.answer_order) {
      e.answer_order = release_seq_++;
      return true;
    }
  return false;
}

// Covers the requests queued now; later ones follow the holds and due times again.
void Requests::release_all() {
  for (Entry& e : entries_) {
    if (!e.effect_done && !e.effect_order) e.effect_order = release_seq_++;
    if (!e.answer_order) e.answer_order = release_seq_++;
  }
}

// A positive count is used up by take_fault and a negative one lasts until cleared. A second call
// for the same operation replaces the first.
void Requests::fail(Op op, ServiceError error, int times) {
  if (times == 0) return clear_fault(op);
  faults_[op] = Fault{std::move(error), times};
}

void Requests::clear_faults() { faults_.clear(); }
void Requests::clear_fault(Op op) { faults_.erase(op); }

std::optional<ServiceError> Requests::take_fault(Op op) {
  auto it = faults_.find(op);
  if (it == faults_.end()) return std::nullopt;
  // Copied before the erase that would destroy it. With times at 2, the first take leaves 1, the
  // second removes the fault and a third finds none.
  ServiceError e = it->second.error;
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return e;
}

void Requests::post(std::function<void()> fn) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(fn));
}

void Requests::run() {
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(posted_mutex_);
    // Swapped out so that the functions run without the lock: one that posts again does not
    // deadlock, and its function waits for the next run.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();

  const std::uint64_t frame = world_.time().frame_count;
  const double now = world_.time().unscaled_time;
  // The steps due now: released ones in release order, then by time in
  // request order. Taken by id, since running one may queue more.
  auto due = [&](bool answers) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> released;  // order, id
    std::vector<std::uint64_t> timed;
    for (const Entry& e : entries_) {
      // A request made in this frame waits for a later one even with no latency, so its caller has
      // the task in hand before anything happens.
      if (e.made_frame >= frame) continue;
      if (answers ? !e.effect_done : e.effect_done) continue;
      const std::uint64_t order = answers ? e.answer_order : e.effect_order;
      // A release overrides both the hold and the due time.
      if (order) released.emplace_back(order, e.id);
      else if (!(answers ? hold_answers_ : hold_effects_) && (answers ? e.answer_due : e.effect_due) <= now)
        timed.push_back(e.id);
    }
    std::sort(released.begin(), released.end());
    std::vector<std::uint64_t> ids;
    for (auto& [order, id] : released) ids.push_back(id);
    ids.insert(ids.end(), timed.begin(), timed.end());
    return ids;
  };
  auto find = [&](std::uint64_t id) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
  };
  for (std::uint64_t id : due(false)) {
    // Looked up again each time, since an earlier step may have dropped or added entries.
    auto it = find(id);
    if (it == entries_.end()) continue;
    // The effect is moved out and the entry updated before the call, because the effect may queue
    // requests and leave the iterator invalid. With an answer latency of 0.2 and an extra delay of
    // 0.5, an effect run at 10.0 has its answer due at 10.7.
    auto effect = std::move(it->effect);
    it->effect_done = true;
    it->answer_due = now + latency_.answer + it->extra_delay;
    effect();
  }
  // Gathered after the effects have run, so with no answer delay both steps happen in the same
  // frame.
  for (std::uint64_t id : due(true)) {
    auto it = find(id);
    if (it == entries_.end()) continue;
    auto answer = std::move(it->answer);
    // Erased before the call, so the answer finds its request no longer pending and may change the
    // queue freely.
    entries_.erase(it);
    answer();
  }
}

// Discards queued steps without running them, so the dropped requests get no answer from here.
void Requests::drop_all() {
  entries_.clear();
  std::lock_guard lock(posted_mutex_);
  posted_.clear();
}

}  // namespace er::services
