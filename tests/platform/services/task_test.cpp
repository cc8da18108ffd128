// Main-thread tasks: when answers come, how they are waited for, and how a
// test holds and reorders the two steps of a request.
#include "services_fixture.h"

#include "platform/services/cloud_store.h"
#include "platform/services/remote_config.h"

namespace er::services {
namespace {

class Waiter : public Component {
  ER_COMPONENT(Waiter, Component)
 public:
  static void describe(Describe<Waiter>&) {}
};

using TaskTest = ServicesTest;

TEST_F(TaskTest, AnswersComeOnALaterFrameAfterTheLatency) {
  settings_.latency = {0.1, 0.2};
  restart();
  const double asked = world().time().unscaled_time;
  auto t = online().initialize();
  step(5);  // 1/60 s frames
  EXPECT_LT(world().time().unscaled_time - asked, 0.1);
  EXPECT_FALSE(online().initialized());
  step(2);
  EXPECT_TRUE(online().initialized());  // the effect, at 0.1 s
  step(9);
  EXPECT_FALSE(t.done());  // the answer is due 0.2 s after the effect
  step(4);
  EXPECT_TRUE(t.ok());

  // Without latency the answer still waits for the next frame.
  settings_.latency = {0, 0};
  restart();
  auto u = online().initialize();
  int answered_in = -1;
  u.then([&](const Result<Unit>&) { answered_in = static_cast<int>(world().time().frame_count); });
  const int asked_in = static_cast<int>(world().time().frame_count);
  EXPECT_FALSE(u.done());
  step();
  EXPECT_EQ(answered_in, asked_in + 1);
}

Task<int> two_calls(Online& o, std::vector<std::string>& log) {
  auto a = co_await o.initialize();
  log.push_back("initialised");
  if (!a.ok()) co_return a.error();
  auto b = co_await o.remote_config().fetch();
  log.push_back("fetched");
  co_return b.ok() ? 2 : 1;
}

Task<Unit> owned_wait(const Component* owner, Online& o, bool& went_on) {
  co_await owned_by(owner);
  co_await o.initialize();
  went_on = true;
  co_return Unit{};
}

TEST_F(TaskTest, RoutinesAndTaskCoroutinesWaitForAnswers) {
  std::vector<std::string> log;
  Task<int> chained = two_calls(online(), log);
  EXPECT_TRUE(log.empty());  // runs up to its first wait at once
  auto& holder = world().create_object("holder");
  auto* w = holder.add_component<Waiter>();
  std::optional<bool> routine_saw;
  w->start_routine([](Online& o, std::optional<bool>& saw) -> Routine {
    auto r = co_await o.initialize();
    saw = r.ok();
  }(online(), routine_saw));
  EXPECT_EQ(finish(chained).value(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"initialised", "fetched"}));
  step(2);
  EXPECT_EQ(routine_saw, true);

  // A coroutine or continuation tied to a component ends with it.
  bool went_on = false, then_ran = false;
  auto gone = owned_wait(w, online(), went_on);
  online().initialize().then(w, [&](const Result<Unit>&) { then_ran = true; });
  world().destroy_immediate(&holder);
  step(3);
  EXPECT_FALSE(went_on);
  EXPECT_FALSE(then_ran);
  EXPECT_FALSE(gone.done());
}

struct Counted {
  static inline int copies = 0;
  std::string text;
  explicit Counted(std::string t) : text(std::move(t)) {}
  Counted(const Counted& o) : text(o.text) { ++copies; }
  Counted(Counted&&) = default;
  Counted& operator=(const Counted&) = delete;
  Counted& operator=(Counted&&) = default;
};

Task<std::string> await_text(Task<Counted> t) {
  auto r = co_await std::move(t);
  co_return r.ok() ? r.value().text : std::string("failed");
}

// A waiting coroutine takes the answer over when nothing else can read it;
// while another handle or a later waiter still can, it gets a copy.
TEST_F(TaskTest, AnAwaitedAnswerIsMovedWhenNoOneElseReadsIt) {
  TaskSource<Counted> alone;
  Task<std::string> took = await_text(alone.task());
  Counted::copies = 0;
  alone.complete(Counted("answer"));
  EXPECT_EQ(finish(took).value(), "answer");
  EXPECT_EQ(Counted::copies, 0);

  TaskSource<Counted> waited, held;
  Task<std::string> before_then = await_text(waited.task());
  std::string later;
  waited.task().then([&](const Result<Counted>& r) { later = r.value().text; });
  Task<Counted> kept = held.task();
  Task<std::string> beside_handle = await_text(kept);
  waited.complete(Counted("waited"));
  held.complete(Counted("held"));
  EXPECT_EQ(finish(before_then).value(), "waited");
  EXPECT_EQ(later, "waited");
  EXPECT_EQ(finish(beside_handle).value(), "held");
  EXPECT_EQ(kept.value().text, "held");
  EXPECT_EQ(Counted::copies, 2);
}

TEST_F(TaskTest, HeldStepsTakeEffectAndAnswerInTheOrderReleased) {
  sign_in();
  CloudStore& store = online().store();
  requests().hold_effects(true);
  requests().hold_answers(true);
  std::vector<std::string> answered;
  store.force_save({{"k", 1}}).then([&](const Result<Unit>&) { answered.push_back("first"); });
  store.force_save({{"k", 2}}).then([&](const Result<Unit>&) { answered.push_back("second"); });
  auto pending = requests().pending();
  ASSERT_EQ(pending.size(), 2u);
  const auto first = pending[0].id, second = pending[1].id;
  step(5);
  EXPECT_TRUE(answered.empty());
  // The first write takes effect last, so it is the one that stays.
  ASSERT_TRUE(requests().release_effect(second));
  ASSERT_TRUE(requests().release_effect(first));
  step();
  EXPECT_TRUE(answered.empty());
  // Answers in yet another order.
  requests().release_answer(first);
  step();
  requests().release_answer(second);
  step();
  EXPECT_EQ(answered, (std::vector<std::string>{"first", "second"}));
  requests().hold_effects(false);
  requests().hold_answers(false);
  EXPECT_EQ(finish(store.load({"k"})).value().at("k"), 1);
}

}  // namespace
}  // namespace er::services
