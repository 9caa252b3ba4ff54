// The event system and the state behaviours, on small animators.

#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using testing::UnorderedElementsAre;

class AnimationEventsTest : public EngineTest {
 protected:
  AnimationEventsTest() : EngineTest({.Content = true}) {}

  /// A model whose one state, a second long, switches its lamp on at `time`.
  void SpawnModel(bool loops, float time) {
    // fmt turns the doubled braces into single ones and the bool into true or false, which keeps
    // the text valid JSON. The lamp starts switched off, or the first frame would count as a
    // firing.
    model = Spawn(fmt::format(
        R"({{"children": [{{"name": "Lamp", "active": false}}], "Animator": {{"controller": {{"states": {{
        "Idle": {{"tag": "Idle", "clip": {{"length": 1, "loop": {}, "tracks": {{}}}},
                  "behaviours": {{"AnimationStateEventBehaviour": {{}}}}}}}}}}}}}})",
        loops));
    model->Add<AnimationStateEventController>().AddGroup(AnimationStateEventGroup::Read(Json::Parse(fmt::format(
        R"({{"keys": ["Idle"], "values": [{{"eventList": [{{"time": {}, "toggleObjectEventType": {{"enabledObjects": ["Lamp"]}}}}]}}]}})",
        time))));
  }

  // Counts a frame in which the lamp is found lit, then switches it off, so that one firing isn't
  // counted twice. Two firings in the same frame would count as one. SpawnModel has to come first,
  // as model is dereferenced at once.
  int CountFirings(double seconds) {
    Node& lamp = *model->Find("Lamp");
    int firings = 0;
    for (const double end = Time::Elapsed() + seconds; Time::Elapsed() < end;) {
      RunFrames();
      firings += lamp.IsActiveSelf();
      lamp.SetActive(false);
    }
    return firings;
  }

  Handle<Node> model;
};

// The state lasts 1 second and is watched for 2.8. Without looping, its time runs on past the
// clip's end: an event at 1.5 still fires, one at 3 is out of reach. With looping, 0.5 is passed
// at 0.5, 1.5 and 2.5, but an event at 1 falls on the loop's end and is not fired.
TEST_F(AnimationEventsTest, AnEventFiresOnceForEachEntryOrLoop) {
  const struct {
    bool loops;
    float time;
    int firings;
  } cases[] = {{false, 0, 1}, {false, 0.5f, 1}, {false, 1.5f, 1}, {false, 3, 0},
               {true, 0, 3},  {true, 0.5f, 3},  {true, 1, 0}};
  for (const auto& [loops, time, firings] : cases) {
    SCOPED_TRACE(fmt::format("at {}, looping: {}", time, loops));
    SpawnModel(loops, time);
    EXPECT_EQ(CountFirings(2.8), firings);
    // Switching off and on must start the state over. If its time ran on instead, the event at 3
    // would fall into the second window, which would reach from 2.8 to 5.6.
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(CountFirings(2.8), firings) << "after the model was switched off in mid-state";
  }
}

// The event falls due at 0.5, while the controller is off until 0.8. It is expected in the next
// 0.1 seconds, so a missed event is held over and not lost.
TEST_F(AnimationEventsTest, ADisabledControllerCatchesUpAfterwards) {
  SpawnModel(false, 0.5f);
  auto& controller = *model->Get<AnimationStateEventController>();
  controller.SetEnabled(false);
  EXPECT_EQ(CountFirings(0.8), 0);
  controller.SetEnabled(true);
  EXPECT_EQ(CountFirings(0.1), 1);
}

TEST_F(AnimationEventsTest, AMalformedGroupIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"keys": ["Idle", "Victory"], "values": [{}]})", "there are 2 keys and 1 values"},
      {R"({"keys": ["Idle", "Idle"], "values": [{}, {}]})", "Idle is stored twice"},
      {R"({"keys": ["Idle"], "values": [{"eventList": [{"triggerEffectEventType": {}, "comboCancelEventType": {}}]}]})",
       "comboCancelEventType"},
      {R"({"keys": ["Idle"], "values": [{"eventList": [{"playAudioEventType": {"sound": ""}}]}]})", "sound"}};
  for (const auto& [text, message] : cases) {
    // Parsed outside the lambda, so that only a refusal by Read can satisfy the matcher.
    const Json stored = Json::Parse(text);
    EXPECT_THAT([&] { AnimationStateEventGroup::Read(stored); },
                ThrowsMessage<JsonError>(HasSubstr(message)));
  }
}

// The hand moves from 0 to 1 in one second, so after 2.3 seconds it should be near 0.3;
// subtracting 2 takes off the finished loops. The fade comes from p2outTransitionTime, not from
// the 0.1 beside it.
TEST_F(AnimationEventsTest, AClipPlayerFollowsItsStateAndIsHandedTheFade) {
  Node& node = Spawn(R"({"BattleCharacterController": {}, "children": [{"name": "Hand"}],
      "ClipPlayer": {"clips": {"Idle": {"tracks": {"Hand": {"position.x": [[0, 0], [1, 1, "linear"]]}}}}},
      "Animator": {"controller": {"states": {"Idle": {"clip": {"length": 1, "loop": true, "tracks": {}}, "behaviours": {
          "AnimClipTriggerBehaviour": {"animType": "Idle", "p1outTransitionTime": 0.1, "p2outTransitionTime": 0.2}}}}}}})");
  RunSeconds(2.3);
  EXPECT_NEAR(node.Find("Hand")->LocalPosition().x, node.Get<Animator>()->CurrentState().NormalizedTime - 2,
              0.04);
  EXPECT_FLOAT_EQ(node.Get<BattleCharacterController>()->NextAnimStateTransitionTime, 0.2f);
}

// A clip is recognised by its length. The null in the list must be skipped, so three visits have
// to give 1, 2 and 3 in some order. The test sets none of the triggers itself.
TEST_F(AnimationEventsTest, RandomAlternativesAllComeBeforeAnyRepeats) {
  Animator& animator = *Spawn(R"({
      "RandomAnimation": {"ManageUpdate": true, "TimeBetweenAlternative": 3, "Entry1Clip": {"length": 0.5, "tracks": {}},
          "AltClips": [{"length": 1, "tracks": {}}, null, {"length": 2, "tracks": {}}, {"length": 3, "tracks": {}}]},
      "Animator": {"controller": {
          "parameters": {"enter_intro_loop": "trigger", "exit_intro_loop": "trigger", "enter_alternative": "trigger"},
          "states": {
            "Start": {"transitions": [{"to": "RandomEntry1", "if": "enter_intro_loop"}]},
            "RandomEntry1": {"transitions": [{"to": "RandomIdle", "if": "exit_intro_loop"}]},
            "RandomIdle": {"transitions": [{"to": "RandomAlternative", "if": "enter_alternative"}]},
            "RandomAlternative": {"behaviours": {"RandomizeOnExitBehaviour": {}}, "transitions": [{"to": "RandomIdle"}]}}}}})")
                            .Get<Animator>();
  std::vector<float> lengths;
  while (lengths.size() < 3) {
    WaitUntil([&] { return animator.CurrentState().IsName("RandomAlternative"); });
    lengths.push_back(animator.CurrentState().Length);
    WaitUntil([&] { return animator.CurrentState().IsName("RandomIdle"); });
  }
  EXPECT_THAT(lengths, UnorderedElementsAre(1, 2, 3));
}

// EventIndexes [1, 0] gives the first cue the second event, start. The other behaviour has no such
// list and must still begin with start. After two frames one sound plays, after four both.
TEST_F(AnimationEventsTest, CuesThatArePassedTogetherSoundOneEachFrame) {
  const std::string back = "event:/UI/UI_ButtonPress_Back";
  const std::string start = "event:/UI/UI_ButtonPress_Start";
  for (const char* behaviour :
       {R"("AnimationStateAudioBehaviour": {"EventIndexes": [1, 0], "TriggerTimes": [0.2, 0.5]})",
        R"("RankUpAudioBehaviour": {"TriggerTimes": [0.2, 0.5]})"}) {
    SCOPED_TRACE(behaviour);
    Audio::GetMixer().LoadBuiltInBank("Master Bank");
    Spawn(fmt::format(R"({{"PlayAnimationAudio": {{"audioEvents": ["{}", "{}"]}},
                          "Animator": {{"controller": {{"states": {{"Instant": {{"behaviours": {{{}}}}}}}}}}}}})",
                      back, start, behaviour));
    RunFrames(2);
    EXPECT_THAT(Audio::GetMixer().PlayingEvents(), ElementsAre(start));
    RunFrames(2);
    EXPECT_THAT(Audio::GetMixer().PlayingEvents(), UnorderedElementsAre(start, back));
    // The next pass expects start alone, so nothing of this one may still be playing.
    Audio::GetMixer().UnloadBank("Master Bank");
  }
}

}  // namespace
}  // namespace tarvo
