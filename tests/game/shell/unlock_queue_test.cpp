#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "support/screen_test.h"
#include "support/stacked_screens.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using UnlockQueue = EngineTest;

TEST_F(UnlockQueue, ShowsEveryIdInTurnAlsoOneThatComesAgain) {
  const auto overlay = [](std::string_view name) {
    return fmt::format(R"({{"PlainScreen": {{"ScreenName": "{}", "screenType": "OverlayScreen"}}}})", name);
  };
  MountTemplates({{"screens/character_unlock", overlay("CharacterUnlock")},
                  {"screens/skill_unlock", overlay("SkillUnlock")}});
  Spawn(R"({"CameraManager": {"UICamera": "@Eye", "BackCamera": "@Eye", "BaseOverlayCamera": "@Eye"},
            "children": [{"name": "Eye", "Camera": {}}]})");
  GameData::SetBattle(RealBattleData());
  UIManager& ui = *UIManager::instance();
  // Gives the queue a few frames to bring up its next screen, closes it, and returns its name with
  // the id it was given, so that one string shows both the kind and the order.
  const auto closeNext = [&] {
    RunFrames(6);
    auto& screen = dynamic_cast<PlainScreen&>(*ui.CurrentActiveScreen());
    EXPECT_TRUE(ui.IsShowing(screen.ScreenName));
    screen.Exit();
    return fmt::format("{} {}", EnumName(screen.ScreenName), screen.Options.Get<std::string>(0));
  };

  // The id alone decides which of the two screens opens. The repeated one must be shown twice and
  // not merged.
  for (const char* id : {"vekt_01_sp_02", "oska_01", "oska_01"}) {
    ui.ShowUnlockOverlay(id);
  }
  EXPECT_EQ(closeNext(), "SkillUnlock vekt_01_sp_02");
  EXPECT_EQ(closeNext(), "CharacterUnlock oska_01");
  EXPECT_EQ(closeNext(), "CharacterUnlock oska_01");
  RunFrames(1);
  EXPECT_FALSE(ui.IsShowingUnlockScreens());
  // A queue that has run empty must start again with the next request.
  ui.ShowUnlockOverlay("oska_01");
  EXPECT_EQ(closeNext(), "CharacterUnlock oska_01");
}

using UnlockPopups = ScreenTest;

TEST_F(UnlockPopups, TheSkillPopupRunsItsCourseWhereNoPlayerIsLoaded) {
  GameData::SetBattle(RealBattleData());
  Open(ScreenNames::SkillUnlock, {std::string("vekt_01_sp_02")});
  // Nothing is tapped, so the popup has to reach its end and close by itself.
  WaitUntilClosed(ScreenNames::SkillUnlock);
}

TEST_F(UnlockPopups, TheCharacterPopupNamesWhoJoinedOrWhoseNewCostumeCame) {
  GameData::SetBattle(RealBattleData());
  // The first id gives the bare name, the second the line about a costume.
  for (const auto& [id, name] : {std::pair{"vekt_01", "Vekt"}, {"halrin_02", "Halrin's new costume"}}) {
    SCOPED_TRACE(id);
    Open(ScreenNames::CharacterUnlock, {std::string(id)});
    EXPECT_EQ(Handle<Label>(WaitForNode("character_unlock/Stage/Name/CharacterName").Get<Label>())->Text(),
              name);
    WaitUntilClosed(ScreenNames::CharacterUnlock);
  }
}

}  // namespace
}  // namespace tarvo
