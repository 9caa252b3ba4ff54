/*
 * Builds panels with three model positions from inline template text and checks that they follow
 * the player's active team and open the description of a tapped slot. A changed team goes through
 * the backend first, then the test waits for the panel's loads before it looks at the models.
 */
#include "description_fixture.h"
#include "game/characters/panel/character_model_panel.h"

namespace tarvo {
namespace {

using Slot = CharacterModelPanel::ModelType;

class ModelPanel : public DescriptionFixture {
 protected:
  CharacterModelPanel& Panel(bool disableAutoUpdate) {
    // Doubled braces are literal ones to fmt. The single pair after disableAutoUpdate takes the
    // bool, which fmt writes as true or false, just as JSON wants it.
    Node& root = Spawn(fmt::format(R"({{ "rect": {{}}, "Canvas": {{}},
      "CharacterModelPanel": {{ "characterMainModelPosition": "@Main", "characterSupport1ModelPosition": "@Left",
                              "characterSupport2ModelPosition": "@Right", "disableAutoUpdate": {} }},
      "children": [ {{ "name": "Main", "rect": {{ "size": [200, 200] }} }},
                    {{ "name": "Left", "rect": {{ "size": [200, 200], "left": 0 }} }},
                    {{ "name": "Right", "rect": {{ "size": [200, 200], "right": 0 }} }} ] }})",
                                   disableAutoUpdate));
    return *root.Get<CharacterModelPanel>();
  }

  void WaitForModels(const CharacterModelPanel& panel) {
    // Loads begin some time after a change. Without these frames the count could still be 0 and
    // the wait would end too early.
    RunFrames(2);
    WaitUntil([&] { return panel.ModelsLoading() == 0; }, "the panel's models");
  }
};

TEST_F(ModelPanel, ShowsTheTeamAsItChangesUnlessToldNotTo) {
  auto& panel = Panel(false);
  auto& still = Panel(true);
  panel.StartRoutine(panel.UpdateCharacterModels());
  WaitForModels(panel);
  EXPECT_TRUE(panel.LoadedModel(Slot::MainCharacter));
  EXPECT_FALSE(panel.LoadedModel(Slot::Support1)) << "a team without supports shows its main character alone";

  tarvocore::PlayerLoadout team = *UserData().ActiveLoadout();
  team.SupportCharacterIDs = {"halrin_01", "mobey_01"};
  UserData().SetPlayerLoadout(team);
  WaitForBackend();
  WaitForModels(panel);
  EXPECT_TRUE(panel.LoadedModel(Slot::Support1));
  EXPECT_TRUE(panel.LoadedModel(Slot::Support2));
  EXPECT_FALSE(still.LoadedModel(Slot::MainCharacter)) << "this one loads only when asked";

  team.SupportCharacterIDs = {"halrin_01", ""};
  UserData().SetPlayerLoadout(team);
  WaitForBackend();
  WaitForModels(panel);
  EXPECT_FALSE(panel.LoadedModel(Slot::Support2)) << "an emptied slot lets its model go";
}

TEST_F(ModelPanel, OpensTheDescriptionOfATappedSlot) {
  auto& panel = Panel(true);
  // Index 0 is the main character and 1 the first support. The frames that follow give a screen
  // opened by mistake time to show.
  panel.OpenDescriptionScreen(1);  // No first support.
  RunFrames(3);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::CharacterDescription));
  panel.OpenDescriptionScreen(0);
  WaitForDescription();
  EXPECT_EQ(TextOf("Title/Name"), "Vekt");
  Leave();
}

}  // namespace
}  // namespace tarvo
