// What a match needs of every character's content. Without any one of these it hangs, or deals no damage.

#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/assets/sound_bank.h"
#include "engine/assets/text_asset.h"
#include "game/battle/behaviours/controller_callback_animation_behaviour.h"
#include "game/battle/behaviours/disable_on_exit_animation_behaviour.h"
#include "game/battle/behaviours/final_hit_behaviour.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/cinematics/cinematic_animation_behaviour.h"
#include "game/battle/cinematics/skill_cutscene_transition_animation_behaviour.h"
#include "game/battle/events/animation_state_event_behaviour.h"
#include "game/battle/events/animation_state_event_group.h"
#include "game/battle/events/types/play_audio_event_type.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;
using State = StateGraph::State;

// Gives the first behaviour whose prototype is a T or derives from it, or null if the state has
// none, so callers check the result before they read its fields.
template <class T>
const T* BehaviourOf(const State& state) {
  for (const auto& behaviour : state.Behaviours) {
    if (const auto* match = dynamic_cast<const T*>(behaviour.Prototype.get())) return match;
  }
  return nullptr;
}

/// One of a character's animation sets, with the event groups that the loader gives it.
class AnimationSet {
 public:
  /// `prefix` is the character's id, with "_support" for that set.
  AnimationSet(const std::string& id, const std::string& prefix)
      : controller(
            Resources::Require<AnimatorController>(fmt::format("packages/{}_anims/{}_aoc", id, prefix))) {
    // The four groups are joined into one list for each animation type. Events therefore stand in
    // the order of these kinds, not in the order of their times.
    for (const char* kind : {"audio", "effect", "reaction", "vfx"}) {
      const auto group = Resources::Require<AnimationStateEventGroup>(
          fmt::format("packages/{}_events/{}_{}_events", id, prefix, kind));
      for (const auto& [type, list] : group->animationStateEvents) {
        std::ranges::copy(list.eventList, std::back_inserter(Events[type]));
      }
    }
  }

  const StateGraph::Layer& Layer() const { return controller->Graph().Layers.front(); }
  // States are looked up by the enum's name in the first layer only. A missing state makes value()
  // throw, which fails the test instead of reading a wrong state.
  const State& operator[](CharacterAnimType type) const {
    return Layer().States[Layer().FindState(EnumName(type)).value()];
  }
  bool HasClip(CharacterAnimType type) const { return controller->ClipOf((*this)[type]) != nullptr; }

  /// The state that the type's trigger leads to from anywhere.
  std::string Triggered(CharacterAnimType type) const {
    const auto trigger = controller->Graph().FindParameter(EnumName(type));
    for (const auto& transition : Layer().FromAnyState) {
      // A transition that asks for a second condition does not count, since the trigger alone
      // would not take it. The first match wins, and an empty string means there is none.
      if (transition.Conditions.size() == 1 && transition.Conditions[0].Parameter == trigger)
        return Layer().States[transition.To].Name;
    }
    return "";
  }

  /// The state that follows by itself when this one has played through.
  std::string After(CharacterAnimType type) const {
    for (const auto& transition : (*this)[type].Transitions) {
      // Only an unconditional exit at exactly 1 counts as playing through; one at 0.9 would cut
      // the animation short and is passed over.
      if (transition.Conditions.empty() && transition.ExitTime == 1)
        return Layer().States[transition.To].Name;
    }
    return "";
  }

  /// The state that follows this one on the trigger alone.
  std::string OnTrigger(CharacterAnimType type, std::string_view trigger) const {
    const auto parameter = controller->Graph().FindParameter(trigger);
    for (const auto& transition : (*this)[type].Transitions) {
      // The exit time is not looked at here, only that this trigger is the sole condition.
      if (transition.Conditions.size() == 1 && transition.Conditions[0].Parameter == parameter)
        return Layer().States[transition.To].Name;
    }
    return "";
  }

  std::vector<float> TimesOf(CharacterAnimType type, eAnimationStateEventType kind) {
    std::vector<float> times;
    // The lookup adds an empty list for a type without events, which is why this method is not
    // const and its callers take the set by plain reference.
    for (const auto& event : Events[type]) {
      // A disabled event counts as absent, so a sole trigger that is disabled fails the check for
      // exactly one.
      if (event->EventType() == kind && !event->disabled) times.push_back(event->time);
    }
    return times;
  }

  std::map<CharacterAnimType, AnimationStateEvents> Events;

 private:
  // Keeps alive the graph that Layer() and operator[] hand out references into.
  std::shared_ptr<AnimatorController> controller;
};

// A state's name, its tag and the type its callback reports must all agree, because the lookups in
// AnimationSet go by the enum's name. The assertion on the callback guards the read of its type
// and ends the walk at the first state without one.
void ExpectNamedAndReported(const AnimationSet& set) {
  for (const State& state : set.Layer().States) {
    if (state.Name == "KO") continue;  // Nothing waits on the loser who lies there.
    SCOPED_TRACE(state.Name);
    const auto* callback = BehaviourOf<ControllerCallbackAnimationBehaviour>(state);
    ASSERT_TRUE(callback);
    EXPECT_EQ(EnumName(callback->animType), state.Name);
    EXPECT_EQ(state.Tag, state.Name);
    EXPECT_TRUE(BehaviourOf<AnimationStateEventBehaviour>(state));
  }
}

// Checks one move from its trigger to the state that follows it. An ordinary move is entered
// directly and falls back to Idle. The super is split in three: its trigger leads to
// Super_1_Intro, and Super_1 itself runs on into Super_1_Outro.
void ExpectLandsOnce(AnimationSet& set, CharacterAnimType type) {
  SCOPED_TRACE(EnumName(type));
  EXPECT_TRUE(set.HasClip(type));
  EXPECT_EQ(set.Triggered(type), EnumName(type == Super_1 ? Super_1_Intro : type));
  EXPECT_EQ(set.After(type), EnumName(type == Super_1 ? Super_1_Outro : Idle));

  const auto triggers = set.TimesOf(type, eAnimationStateEventType::TriggerEffect);
  // Two effects would strike twice and none would never strike. This has to be an assertion, as
  // triggers[0] is read below.
  ASSERT_EQ(triggers.size(), 1u);
  // After() has the state leave at 1, so the effect must come before that.
  EXPECT_LT(triggers[0], 1);
  const auto cancels = set.TimesOf(type, eAnimationStateEventType::ComboCancel);
  // A move that can be comboed needs exactly one cancel point and any other must have none. The
  // loop below then requires the cancel to come after the effect, so that a combo cannot cut the
  // effect off.
  EXPECT_EQ(cancels.size(), CharacterAnimTypeExtension::IsComboableAttack(type) ? 1u : 0u);
  for (const float cancel : cancels) {
    EXPECT_GT(cancel, triggers[0]);
  }
}

class StagingTest : public EngineTest, public testing::WithParamInterface<std::string> {
 protected:
  StagingTest() : EngineTest({.Content = true}) {}

  const std::string id = GetParam();
};

TEST_P(StagingTest, FightsToTheEnd) {
  AnimationSet battle(id, id);
  ExpectNamedAndReported(battle);
  for (const auto type : {Attack_1, Attack_2, Attack_3, Super_1}) {
    ExpectLandsOnce(battle, type);
  }
  const auto& database = RealBattleData()->CharacterDB;
  for (const std::string& skill : database.GetCharacter(id)->Skills) {
    // The skill's id leads to its ability, whose AnimType is text that has to be parsed into the
    // enum before the set can be asked about it.
    ExpectLandsOnce(battle, CharacterAnimTypeExtension::Parse(database.GetAbility(skill)->AnimType));
  }
  // The second hit reaction is entered at Get_Hit_2_In and left from Get_Hit_2_Out, so each list
  // names a different half of it. Victory stands only in this one, as no return to Idle is asked
  // of it.
  for (const auto type : {Intro_1, Get_Hit_1, Get_Hit_2_In, Victory}) {
    EXPECT_EQ(battle.Triggered(type), EnumName(type));
  }
  for (const auto type : {Intro_1, Super_1_Outro, Get_Hit_1, Get_Hit_2_Out, Idle_2, Idle_3}) {
    EXPECT_EQ(battle.After(type), "Idle") << EnumName(type);
  }
  // The super's cut-scene, once it is over, sets the trigger that its intro waits for.
  EXPECT_TRUE(BehaviourOf<SkillCutsceneTransitionAnimationBehaviour>(battle[Super_1_Intro]));
  // This is the link that ExpectLandsOnce leaves open. With it the chain is whole: trigger,
  // Super_1_Intro, Super_1, Super_1_Outro, Idle.
  EXPECT_EQ(battle.OnTrigger(Super_1_Intro, SkillCutsceneTransitionAnimationBehaviour::NEXT_STATE_TRIGGER),
            EnumName(Super_1));
  EXPECT_TRUE(BehaviourOf<CinematicAnimationBehaviour>(battle[Intro_1]));
  EXPECT_TRUE(BehaviourOf<FinalHitBehaviour>(battle[Get_Hit_1]));
  EXPECT_TRUE(BehaviourOf<FinalHitBehaviour>(battle[Get_Hit_2_In]));
}

TEST_P(StagingTest, SupportsAndLeaves) {
  AnimationSet support(id, id + "_support");
  ExpectNamedAndReported(support);
  ExpectLandsOnce(support, Support);
  const auto* exit = BehaviourOf<DisableOnExitAnimationBehaviour>(support[Support]);
  EXPECT_TRUE(exit && exit->applyToAnimationStateEventControllerObject);
}

TEST_P(StagingTest, SpeaksOnlyWithTheBanksOfItsDefinition) {
  const auto definition = Resources::Require<CharacterDefinition>(fmt::format("packages/{0}/{0}_def", id));
  EXPECT_EQ(definition->id, id);
  EXPECT_TRUE(definition->cutScenes.superIntro);

  // Each set is held against its own bank alone, so a battle sound that is found only in the
  // support bank fails.
  for (const auto& [bank, prefix] :
       {std::pair(definition->audioBank, id), std::pair(definition->supportAudioBank, id + "_support")}) {
    const auto sounds =
        SoundBank::Read(Resources::Require<BytesAsset>(fmt::format("packages/{}/{}", id, bank))->Bytes)
            .Events;
    const auto has = [&sounds](const std::string& path) {
      // Exactly one: a path that stands twice in the bank fails just like a missing one.
      return std::ranges::count(sounds, path, &SoundEvent::Path) == 1;
    };
    // The death sound is asked of the battle bank only; for the support set the first half is
    // already true.
    EXPECT_TRUE(prefix != id || has(definition->deathSound));
    const AnimationSet set(id, prefix);
    for (const auto& [type, events] : set.Events) {
      for (const auto& event : events) {
        const auto* sound = dynamic_cast<const PlayAudioEventType*>(event->GetAnimationStateEventType());
        // Events that play no sound give null from the cast. Sounds outside the characters' folder
        // do not belong to these banks and are skipped.
        if (!sound || !sound->audioEvent.starts_with("event:/Characters/")) continue;
        EXPECT_TRUE(has(sound->audioEvent)) << sound->audioEvent;
      }
    }
  }
}

// GoogleTest calls this while it registers the tests, before any fixture exists, so a missing list
// throws there and not within a single test.
std::vector<std::string> CharacterIds() {
  const Json characters = ReadTitleData("CharacterList").value();
  std::vector<std::string> ids;
  for (const Json& character : characters.AsArray()) {
    ids.push_back(character["ID"].AsString());
  }
  return ids;
}

// The id becomes part of the test's name, so ids must be unique and made of ASCII letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cast, StagingTest, testing::ValuesIn(CharacterIds()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace tarvo
