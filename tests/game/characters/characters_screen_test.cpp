#include "game/characters/screen/characters_screen.h"

#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

/// A player whose support slots are open, as after a few online wins.
class CharactersScreenTest : public GameTest {
 protected:
  CharactersScreenTest()
      : GameTest(
            {.TitleData = {{"GameplayConstants",
                            R"({"MinVictoriesToUnlockSupport1": 0, "MinVictoriesToUnlockSupport2": 0})"}}}) {}

  CharactersScreen& OpenFromHome() {
    BootToHome();
    Tap("CharactersButton");
    auto& screen = dynamic_cast<CharactersScreen&>(WaitForScreen(ScreenNames::CharacterSelect));
    WaitUntil([&] { return screen.IsInteractable() && !LoadoutWidget::Instance()->LoadingModels(); },
              "the team");
    return screen;
  }
};

TEST_F(CharactersScreenTest, HomeOpensTheTeamWithItsMainCharacterStanding) {
  auto& screen = OpenFromHome();
  const LoadoutWidget& widget = *LoadoutWidget::Instance();
  EXPECT_EQ(widget.mainCharacterSlot->LoadedCharacterId(), "vekt_01");
  ASSERT_TRUE(widget.mainCharacterSlot->Element());
  EXPECT_EQ(screen.ActiveElements().size(), Player().Characters.size());
  EXPECT_TRUE(screen.ActiveElements()[0]->isSelected());
  EXPECT_TRUE(FindNode("Character_halrin_01/Highlight")->IsActiveInHierarchy());
  RunSeconds(1.5);
  Screenshot("characters_affinity");
  RunSeconds(3);
  Screenshot("characters");
}

}  // namespace
}  // namespace tarvo
