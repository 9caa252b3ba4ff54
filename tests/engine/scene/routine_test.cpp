/*
 * Runs coroutines on a component and checks when they start, wait, resume and end, by the order of
 * words in a shared trace. Steps leaves a word around its two waits and one more when its locals
 * go; After adds a word once whatever it awaits has finished. A test starts them on owner, runs
 * frames and compares Take(), which also empties the trace for the next check.
 */
#include "engine/scene/mailbox.h"
#include "probe.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Routines : public TracedTest {
 protected:
  /// Calls `midway` between its two waits, and shows when its locals are destroyed.
  Routine Steps(
      std::string name, std::function<void()> midway = [] {}) {
    // A shared_ptr made from null with a deleter still calls it, so "~" and the name are traced
    // whether the body ends, throws or is stopped at a wait.
    const std::shared_ptr<void> local(nullptr, [this, name](void*) { Add("~" + name); });
    Add(name + "1");
    co_await NextFrame();
    midway();
    Add(name + "2");
    co_await NextFrame();
    Add(name + "3");
  }

  template <class Awaited>
  Routine After(Awaited awaited, std::string name) {
    co_await awaited;
    Add(name);
  }

  // Declared before owner, which is added to it. That Probe has the silent default listener, so
  // its own hooks stay out of the trace.
  Handle<Node> node = Node::Create("owner");
  Probe& owner = node->Add<Probe>();
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitAndReturnToTheirCallerInTheSameFrame) {
  const RoutineHandle outer = owner.StartRoutine(After(Steps("a"), "caller"));
  EXPECT_EQ(Take(), "a1");
  RunFrames();
  EXPECT_EQ(Take(), "a2");
  RunFrames();
  EXPECT_EQ(Take(), "a3 ~a caller");
  EXPECT_FALSE(outer.IsRunning());
}

TEST_F(Routines, OneStartedInAnUpdateWaitsForTheNextFrame) {
  node->Add<Probe>([this](const std::string& hook) {
    if (hook == "update" && Time::FrameCount() == 1) owner.StartRoutine(Steps("a"));
  });
  RunFrames();
  EXPECT_EQ(Take(), "a1");
}

TEST_F(Routines, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  Time::SetTargetFrameRate(30);
  Time::SetScale(0.5f);
  owner.StartRoutine(After(Seconds(1), "scaled"));
  owner.StartRoutine(After(RealSeconds(1), "real"));
  // At 30 frames a second a real second takes 30 frames, and at half scale a scaled one takes 60.
  // So nothing has come after 29 frames, "real" has by 59, and "scaled" comes at 60.
  RunFrames(29);
  EXPECT_EQ(Take(), "");
  RunFrames(30);
  EXPECT_EQ(Take(), "real");
  RunFrames();
  EXPECT_EQ(Take(), "scaled");
}

TEST_F(Routines, AStallCountsInFullOnlyInUnscaledTime) {
  GetClock().Advance(60);
  RunFrames();
  EXPECT_EQ(Time::DeltaTime(), Time::MAX_DELTA_TIME);
  EXPECT_GT(Time::UnscaledDeltaTime(), 60);
}

TEST_F(Routines, OneStoppedFromInsideGoesOnlyToItsNextWait) {
  RoutineHandle self;
  // These run after the first wait, when self already holds the handle. Destruction comes last,
  // because the other ways need the node and owner alive.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"by its caller's handle", [&] { self.Stop(); }},
      {"by name", [&] { owner.StopRoutines("named"); }},
      {"by a routine that it starts",
       [&] { owner.StartRoutine(After(Until([&] { return self.Stop(), true; }), "x")); }},
      {"by deactivation, however brief", [&] { node->SetActive(false), node->SetActive(true); }},
      {"by destruction", [&] { node->DestroyNow(); }},
  };
  for (const auto& [name, stop] : ways) {
    SCOPED_TRACE(name);
    self = owner.StartRoutine(After(Steps("a", stop), "caller"), "named");
    RunFrames(3);
    EXPECT_THAT(Take(), testing::MatchesRegex("a1 (x )?a2 ~a"));
  }
}

TEST_F(Routines, OutliveADisabledComponentButNotAnInactiveNode) {
  owner.StartRoutine(Steps("a"));
  owner.SetEnabled(false);
  RunFrames();
  node->SetActive(false);
  EXPECT_FALSE(owner.StartRoutine(Steps("b")));
  RunFrames();
  EXPECT_EQ(Take(), "a1 a2 ~a");
}

TEST_F(Routines, AFollowerGoesOnWhenTheOtherEndsOrIsStopped) {
  Probe& other = Node::Create("other").Add<Probe>();
  // Captures nothing: what the body needs after its wait comes in as parameters, which live in the
  // coroutine's own frame.
  const auto follow = [](Routines* test, Probe* runner, Routine routine) -> Routine {
    co_await runner->StartRoutine(std::move(routine));
    test->Add("follower");
  };
  owner.StartRoutine(follow(this, &other, Steps("a")));
  RunFrames(2);
  EXPECT_EQ(Take(), "a1 a2 a3 ~a follower");

  owner.StartRoutine(follow(this, &other, Steps("b")));
  other.GetNode().DestroyNow();
  RunFrames();
  EXPECT_EQ(Take(), "b1 ~b follower");
}

TEST_F(Routines, AnExceptionEndsOneRoutineAlone) {
  owner.StartRoutine(After(Steps("a", [] { throw std::runtime_error("in the body"); }), "caller"));
  // False in frame 0, so the routine waits; a frame later the empty handle throws, which gives the
  // second error below.
  owner.StartRoutine(
      After(Until([] { return Time::FrameCount() > 0 && Handle<Node>()->Parent(); }), "never"));
  owner.StartRoutine(Steps("b"));
  RunFrames();
  EXPECT_EQ(Take(), "a1 b1 ~a caller b2");
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("in the body"), HasSubstr("empty")));
}

TEST_F(Routines, AnAnswerResumesItsRoutineAndIsHarmlessAfterItsOwnerDied) {
  const auto report = [](Routines* test, Answer<std::string> answer) -> Routine {
    test->Add(co_await answer);
  };
  const Answer<std::string> early;
  const Answer<std::string> onTime;
  const Answer<std::string> late;
  early("early");
  // The list copies the answers, yet calling the originals resumes the routines, so copies share
  // one result.
  for (const auto& answer : {early, onTime, late}) {
    owner.StartRoutine(report(this, answer));
  }
  EXPECT_EQ(Take(), "early");

  // The first call settles the answer, and the second changes nothing.
  onTime("first");
  onTime("second");
  RunFrames();
  EXPECT_EQ(Take(), "first");

  // Both wrappers are called after owner has died, directly and through the mailbox, and must then
  // do nothing.
  const std::function<void(bool)> callback = WhileAlive(&owner, &Probe::SetEnabled);
  const auto posted = WhileAlive(&owner, [this] { Add("posted"); });
  node->Destroy();
  RunFrames();
  late("late");
  callback(false);
  Engine::GetMailbox()->Post(posted);
  RunFrames();
  EXPECT_EQ(Take(), "");
}

}  // namespace
}  // namespace tarvo
