#include <gmock/gmock.h>

#include "engine/scene/scene.h"
#include "game/characters/description/description_screen.h"
#include "game/shell/screens/scene_loader.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using DescriptionJourney = GameTest;

/// From the home screen a new player looks at the hero, plays its super, tries a colour that is not owned,
/// upgrades a skill with the blank fragments offered, and goes back home.
/// Whether the scene under the menus is shown: the home screen keeps it hidden behind its own picture.
bool IsArenaShown() {
  for (const Node* root : Scene::Roots()) {
    if (root->Name() == SceneLoader::ActiveSceneName()) return root->IsActiveSelf();
  }
  return false;
}

TEST_F(DescriptionJourney, TheHeroOpensItsDescriptionWhereASkillIsUpgradedAndTheWayHomeStaysOpen) {
  BootToHome();
  const bool arenaShown = IsArenaShown();
  Tap("HeroButton");
  WaitForScreen(ScreenNames::CharacterDescription);
  auto* screen = Ui().GetScreen<DescriptionScreen>(ScreenNames::CharacterDescription);
  WaitUntil([&] { return !screen->Busy(); }, "the model");
  Screenshot("journey_description");

  Tap("SuperCard/Face");
  WaitUntil([] { return FindNode("CinematicBlocker") != nullptr; }, "the super");
  WaitUntil([&] { return !screen->Busy(); }, "the super's end", 60);

  Tap("Skill1/UpgradeButton");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  Screenshot("journey_description_blank_fragments");
  Tap("popup_generic_message/AcceptButton");
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2" && !screen->Busy(); }, "the upgrade");
  Screenshot("journey_description_upgraded");
  EXPECT_FALSE(FindNode("Skill2/UpgradeArrow")) << "the blank fragments that it counted on are spent";

  Tap("CostumeButton");
  Tap("NextSkin");
  WaitUntil([&] { return !screen->Busy(); }, "the costume");
  Screenshot("journey_description_costume");
  // The costume is sold at the server's price, which the button shows; a new player is short of gems.
  EXPECT_THAT(TextOf("ApplyButton/Label"), testing::MatchesRegex("Buy <sprite=0>[0-9]+"));
  Tap("ApplyButton");
  WaitForNode("popup_generic_message/PurchaseButton");
  RunSeconds(0.5);
  Screenshot("journey_description_costume_offer");
  Tap("popup_generic_message/PurchaseButton");
  WaitForNode("popup_generic_message/AcceptButton");
  RunSeconds(0.5);
  Screenshot("journey_description_costume_refused");
  EXPECT_THAT(TextOf("popup_generic_message/Message"), testing::HasSubstr("gems"));
  Tap("popup_generic_message/AcceptButton");
  WaitUntil([&] { return !Ui().IsShowing(ScreenNames::PopupGenericMessage) && !screen->Busy(); },
            "the refusal");
  EXPECT_TRUE(screen->IsSelectedSkinLocked());
  PressKey(Key::Escape);  // Closes the costume menu, back on the look that is worn.
  WaitUntil([&] { return !screen->HasChanges() && !screen->Busy(); }, "the look that is worn");
  PressKey(Key::Escape);
  WaitUntil([] { return !Ui().IsShowing(ScreenNames::CharacterDescription); }, "the way home");
  WaitForScreen(ScreenNames::Home);
  WaitUntil([] { return !FindNode("Hero")->Children().empty(); }, "the hero, in the look it wears");
  EXPECT_EQ(IsArenaShown(), arenaShown) << "the scene under the home screen would hide its hero";
  Screenshot("journey_home_after_description");
}

}  // namespace
}  // namespace tarvo
