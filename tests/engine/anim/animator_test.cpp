/*
 * Runs animators, clip players and curves on small scenes written as JSON and checks what they
 * report and where they leave the nodes. Build spawns an actor with a Recorder, an Animator and a
 * child named Arm. Behaviours and clip events add lines to the Recorder as frames run, and Heard
 * takes them out, so each check covers only what came since the last one. Curves and mistakes in a
 * controller's JSON are also checked without a scene.
 */
#include "engine/anim/animator.h"

#include <gmock/gmock.h>

#include "engine/anim/clip_player.h"
#include "engine/scene/behaviour.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Collects what the behaviours and clips below report.
struct Recorder : Component {
  void Describe(Fields& fields) override {
    fields.Optional("level", Level);
    fields.Optional("tint", Tint);
    // Makes Note callable by name, which the clip event {"call": "Note"} relies on.
    fields.Handler("Note", &Recorder::Note);
  }
  void Note(const std::string& line) { Lines.push_back(line); }

  std::vector<std::string> Lines;
  float Level = 5;
  Color Tint;
};
const RegisterComponent<Recorder> RECORDER("AnimRecorder");

struct Telling : StateBehaviour {
  void Describe(Fields& fields) override {
    fields.Required("name", name);
    fields.Optional("onExit", onExit);
    fields.Optional("reportUpdates", reportUpdates);
    fields.Optional("triggerOnceOnExit", triggerOnceOnExit);
  }
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
    Tell(animator, "enter " + name);
  }
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override {
    if (reportUpdates) Tell(animator, fmt::format("{} at {:.2f}", name, state.NormalizedTime));
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override {
    // By the time a state is left, CurrentState already gives the state being entered. Equal
    // hashes therefore mean that the state was restarted.
    const bool hasMovedOn = animator.CurrentState().ShortNameHash != state.ShortNameHash;
    Tell(animator, "exit " + name + (hasMovedOn ? "" : " to itself"));
    // The line is told first because it needs the Recorder on the same node. Once the node is
    // destroyed the animator must not be used again, so "destroy" cannot be combined with
    // triggerOnceOnExit.
    if (onExit == "destroy") animator.GetNode().DestroyNow();
    if (onExit == "deactivate") animator.GetNode().SetActive(false);
    // The exchange empties the name, so the trigger is set on the first exit only.
    if (!triggerOnceOnExit.empty()) animator.SetTrigger(std::exchange(triggerOnceOnExit, {}));
  }
  static void Tell(Animator& animator, const std::string& line) { animator.Get<Recorder>()->Note(line); }

  std::string name;
  std::string onExit;
  bool reportUpdates = false;
  std::string triggerOnceOnExit;
};
const RegisterStateBehaviour<Telling> TELLING("Telling");

class AnimatorTest : public EngineTest {
 protected:
  void Build(const std::string& controller) {
    // Closes the Animator and adds the arm at (1, 2, 3), the rest position from which the tests
    // work out their expected values.
    const std::string rest = R"(}, "children": [{"name": "Arm", "position": [1, 2, 3]}]})";
    animator =
        Spawn(R"({"name": "Actor", "AnimRecorder": {}, "Animator": {"controller": )" + controller + rest)
            .Get<Animator>();
    arm = animator->GetNode().Find("Arm");
  }

  std::vector<std::string> Heard() { return std::exchange(animator->Get<Recorder>()->Lines, {}); }

  Handle<Animator> animator;
  Handle<Node> arm;
};

// Hurt can be entered from any state, but only when all three conditions hold. Its clip moves the
// arm by an offset from rest, from x = 1 to x = 5 within a second, and the way back to Idle fades
// for another second.
constexpr const char* FIGHTER = R"({
  "parameters": {"Hit": "trigger", "Guard": false, "power": 0},
  "states": {
    "Idle": {"behaviours": {"Telling": {"name": "Idle"}}},
    "Hurt": {"tag": "Reaction", "behaviours": {"Telling": {"name": "Hurt"}},
             "clip": {"tracks": {"Arm": {"offset.x": [[0, 0], [1, 4, "linear"]]}}},
             "transitions": [{"to": "Idle", "fade": 1}]}},
  "any": [{"to": "Hurt", "if": ["Hit", "!Guard", "power > 1"]}]})";

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionAndCallbacksComeInOrder) {
  Build(FIGHTER);
  animator->SetTrigger("Hit");
  RunFrames(3);
  EXPECT_THAT(Heard(), ElementsAre("enter Idle"));

  // Hit is not set again: it has stayed set while power was too low, and now lets the transition
  // through.
  animator->SetInteger("power", 2);
  RunFrames(3);
  EXPECT_THAT(Heard(), ElementsAre("exit Idle", "enter Hurt"));
  EXPECT_TRUE(animator->CurrentState().IsTag("Reaction"));

  // Half way through the clip the offset is 2, so the arm stands at x = 1 + 2 = 3.
  animator->Play("Hurt", 0.5f);
  RunFrames();
  EXPECT_THAT(Heard(), ElementsAre("exit Hurt to itself", "enter Hurt"));
  EXPECT_EQ(arm->LocalPosition(), Vec3(3, 2, 3));

  WaitUntil([&] { return animator->CurrentState().IsName("Idle"); });
  EXPECT_THAT(Heard(), ElementsAre("exit Hurt", "enter Idle"));
  // The fade leads from x = 5 back to 1 in one second, so 3 is expected after half of it, and
  // exactly 1 once 1.1 seconds have passed.
  RunSeconds(0.5);
  EXPECT_NEAR(arm->LocalPosition().x, 3, 0.3) << "half way back to rest";
  RunSeconds(0.6);
  EXPECT_EQ(arm->LocalPosition().x, 1);
}

TEST_F(AnimatorTest, ExitTimesCountWholePlaysOfALoop) {
  // Four frames a second make steps of 0.25. The first frame only enters the state, so six frames
  // end at 1.25, and the seventh reaches the exit time of 1.5.
  Time::SetTargetFrameRate(4);
  Build(R"({"states": {
    "Spin": {"behaviours": {"Telling": {"name": "Spin", "reportUpdates": true}},
             "clip": {"length": 1, "loop": true, "tracks": {"Arm": {"offset.x": [[0, 0], [1, 1, "linear"]]}}},
             "transitions": [{"to": "Rest", "exitTime": 1.5}]},
    "Rest": {"behaviours": {"Telling": {"name": "Rest"}}}}})");
  RunFrames(6);
  EXPECT_THAT(Heard(), ElementsAre("enter Spin", "Spin at 0.25", "Spin at 0.50", "Spin at 0.75",
                                   "Spin at 1.00", "Spin at 1.25"));
  // The loop has wrapped to 0.25, which is added to the rest position of 1. A clip held at its end
  // would give 2.
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 1.25f) << "the second play starts the clip again";
  RunFrames();
  EXPECT_THAT(Heard(), ElementsAre("Spin at 1.50", "exit Spin", "enter Rest"));
}

TEST_F(AnimatorTest, ATriggerSetAgainWhileItIsConsumedStaysSet) {
  Build(R"({"parameters": {"Go": "trigger"}, "states": {
    "A": {"behaviours": {"Telling": {"name": "A", "triggerOnceOnExit": "Go"}}, "transitions": [{"to": "B", "if": "Go"}]},
    "B": {"behaviours": {"Telling": {"name": "B"}}, "transitions": [{"to": "A", "exitTime": 0}]}}})");
  RunFrames();
  animator->SetTrigger("Go");
  // Leaving A sets Go again while the transition is using it up. As the new setting survives, A is
  // left a second time; were Go cleared after the callback, the animator would stop in A after one
  // round trip. The second exit sets nothing, so Go ends up false.
  RunFrames(6);
  EXPECT_THAT(Heard(), ElementsAre("enter A", "exit A", "enter B", "exit B", "enter A", "exit A", "enter B",
                                   "exit B", "enter A"));
  EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorTest, SurvivesBeingEndedByItsOwnBehaviour) {
  for (const std::string ending : {"destroy", "deactivate"}) {
    Build(R"({"parameters": {"Go": false}, "states": {
      "First": {"behaviours": {"Telling": {"name": "First", "onExit": ")" +
          ending + R"("}}, "transitions": [{"to": "Second", "if": "Go"}]},
      "Second": {"behaviours": {"Telling": {"name": "Second"}}}}})");
    animator->SetBool("Go", true);
    RunFrames(3);
    if (ending == "destroy") {
      EXPECT_FALSE(animator);
      continue;
    }
    // Activating the node starts again in First with Go back at its authored false. Had Go stayed
    // true, the animator would have left First once more within these frames.
    animator->GetNode().SetActive(true);
    RunFrames(3);
    EXPECT_THAT(Heard(), ElementsAre("enter First", "exit First", "enter First"));
  }
}

TEST_F(AnimatorTest, ClipsDriveFieldsMakeCallsAndCanBeOverridden) {
  Build(R"({"states": {"Pulse": {"slot": "Beat", "clip": {"length": 1, "loop": true,
    "tracks": {".": {"AnimRecorder.tint": "#FF000080", "AnimRecorder.level": [[0, 0], [1, 10, "linear"]]},
               "Arm": {"active": [[0, true], [0.2, false]], "scale": 2}},
    "events": [{"time": 0, "call": "Note", "with": "beat"}]}}}})");
  const auto own = AnimatorController::Override(animator->Controller());
  animator->SetController(own);
  RunSeconds(2.5);
  EXPECT_NEAR(animator->CurrentState().NormalizedTime, 2.5, 0.1);
  // The event at time 0 fires at the start of each play: at 0, 1 and 2 seconds.
  EXPECT_THAT(Heard(), ElementsAre("beat", "beat", "beat"));
  EXPECT_NEAR(animator->Get<Recorder>()->Level, 5, 1);
  EXPECT_EQ(animator->Get<Recorder>()->Tint.ToHex(), "#FF000080");
  EXPECT_EQ(arm->LocalScale(), Vec3(2));
  EXPECT_FALSE(arm->IsActiveSelf());

  // Takes effect in the state already playing. The new clip does not drive "active", so the arm
  // goes back to its own value and is active again.
  own->SetClip("Beat", Clip::Read(Json::Parse(R"({"tracks": {"Arm": {"position.y": 9}}})")));
  RunFrames();
  EXPECT_EQ(arm->LocalPosition(), Vec3(1, 9, 3));
  EXPECT_TRUE(arm->IsActiveSelf());
}

TEST_F(AnimatorTest, AClipPlayerPlaysClipsBuiltInCode) {
  Node& node = Node::Create("Prop");
  auto clip = std::make_shared<Clip>();
  clip->SetCurve("", "position.x", Curve::Constant(-1));
  // Replaces the constant set just before for the same property; otherwise x would stay at -1.
  clip->SetCurve("", "position.x", Curve::Linear(0, 0, 2, 8));
  const Quat quarter = AngleAxis(90, AXIS_UP);
  clip->SetCurve("", "quaternion.y", Curve::Constant(quarter.y));
  clip->SetCurve("", "quaternion.w", Curve::Constant(quarter.w));
  auto& player = node.Add<ClipPlayer>();
  player.AddClip("Slide", clip);

  EXPECT_FALSE(player.Play("Missing"));
  player.Play("Slide");
  // Half of two seconds is one, where the line from 0 to 8 has reached 4.
  player.SetNormalizedTime(0.5f);
  RunFrames();
  EXPECT_FLOAT_EQ(node.LocalPosition().x, 4);
  EXPECT_NEAR(node.Forward().x, 1, 1e-4);
  // Takes the clip past its two seconds. It stops, and x keeps the last value instead of returning
  // to rest.
  RunSeconds(1.1);
  EXPECT_FALSE(player.IsPlaying("Slide"));
  EXPECT_EQ(node.LocalPosition().x, 8);
}

TEST_F(AnimatorTest, AuthoringMistakesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": {"A": {"transitions": [{"to": "B"}]}}})", "there is no state \"B\""},
      {R"({"states": {"A": {}}, "any": [{"to": "A", "if": "Go"}]})", "there is no parameter \"Go\""},
      {R"({"states": {"A": {"behaviours": {"Nothing": {}}}}})", "A.Nothing: is not a state behaviour"},
      {R"({"states": {"A": {"clip": {"tracks": {".": {"scale": [[1, 0], [0, 1]]}}}}}})", "in order of time"},
      {R"({"base": {"states": {"A": {}}}, "clips": {"B": {}}})", "clips.B: is not a slot"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { AnimatorController::Read(Json::Parse(text)); },
                testing::ThrowsMessage<JsonError>(HasSubstr(message)));
  }
  // This controller can be read without an error: that Arm has no AnimRecorder only shows once the
  // clip meets the node. The mistake is then logged, not thrown, and only once in two frames.
  Build(R"({"states": {"A": {"clip": {"tracks": {"Arm": {"AnimRecorder.level": 1}}}}}})");
  RunFrames(2);
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("has no property AnimRecorder.level")));
}

TEST(Curve, EasesShapeTheWayToTheirKey) {
  // Values at time 2, midway between the keys (1, 0) and (3, 10). "in" gives 10 * 0.5^3 = 1.25,
  // "out" mirrors it, "back" overshoots the target of 10, and "step" holds the old value until the
  // key is reached.
  const std::pair<const char*, float> halfWay[] = {{"linear", 5},    {"in", 1.25}, {"out", 8.75},
                                                   {"back", 10.875}, {"step", 0},  {"smooth", 5}};
  for (const auto& [ease, value] : halfWay) {
    const auto curve = FromJson<Curve>(Json::Array({Json::Array({1, 0}), Json::Array({3, 10, ease})}));
    EXPECT_FLOAT_EQ(curve.Evaluate(2), value) << ease;
    EXPECT_EQ(curve.Evaluate(-1), 0);
    EXPECT_EQ(curve.Evaluate(3), 10);
  }
  auto ramp = Curve::Linear(0, 0, 2, 2);
  ramp.PreWrap = WrapMode::Loop;
  ramp.PostWrap = WrapMode::PingPong;
  // The ramp is two long: looping moves -0.5 to 1.5, and running back after the end takes 3.5 to 4
  // - 3.5 = 0.5.
  EXPECT_FLOAT_EQ(ramp.Evaluate(-0.5f), 1.5f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(3.5f), 0.5f);
}

}  // namespace
}  // namespace tarvo
