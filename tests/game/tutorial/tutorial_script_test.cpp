// The tutorial's script is data that no compiler reads: these tests hold it to what its engine and steps
// need.

#include <gmock/gmock.h>

#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/tutorial/tutorial.h"
#include "script_check.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Templates that a screen puts into itself at run time.
const std::map<ScreenNames, std::vector<std::string>> INSERTED_TEMPLATES = {
    {ScreenNames::CharacterSelect, {"characters/loadout/loadout_widget"}},
    {ScreenNames::Multiplayer, {"characters/loadout/loadout_widget"}},
    {ScreenNames::PlayerProfile, {"characters/loadout/loadout_widget"}},
};

// Gathers all that the checker reads into one object. Each value() throws when its result holds
// nothing, so missing title data fails the test instead of leaving a gap that the checker might
// pass over.
TutorialScript RealScript() {
  TutorialScript script{
      .Steps = ReadTitleData("Tutorial 2.0").value(),
      .ScreensOnDemand = ReadTitleData("ScenesWithOnDemand").value(),
      .SequenceNames = ReadTitleData("LocalyticsTutorialData").value(),
      .Narratives = ReadTitleData("NarrativeSequence").value(),
      .Dialogs = ReadTitleData("VisualDialog").value(),
      .Wheels = ReadTitleData("server/FortuneWheel").value(),
      .AiProfiles = ReadTitleData("AIList").value(),
      .Arenas = ReadTitleData("ArenaData").value(),
  };
  // Kept in a variable so that the document outlives the loop over its array.
  const Json newPlayer = ReadTitleData("server/NewPlayer").value();
  for (const Json& id : newPlayer["Characters"].AsArray())
    script.StartingCharacters.insert(id.AsString());
  const Json shop = ReadTitleData("server/Shop").value();
  // A chest's button is tagged with its picture's name and a suffix, so an IconOrPrefabName of
  // "gacha_small" gives the key "gacha_small_button". The rarity plays no part in it.
  for (const auto& [rarity, chest] : shop["Chests"].AsObject())
    script.ChestButtonKeys.insert(chest["IconOrPrefabName"].AsString() + "_button");
  return script;
}

// Runs the checker with the real screen templates behind it. The checker asks for a screen's keys
// through a callback, and KeysOf answers from a cache that it fills one screen at a time.
class TutorialScriptCheck : public EngineTest {
 protected:
  TutorialScriptCheck() : EngineTest({.Content = true}) {}

  /// The keys of the real templates.
  const std::map<std::string, const Node*>* KeysOf(ScreenNames screen) {
    // The entry is made before the template is known to exist, so a screen without a template
    // leaves an empty one behind. Pointers into a std::map stay valid as it grows, so the maps
    // already handed out survive later calls.
    auto [entry, isNew] = keys.try_emplace(screen);
    if (isNew) {
      // The screen's own template goes first, since the order decides which node keeps a key that
      // occurs twice.
      std::vector<std::string> sources = {ScreenTemplatePath(screen)};
      if (INSERTED_TEMPLATES.contains(screen))
        std::ranges::copy(INSERTED_TEMPLATES.at(screen), std::back_inserter(sources));
      // Null says that the screen has no template, while an empty map says that it has one in
      // which nothing is tagged.
      if (!Templates::Find(sources.front())) return nullptr;
      for (const std::string& source : sources) {
        Templates::Find(source)->Visit([&](Node& node) {
          // Since emplace leaves an existing key alone, the first node found with a key is the one
          // kept.
          if (const auto* tag = node.Get<TutorialIdentifier>()) entry->second.emplace(tag->Key(), &node);
        });
      }
    }
    // The template is looked up again because a cached entry alone does not prove that there is
    // one: a second call for a screen without a template skips the block above and must still
    // return null.
    return Templates::Find(ScreenTemplatePath(screen)) ? &entry->second : nullptr;
  }

  std::vector<std::string> Check(const TutorialScript& script) {
    // The callback captures this, so it is good only while the fixture lives, which outlasts the
    // call.
    return CheckTutorialScript(script, [this](ScreenNames screen) { return KeysOf(screen); });
  }

  // Filled by KeysOf. Each test has its own fixture and so starts with an empty cache, but the
  // cases of a table within one test share it.
  std::map<ScreenNames, std::map<std::string, const Node*>> keys;
};

// The checker returns one text for each problem, so a failure here prints what is wrong with the
// script.
TEST_F(TutorialScriptCheck, TheGamesScriptKeepsEveryRule) {
  EXPECT_THAT(Check(RealScript()), IsEmpty());
}

TEST_F(TutorialScriptCheck, EveryStepReadsAndHasItsAction) {
  const auto steps = FromJson<std::vector<Tutorial>>(ReadTitleData("Tutorial 2.0").value());
  // Without this, a script that read as no steps at all would log no errors and pass.
  EXPECT_FALSE(steps.empty());
  EXPECT_THAT(TakeErrors(), IsEmpty());  // The reader logs each code that makes no action.
}

TEST_F(TutorialScriptCheck, EveryPackageThatItNamesExists) {
  // Takes a bare package name and adds the folder and the extension itself.
  const auto exists = [](const std::string& name) {
    return std::filesystem::exists(Resources::Folder() / Resources::PACKAGES_FOLDER /
                                   (name + std::string(Package::EXTENSION)));
  };
  const Json names = ReadTitleData("TutorialAssetBundles").value();
  for (const Json& name : names.AsArray())
    EXPECT_TRUE(exists(name.AsString())) << name.AsString();
  // A picture dialog shows the template of its package's own name.
  const Json dialogs = ReadTitleData("VisualDialog").value();
  for (const Json& step : dialogs.AsArray()) {
    // Only a step whose Action is 0 has a package's name as its Value, so the others are passed
    // over.
    if (step["Action"].AsInt() != 0) continue;
    const std::string name = step["Value"].AsString();
    EXPECT_TRUE(exists(name)) << name;
  }
}

/// A main tutorial of two sequences: one match, then home.
constexpr std::string_view SOUND_SCRIPT = R"([
  {"Id": "open", "TutorialSequence": 0, "TutorialStep": 0, "Action": "GoToBattle",
   "Value": {"EnemyLoadout": {"MainCharacterID": "pelva_01"}, "GemQueue": {"Gems": ["0,0,1,1"]}}, "NextStepId": "start"},
  {"Id": "start", "TutorialSequence": 0, "TutorialStep": 1, "Action": "ContinueToBattle", "Value": "true", "NextStepId": "tip"},
  {"Id": "tip", "TutorialSequence": 0, "TutorialStep": 2, "Action": "ShowTooltip",
   "Value": {"Id": "a", "TutorialIdentifier": "BattleBoard", "Message": "IDS_X"}, "NextStepId": "won"},
  {"Id": "won", "TutorialSequence": 0, "TutorialStep": 3, "Action": "WinBattle", "NextStepId": "menu"},
  {"Id": "menu", "TutorialSequence": 1, "TutorialStep": 0, "IsPreLoadStep": 1, "Action": "ScreenTransition",
   "Value": "Home", "NextStepId": "tour"},
  {"Id": "tour", "TutorialSequence": 1, "TutorialStep": 1, "Action": "WaitForButtonClick",
   "Value": {"TutorialIdentifier": "HomeWorldTourButton"}, "NextStepId": "home"},
  {"Id": "home", "TutorialSequence": 1, "TutorialStep": 2, "Action": "ScreenTransition", "Value": "Home"},
  {"Id": "hint", "TutorialSequence": 9, "TutorialType": 1, "TutorialSequenceRequired": [1], "Action": "ShowTooltip",
   "Value": {"Id": "b", "TutorialIdentifier": "HomeOnlineButton", "Message": "IDS_X"}}
])";

// Builds the small script with the first occurrence of `from` replaced by `to`, or unchanged when
// `from` is empty. The text must match the script's own to the letter, line breaks and indents
// included, and be long enough to pick out the intended step: "ShowTooltip" alone would find "tip"
// and never "hint".
TutorialScript Changed(std::string_view from, std::string_view to) {
  // Only the steps, the on-demand screens and the sequence names are replaced below. Characters,
  // chests, arenas and the rest stay the game's own, so the small script must agree with them too.
  TutorialScript script = RealScript();
  std::string text(SOUND_SCRIPT);
  if (!from.empty()) {
    const std::size_t at = text.find(from);
    // A pattern that matches nothing is reported here, as the case would otherwise test the
    // unchanged script. This expectation does not stop the function, hence the second test of `at`
    // before the replacement.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  script.Steps = Json::Parse(text);
  // Sequence 9 is that of the step "hint", the one step outside the main tutorial.
  script.ScreensOnDemand = Json::Parse(R"([{"ScreenName": "Home", "Sequences": [9]}])");
  // The names stand at their sequences' numbers: "Match" at 0, "Home" at 1 and "Hint" at 9. A new
  // sequence in the small script needs its name at the matching place.
  script.SequenceNames = Json::Parse(R"(["Match", "Home", "", "", "", "", "", "", "", "Hint"])");
  return script;
}

// Makes one change at a time to a script that is otherwise sound, and looks for the problem that
// the change should raise.
TEST_F(TutorialScriptCheck, FindsWhatWouldStrandANewPlayer) {
  // `problem` is a part of the expected message, or null when the script should raise none.
  struct Case {
    const char* name;
    std::string_view from, to;
    const char* problem;
  };
  // The first row changes nothing and proves the small script sound, without which the other rows
  // would mean little. A row may break a rule by value rather than by form: "0,0,9,1" still has
  // four numbers, but its 9 must be refused.
  const Case cases[] = {
      {"a sound script", "", "", nullptr},
      {"an id twice", R"("Id": "tip")", R"("Id": "start")", "shares its id"},
      {"a link to nothing", R"("NextStepId": "won")", R"("NextStepId": "gone")", "which is no step"},
      {"a sequence left unsaved", R"("Action": "WinBattle",)",
       R"("Action": "WinBattle", "IsFinalStep": "false",)", "without saving it"},
      {"an unreadable final flag", R"("Action": "WinBattle",)",
       R"("Action": "WinBattle", "IsFinalStep": "yes",)", "neither true nor false"},
      {"an exit before the last step", R"("TutorialStep": 3, "Action": "WinBattle")",
       R"("TutorialStep": 0, "Action": "WinBattle")", "shares its step number"},
      {"a cold start on no screen", R"("IsPreLoadStep": 1, "Action": "ScreenTransition")",
       R"("IsPreLoadStep": 1, "Action": "WaitForSeconds")", "while no screen is known to be open"},
      {"a key on another screen", R"("TutorialIdentifier": "HomeWorldTourButton")",
       R"("TutorialIdentifier": "BattleSuperButton")", "which nothing on Home is tagged with"},
      {"a hand on targets not yet lit", R"("Action": "ShowTooltip",
   "Value": {"Id": "a", "TutorialIdentifier": "BattleBoard", "Message": "IDS_X"})",
       R"("Action": "ShowGesture", "Value": {"Type": "SwipeDown", "Object": "BattleTargetColumn"})",
       "while no targets are lit"},
      {"a match without its start", R"("Action": "ContinueToBattle", "Value": "true")",
       R"("Action": "WaitForSeconds", "Value": "1")", "never started"},
      {"a match that never ends", R"("Action": "WinBattle")", R"("Action": "WaitForSeconds")",
       "no WinBattle step"},
      {"no gem queue", R"("GemQueue": {"Gems": ["0,0,1,1"]})", R"("GemQueue": {"Gems": []})", "no gem queue"},
      {"a broken pair", R"("0,0,1,1")", R"("0,0,9,1")", "four numbers"},
      {"an end away from home",
       R"("Id": "home", "TutorialSequence": 1, "TutorialStep": 2, "Action": "ScreenTransition", "Value": "Home")",
       R"("Id": "home", "TutorialSequence": 1, "TutorialStep": 2, "Action": "ScreenTransition", "Value": "Shop")",
       "without leading to the home screen"},
      {"an unreachable main sequence", R"("NextStepId": "menu")", R"("NextStepId": "")", "never reaches"},
      {"an on-demand tutorial during the main one", R"("TutorialSequenceRequired": [1])",
       R"("TutorialSequenceRequired": [])", "may start during the main tutorial"},
      {"a step of no action", R"("Action": "ShowTooltip",
   "Value": {"Id": "b")",
       R"("Action": "Dance",
   "Value": {"Id": "b")",
       "names no action"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const auto problems = Check(Changed(each.from, each.to));
    // One change can break several rules, so the expected problem need only be among those found,
    // whereas the sound script must raise none.
    if (each.problem)
      EXPECT_THAT(problems, testing::Contains(HasSubstr(each.problem)));
    else
      EXPECT_THAT(problems, IsEmpty());
  }
}

}  // namespace
}  // namespace tarvo
