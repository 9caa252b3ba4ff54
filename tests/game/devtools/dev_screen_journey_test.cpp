/*
 * Walks through the developer screen in the running game, from the ways to open it to its arena
 * choice, log-in, test buttons and quick battle. The launch settings are written before the game
 * boots, because the screen opens by itself on the way to the home screen. Steps that take several
 * frames are waited for by their visible result, while a thing that must not happen is checked
 * after a few frames or a known event.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "game/backend/title/arenas.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/devtools/diagnostics/diagnostics.h"
#include "game/devtools/screens/dev_screen.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class DevScreenJourney : public GameTest {
 protected:
  // Both settings have to be in place before the boot. The cast throws if the screen found under
  // that name is of another type, which fails the test at once.
  DevScreen& OpenByLaunchOption() {
    LaunchSettings::Current().IsPrivateServer = true;
    LaunchSettings::Current().OpenDevScreen = true;
    BootToHome();
    return dynamic_cast<DevScreen&>(WaitForScreen(ScreenNames::DevScreen));
  }
};

TEST_F(DevScreenJourney, TheLaunchOptionOpensItAndItChangesArenaAndAccount) {
  DevScreen& screen = OpenByLaunchOption();
  EXPECT_EQ(TextOf("ArenaButton/Label"), Player().SelectedArena());
  // The choice is stored, though the player's own matches still go where the rank allows.
  Tap("ArenaButton");
  // The checks below read the second arena, so the test stops here if there is none.
  ASSERT_GE(Arenas::All().size(), 2u);
  EXPECT_EQ(TextOf("ArenaButton/Label"), Arenas::All()[1].ID);
  EXPECT_EQ(screen.SelectedArenaIndex, 1);

  TypeInto("UserName", "dev_tester");
  TypeInto("Password", "a-long-test-password");
  Tap("LoginButton");
  WaitUntil([this] { return TextOf("Result") == "Logged in as dev_tester"; }, "the log-in");

  // Closed, it opens again at F12 on the home screen, but not over another screen.
  Tap("Header/BackButton");
  // The key acts only on the home screen, so the test first waits until this one has really
  // closed.
  WaitUntil([] { return !UIManager::instance()->GetScreen(ScreenNames::DevScreen); }, "the screen to close");
  WaitForScreen(ScreenNames::Home);
  Tap("ShopButton");
  WaitForScreen(ScreenNames::Shop);
  PressKey(Key::F12);
  // There is no event to wait for when a key is ignored, so a few frames pass before the check.
  RunFrames(5);
  EXPECT_FALSE(UIManager::instance()->GetScreen(ScreenNames::DevScreen));
  Tap("BackButton");
  // The home screen can exist while the shop is still in front or closing. The key would then be
  // ignored, so the wait asks for a home screen that is both interactable and in front.
  WaitUntil(
      [] {
        const TarvoScreen* home = UIManager::instance()->GetScreen(ScreenNames::Home);
        return home && home->IsInteractable() &&
               UIManager::instance()->CurrentInteractableScreenName() == ScreenNames::Home;
      },
      "the home screen in front");
  PressKey(Key::F12);
  WaitForScreen(ScreenNames::DevScreen);
}

TEST_F(DevScreenJourney, OnAnotherServerTheLaunchOptionSaysWhyItStaysShut) {
  LaunchSettings::Current().IsPrivateServer = false;
  LaunchSettings::Current().OpenDevScreen = true;
  BootToHome();
  // The refusal is shown as a popup, which has to be answered before the game goes on.
  AnswerPopup("The developer screen needs a private server.");
  EXPECT_FALSE(UIManager::instance()->GetScreen(ScreenNames::DevScreen));
}

TEST_F(DevScreenJourney, ItsTestButtonsQueueNoticesInTurnAndStartAQuickBattle) {
  DevScreen& screen = OpenByLaunchOption();
  const auto& queue = NotificationManager::instance()->Queue();
  // Booting may have queued notices of its own, so the new ones are counted from here.
  const std::size_t before = queue.size();
  for (int press = 0; press < 3; ++press)
    screen.ShowNotification();
  ASSERT_EQ(queue.size(), before + 3);
  EXPECT_EQ(queue[before]->title, "Test CharactersAvailable notification");
  EXPECT_EQ(queue[before + 1]->title, "Test FriendRequest notification");
  EXPECT_EQ(queue[before + 2]->message, "Test TicketsRefilled notification");
  // With the three presses above this makes five, which bring the kind round to the first one
  // again.
  screen.ShowNotification();
  screen.ShowNotification();
  EXPECT_EQ(screen.Notification, NotificationInstanceType::CharactersAvailable) << "after MatchRequest";
  EXPECT_EQ(screen.GetParameterValue("SUPPORTSTATE"), std::nullopt) << "no battle";
  EXPECT_FALSE(FindNode("AutoSupportButton")) << "it acts on a running battle only";

  screen.LoadSeasonEndScreen();
  WaitForScreen(ScreenNames::SeasonEnd);
  // Each call flips the half of the season, here to 1 and then back to 0.
  EXPECT_EQ(screen.HalfSeason, 1);
  screen.LoadSeasonEndScreen();
  EXPECT_EQ(screen.HalfSeason, 0);

  screen.TestGestureOverlay();
  EXPECT_TRUE(screen.gestureOverlayOn);
  screen.TestGestureOverlay();
  EXPECT_FALSE(screen.gestureOverlayOn);

  // Without --diagnostics the read-out is hidden until the frame-rate button shows it.
  EXPECT_FALSE(FindNode("Diagnostics/Panel/ReadOut"));
  screen.ToggleFPSCounter();
  // The panel and its text do not appear at once, so the wait asks for the node first and then for
  // text in it.
  WaitUntil(
      [this] { return FindNode("Diagnostics/Panel/ReadOut") && TextOf("Diagnostics/Panel/ReadOut") != ""; },
      "the read-out");
  EXPECT_THAT(TextOf("Diagnostics/Panel/ReadOut"), testing::HasSubstr(" fps "));
  // Above the memory limit of 450 MB it warns.
  auto* overlay = Scene::FindComponent<DiagnosticsOverlay>();
  const auto& readOut = *FindNode("Diagnostics/Panel/ReadOut")->Get<Label>();
  const Color normal = readOut.GetColor();
  // Calling Refresh directly sets the memory figure by hand, so the test does not depend on what
  // the process really uses. 460 MB is over the limit and 440 MB under it.
  overlay->Refresh(0.02f, std::size_t{460} * 1'048'576);
  EXPECT_NE(readOut.GetColor(), normal);
  EXPECT_TRUE(FindNode("Diagnostics")->Get<MemoryStats>()->showMaxAllocatedMemoryLimitWarning);
  // The warning colour is not kept: the next reading under the limit restores the normal one.
  overlay->Refresh(0.02f, std::size_t{440} * 1'048'576);
  EXPECT_EQ(readOut.GetColor(), normal);
  screen.ToggleFPSCounter();
  EXPECT_FALSE(FindNode("Diagnostics/Panel/ReadOut"));
}

TEST_F(DevScreenJourney, AQuickBattleFightsTheTypedCharacterAgainstTheComputerInTheChosenArena) {
  OpenByLaunchOption();
  Tap("ArenaButton");
  ASSERT_EQ(TextOf("ArenaButton/Label"), "arena_02");
  TypeInto("Opponent", "doral_01");
  Tap("PlayButton");
  WaitForScreen(ScreenNames::Battle);
  // This runs from the moment the battle screen opens, when the manager, its client and the board
  // may not exist yet, so each is checked before the next is asked for. The board counts as ready
  // when gems can be played.
  WaitUntil(
      [] {
        const auto battle = BattleManager::instance();
        const PuzzleClient* client = battle ? battle->GetPuzzleClient() : nullptr;
        const PuzzleController* board = client ? client->GetPuzzleController(0) : nullptr;
        return board && board->IsActiveGemPhase();
      },
      "the boards to play");
  // Player 0 is the local player and player 1 the opponent, which must be the character typed
  // above.
  EXPECT_EQ(BattleManager::instance()->GetPuzzleClient()->GetPlayerController(1)->MainLoadout.MainCharacterID,
            "doral_01");
  RunSeconds(3);
  Screenshot("dev_quick_battle");
  EXPECT_EQ(Scene::ActiveName(), "arena_02") << "a new player's rank opens only the pier";
  EXPECT_FALSE(FindNode("battle/OpponentRank")) << "which would name the player, not the computer";
}

}  // namespace
}  // namespace tarvo
