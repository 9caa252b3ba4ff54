/*
 * Drives the tutorial steps that act on the character screen through a booted game, and checks
 * what they do to its cards and slots. The first test follows one script from step to step,
 * feeding the tap and the drop that two of its steps wait for. The second uses a script only to
 * reach the screen, then runs single actions there with values of its own. Both scripts end in a
 * wait of 1000 seconds, so the tutorial stands still while the last checks run. The screen may be
 * fetched only after the WaitForScreen step has passed.
 */
#include <gmock/gmock.h>

#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/tutorial/actions/loadout_actions.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LoadoutSteps : public ScriptedSteps {
 protected:
  // Builds the node's name from the id, so "mobey_01" finds "Character_mobey_01". Both lookups are
  // dereferenced at once, so the card must exist when this is called.
  static LoadoutElement& Card(std::string_view character) {
    return *FindNode(fmt::format("Character_{}", character))->Get<LoadoutElement>();
  }
};

// A new player has Vekt, Halrin and Mobey, with Vekt in the main slot.
TEST_F(LoadoutSteps, OpenOnlyWhatTheScriptAllowsAndWaitForTheTapAndTheDrop) {
  // In step "e" the entry for "all" comes first and the one for Mobey's card after it, so the
  // later entry must win for that card alone.
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "b"},
      {"Id": "b", "Action": "ScreenTransition", "Value": "characterselect", "NextStepId": "c"},
      {"Id": "c", "Action": "WaitForScreen", "Value": "CharacterSelect", "NextStepId": "d"},
      {"Id": "d", "Action": "ActivateLoadoutSlots", "Value": [{"EnableSlot": true, "IsLoadoutClickable": false},
                                                              {"EnableSlot": false, "IsLoadoutClickable": false}], "NextStepId": "e"},
      {"Id": "e", "Action": "LoadoutElementInteractability", "Value": [{"ID": "all", "Draggable": false, "Clickable": false},
          {"ID": "mobey_01_loadout_element", "Draggable": true, "Clickable": true}], "NextStepId": "f"},
      {"Id": "f", "Action": "FilterCharacters", "Value": ["mobey_01", "vekt_01", "nobody"], "NextStepId": "g"},
      {"Id": "g", "Action": "ToggleCharacterScrollMovement", "Value": "yes", "NextStepId": "h"},
      {"Id": "h", "Action": "WaitForLoadoutElementClicked", "Value": "mobey_01_loadout_element", "NextStepId": "i"},
      {"Id": "i", "Action": "WaitForLoadoutSlotDrop", "Value": "0", "NextStepId": "j"},
      {"Id": "j", "Action": "SetActiveLoadout", "Value": {"MainCharacterID": "vekt_01", "SupportCharacterIDs": ["mobey_01", ""],
          "SkillIDs": ["vekt_01_sp_01", "vekt_01_sp_02"], "Level": 1}, "NextStepId": "k"},
      {"Id": "k", "Action": "WaitForSeconds", "Value": "1000"})");
  // Step "h" is the first that needs the player, so reaching it means that "d" to "g" have all
  // completed, even "g" with its unreadable value.
  WaitForStep("h");
  auto& screen = dynamic_cast<CharactersScreen&>(*Ui().GetScreen(ScreenNames::CharacterSelect));
  const LoadoutWidget& widget = *screen.GetLoadoutWidget();
  WaitUntil([&] { return !widget.LoadingModels(); }, "the team");
  EXPECT_TRUE(widget.mainCharacterSlot->AllowDraggingIn);
  EXPECT_FALSE(widget.mainCharacterSlot->IsClickable || widget.supportCharacter1Slot->AllowDraggingIn);
  // "nobody" matches no card, so three names leave two: Mobey and Vekt. Halrin is filtered out.
  EXPECT_EQ(screen.ActiveElements().size(), 2);
  EXPECT_FALSE(Card("vekt_01").IsClickable || Card("vekt_01").GetDragHandler()->DragEnabled);
  EXPECT_TRUE(Card("mobey_01").IsClickable && Card("mobey_01").GetDragHandler()->DragEnabled);
  // ElementsAre with one matcher demands exactly one error, so the unknown name in the filter must
  // not have logged another.
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(R"("yes" is neither true nor false)")));
  Screenshot("tutorial_team_filtered");

  TapAt(PositionOf(Card("vekt_01").GetNode()));
  // Gives a wrong advance time to show before the step is read; without it the check could pass
  // too early.
  RunSeconds(1);
  EXPECT_EQ(CurrentStep(), "h") << "another card's tap is not the one awaited";
  TapAt(PositionOf(Card("mobey_01").GetNode()));
  WaitForStep("i");
  // The slots report a character put in place, by a drag or otherwise.
  widget.supportCharacter1Slot->onElementConfigured();
  EXPECT_EQ(CurrentStep(), "i");
  // Step "i" waits for slot "0", which is the main one, so only this report moves the script on
  // through "j" to "k".
  widget.mainCharacterSlot->onElementConfigured();
  WaitForStep("k");
  WaitForBackend();
  EXPECT_EQ(Player().ActiveLoadout()->MainCharacterID, "vekt_01");
  EXPECT_EQ(Player().ActiveLoadout()->GetSupportCharacterID(0), "mobey_01");
  WaitUntil([&] { return !widget.LoadingModels(); }, "the team");
  EXPECT_EQ(widget.mainCharacterSlot->LoadedCharacterId(), "vekt_01");
}

/// A step's value, and whether it leaves the thing that it names open to a tap and to a drag.
struct FlagCase {
  const char* name;
  const char* value;
  bool taps;
  bool drags;
};

TEST_F(LoadoutSteps, AFlagThatAStepLeavesOutIsOff) {
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForSeconds", "Value": "2", "NextStepId": "b"},
      {"Id": "b", "Action": "ScreenTransition", "Value": "characterselect", "NextStepId": "c"},
      {"Id": "c", "Action": "WaitForScreen", "Value": "CharacterSelect", "NextStepId": "d"},
      {"Id": "d", "Action": "WaitForSeconds", "Value": "1000"})");
  WaitForStep("d");
  auto& screen = dynamic_cast<CharactersScreen&>(*Ui().GetScreen(ScreenNames::CharacterSelect));
  const auto run = [&screen](TutorialAction& step, const char* value) {
    bool completed = false;
    // The action must call back before StartRoutine returns, since no frame is run between this
    // and the check below.
    screen.StartRoutine(step.ExecuteAction(value, [&completed] { completed = true; }));
    EXPECT_TRUE(completed);
  };

  // Each case follows the one before it, which left the card or slot otherwise.
  const FlagCase cards[] = {
      {"a card named and nothing more", R"([{"ID": "mobey_01_loadout_element"}])", false, false},
      {"every card tapped but not dragged", R"([{"ID": "all", "Clickable": true}])", true, false},
      {"one card dragged but not tapped", R"([{"ID": "mobey_01_loadout_element", "Draggable": true}])", false,
       true},
      {"both, for every card", R"([{"ID": "all", "Draggable": true, "Clickable": true}])", true, true},
  };
  // The third case shows the rule best: the second left Mobey's card open to a tap, and naming
  // only "Draggable" must close it again.
  for (const auto& [name, value, taps, drags] : cards) {
    SCOPED_TRACE(name);
    LoadoutElementInteractabilityTutorialAction step;
    run(step, value);
    EXPECT_EQ(Card("mobey_01").IsClickable, taps);
    EXPECT_EQ(Card("mobey_01").GetDragHandler()->DragEnabled, drags);
  }

  const LoadoutElementSlot& slot = *screen.GetLoadoutWidget()->mainCharacterSlot;
  // Each list has a single entry, which applies to the main slot, the only one looked at here.
  const FlagCase slots[] = {
      {"a slot given nothing", "[{}]", false, false},
      {"a drop without a tap", R"([{"EnableSlot": true}])", false, true},
      {"a tap without a drop", R"([{"IsLoadoutClickable": true}])", true, false},
  };
  for (const auto& [name, value, taps, drags] : slots) {
    SCOPED_TRACE(name);
    ActivateLoadoutSlotsTutorialAction step;
    run(step, value);
    EXPECT_EQ(slot.IsClickable, taps);
    EXPECT_EQ(slot.AllowDraggingIn, drags);
  }
}

}  // namespace
}  // namespace tarvo
