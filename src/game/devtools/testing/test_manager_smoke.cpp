// The smoke test: start-up, a walk over the main screens by their controls, and three battles against the
// computer opponent.

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "base/log.h"
#include "core/rules/game_room.h"
#include "engine/os/stored_settings.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/controls/button.h"
#include "game/app/boot/splash_screen.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/app/download/content_download_screen.h"
#include "game/app/settings/credits_screen.h"
#include "game/app/settings/settings_screen.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/results/match_result_screen.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/board/link/network_manager.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/characters/description/description_screen.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/devtools/diagnostics/event_logger.h"
#include "game/devtools/testing/test_manager.h"
#include "game/home/home_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/shop/shop_screen.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "game/social/lobby/online_match_screen.h"
#include "game/social/matchmaking/connection_screen.h"
#include "game/social/profile/player_profile_screen.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

/// The popups that tips open over a screen, and what they call the control that closes them.
constexpr std::array TIPS_POPUPS = {ScreenNames::DemoTutorialScreen, ScreenNames::VisualDialogPopup,
                                    ScreenNames::TutorialSupportUnlockedPopup};
constexpr std::string_view TIPS_CLOSE_BUTTON = "CloseButton";

// Passed to `fail` as a format string. It has no `{0}`, so the limit handed along with it is
// ignored; a literal brace added here would have to be doubled.
constexpr std::string_view NEEDS_TUTORIAL_DONE =
    "The player has not finished the main tutorial: the smoke test walks the screens of one who has";

void LogStep(std::string_view message) {
  EventLogger::instance()->LogEvent(std::string(message));
}

/// Where a wait puts what it found; a destroyed screen reads as none.
struct Slot {
  // Kept as the base type so that one slot type serves every screen. `As` casts on each call and
  // gives null both for a screen of another type and for one destroyed since it was found.
  Handle<TarvoScreen> Screen;
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(Screen.Get());
  }
};

template <class T>
std::function<void(TarvoScreen*)> Into(Slot& slot) {
  // Emptied as soon as the callback is made, before the wait begins. A wait that runs out never
  // calls back, so the slot then reads as none instead of still holding the screen of an earlier
  // visit, as `home` and `lobby` otherwise could. The callback keeps a reference, so the slot must
  // outlive the wait.
  slot.Screen = nullptr;
  return [&slot](TarvoScreen* screen) { slot.Screen = dynamic_cast<T*>(screen); };
}

std::string Limit(float seconds) {
  return fmt::format("{}", seconds);
}

/// Asks once a frame until `condition` holds or `limitSeconds` of real time have passed; `met` tells which.
/// The waits that the walk leaves open (start-up, model loading, the battles) end this way, so that a game
/// stuck in one of them fails the run instead of holding it for ever.
Routine WaitWithin(std::function<bool()> condition, double limitSeconds, bool& met) {
  // The condition is asked before the clock is read: one that already holds ends the wait without
  // a frame's delay, and one that comes true in the same frame as the limit still counts as met.
  // `met` is written on every pass, so the caller needs no reset between waits, but it must live
  // until the wait ends.
  const double start = Time::RealElapsed();
  while (!(met = condition())) {
    if (Time::RealElapsed() - start > limitSeconds) co_return;
    co_await NextFrame();
  }
}

/// A screen that is shown for the first time may have tips that open a popup over it, which a player closes
/// before going on; so does the walk, with the popup's close button. True while such a popup holds the
/// screen, which does not count against the wait's limit. The tips' bubbles leave the screen usable.
bool PassFirstVisitTips() {
  const auto tutorial = TutorialManager::instance();
  // Without a current on-demand tutorial step nothing is pressed, even if one of the listed popups
  // is on top, since it was then not opened by a tip.
  if (!tutorial || !tutorial->GetCurrentOnDemandTutorialStep()) return false;
  TarvoScreen* popup = UIManager::instance()->CurrentActiveScreen();
  if (!popup || std::ranges::find(TIPS_POPUPS, popup->ScreenName) == TIPS_POPUPS.end()) return false;
  Node* close = popup->GetNode().FindDescendant(TIPS_CLOSE_BUTTON);
  Button* button = close ? close->Get<Button>() : nullptr;
  // A popup that is still coming in or already going would take the press for nothing, or twice.
  if (button && close->IsActiveInHierarchy() && popup->IsInteractable()) button->onClick.Raise();
  // True even when nothing was pressed this frame, because the popup still covers the screen. The
  // callers ask again in the next frame.
  return true;
}

// The manager is tested first because this is polled right after the battle screen is requested,
// when there may be no manager yet.
bool HasBattleClient() {
  return BattleManager::instance() && BattleManager::instance()->GetPuzzleClient();
}

}  // namespace

// Running out of time is silent: the routine ends without calling `screenReadyCallback`. Callers
// therefore pass `Into(slot)` and test the slot afterwards to tell the two endings apart.
Routine TestManager::WaitUntilScreenInteractable(ScreenNames name,
                                                 std::function<void(TarvoScreen*)> screenReadyCallback) {
  double start = Time::RealElapsed();
  Handle<TarvoScreen> screen;
  while (Time::RealElapsed() - start <= MAX_SECONDS_BETWEEN_SCREENS) {
    // The clock starts again on each frame that a tips popup is up, so the screen gets the full
    // limit once the popup has closed, not just what was left. With a limit of 30 s and a popup up
    // from second 20 to 25, the wait may last until second 55.
    if (PassFirstVisitTips()) start = Time::RealElapsed();
    // Looked up until found, and again if the screen found earlier has been destroyed in the
    // meantime, because the handle then reads as null.
    if (!screen) screen = UIManager::instance()->GetScreen(name);
    if (screen && screen->IsInteractable() && screen->GetNode().IsActiveInHierarchy()) {
      screenReadyCallback(screen.Get());
      co_return;
    }
    co_await NextFrame();
  }
}

// The same wait for a screen that is looked for by its type in the scene instead of by its name in
// `UIManager`. The search is repeated each frame, so no pointer is kept across a suspension. It
// too ends silently when the time is up.
template <class T>
Routine TestManager::FindScreenOfType(std::function<void(TarvoScreen*)> callback) {
  double start = Time::RealElapsed();
  while (Time::RealElapsed() - start <= MAX_SECONDS_BETWEEN_SCREENS) {
    if (PassFirstVisitTips()) start = Time::RealElapsed();
    T* screen = Scene::FindComponent<T>();
    if (screen && screen->IsInteractable() && screen->GetNode().IsActiveInHierarchy()) {
      callback(screen);
      co_return;
    }
    co_await NextFrame();
  }
}

// Waits for an active node of this name that carries a `Button` itself, not on a child, and raises
// its click event directly, with no pointer involved. The name is taken by value so that it lives
// in the routine's own frame across the suspensions.
Routine TestManager::ClickButton(std::string buttonName) {
  LogStep(fmt::format("Trying to click button with name {}", buttonName));
  const double start = Time::RealElapsed();
  while (true) {
    if (Time::RealElapsed() - start > MAX_SECONDS_BETWEEN_SCREENS) {
      // Only logged, with no result set. A missing button becomes a test failure through the wait
      // that follows: without `CreditsBtn`, for instance, the credits screen is never found and
      // that check ends the test.
      LogStep(
          fmt::format("Failed to find button {} within {} seconds", buttonName, MAX_SECONDS_BETWEEN_SCREENS));
      co_return;
    }
    if (Node* node = Scene::Find(buttonName)) {
      if (Button* button = node->Get<Button>(); button && node->IsActiveInHierarchy()) {
        button->onClick.Raise();
        co_return;
      }
    }
    co_await NextFrame();
  }
}

// Runs start-up, the walk and the battles in sequence as one routine. Each check that fails
// reports through `fail` or `timedOut` and returns at once, and a full run reports at the bottom,
// so `callback` is called once on each of these paths. The slots, `limit` and `met` live in the
// routine's frame, which is what lets the lambdas and waits refer to them across suspensions.
Routine TestManager::SmokeTest(TestResultCallback callback) {
  const std::string limit = Limit(MAX_SECONDS_BETWEEN_SCREENS);
  Slot splash, home, settings, credits, lobby, profile, characters, description, connection, shop, wheel,
      result, terms;
  // A failure step: the callback hears the error and the test ends.
  auto fail = [this, &callback, &limit](std::string_view format) {
    // The text is known only at run time, hence `fmt::runtime`. `{0}` becomes the screen limit:
    // with 30 s, "Unable to find shop within {0} sec." reads "Unable to find shop within 30 sec."
    SetTestResultErrorMessage(fmt::format(fmt::runtime(format), limit));
    callback(*CurrentTestStatus);
  };
  // The bound of the waits that have no limit of their own, and the text that names one that ran out.
  const double longWait = MAX_GAME_TIME_MINS * 60.0;
  // Only sets the message and calls back; ending the test is up to the caller's `co_return`, which
  // may take a void call as its operand. The same goes for `fail`.
  auto timedOut = [this, &callback](std::string_view what) {
    SetTestResultErrorMessage(fmt::format("Gave up waiting for {} after {} min", what, MAX_GAME_TIME_MINS));
    callback(*CurrentTestStatus);
  };
  bool met = false;

  // Start-up.
  LogStep("TestManager starting smoke test");
  if (auto* splashScreen = UIManager::instance()->GetScreen<SplashScreen>(ScreenNames::Splash)) {
    splash.Screen = splashScreen;
    // A splash screen that has been destroyed counts as complete; otherwise the wait would go on
    // asking a screen that no longer exists.
    co_await WaitWithin(
        [&splash] { return !splash.As<SplashScreen>() || splash.As<SplashScreen>()->IsComplete(); }, longWait,
        met);
    if (!met) co_return timedOut("the splash screen");
  }
  // The terms are awaited only while no acceptance is stored. On a device that has accepted them,
  // waiting for the popup would use up the limit and fail the test.
  if (StoredSettings::GetInt(TermsOfConditionsPopup::ACCEPTED_KEY) == 0) {
    co_await WaitUntilScreenInteractable(ScreenNames::AcceptTermsOfConditions,
                                         Into<TermsOfConditionsPopup>(terms));
    auto* popup = terms.As<TermsOfConditionsPopup>();
    if (!popup) co_return fail("Unable to get past ToS screen within {0} sec.");
    popup->SetAcceptTerms(true);
    co_await ClickButton("AcceptButton");
  }
  LogStep("TestManager waiting for assets to download");
  Handle<ContentDownloadScreen> download;
  co_await WaitWithin(
      [&download] {
        // Searched for until it turns up, so the wait covers both the arrival of the download
        // screen and the end of its download.
        if (!download) download = Scene::FindComponent<ContentDownloadScreen>();
        return download && download->DownloadFinished();
      },
      longWait, met);
  if (!met) co_return timedOut("the content download");
  // Tested again because the routine may resume after the screen has been destroyed, in which case
  // the download time is left out.
  if (download) {
    WriteTelemetryJSONToFile(
        ASSET_BUNDLE_TIME_FILE_PATH,
        Json::Object({{"AssetBundleDownloadTimeSeconds", Json(download->DownloadTime())}}));
  }
  // This is the clock's whole reading, not a difference, so it includes the splash, terms and
  // download waits above. It is taken before the wait for home.
  WriteTelemetryJSONToFile(LOAD_TIME_FILE_PATH,
                           Json::Object({{"LoadTimeSeconds", Json(Time::RealElapsed())}}));
  co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));
  // A first start leads into the tutorial, away from the screens of the walk: say so, rather than fail later
  // on the first control that the walk cannot find.
  if (const auto tutorial = TutorialManager::instance();
      tutorial && tutorial->TutorialInitialized && !tutorial->HasCompletedMainTutorial()) {
    co_return fail(NEEDS_TUTORIAL_DONE);
  }

  // The walk.
  LogStep("Entering Settings screen");
  co_await ClickButton("OptionsButton");
  co_await FindScreenOfType<SettingsScreen>(Into<SettingsScreen>(settings));
  if (!settings.As<SettingsScreen>()) co_return fail("Unable to find settings screen within {0} sec.");
  LogStep("Entering Credits screen");
  co_await ClickButton("CreditsBtn");
  co_await FindScreenOfType<CreditsScreen>(Into<CreditsScreen>(credits));
  if (!credits.As<CreditsScreen>()) co_return fail("Unable to find credits screen within {0} sec.");
  LogStep("Leaving credits screen");
  // Both slots are read again, since either screen may have gone by now; a step whose screen is
  // gone is skipped. Settings goes back to its main page while credits is still open, and only
  // then is credits closed, so that `close_button` below is pressed on the settings screen.
  if (auto* open = settings.As<SettingsScreen>()) open->GotoMainSettings();
  if (auto* open = credits.As<CreditsScreen>()) open->Exit();
  LogStep("Entering settings screen");
  co_await ClickButton("close_button");
  LogStep("Entering home screen");
  co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));

  LogStep("Entering Multiplayer screen");
  co_await ClickButton("MultiPlayerLaunchButton");
  co_await WaitUntilScreenInteractable(ScreenNames::Multiplayer, Into<OnlineMatchScreen>(lobby));
  if (!lobby.As<OnlineMatchScreen>()) co_return fail("Unable to find multiplayer screen within {0} sec.");
  co_await Seconds(5);
  co_await ClickButton("PlayerLevelGroup");
  LogStep("Entering Player Profile screen");
  co_await WaitUntilScreenInteractable(ScreenNames::PlayerProfile, Into<PlayerProfileScreen>(profile));
  if (!profile.As<PlayerProfileScreen>()) co_return fail("Unable to find profile screen within {0} sec.");
  co_await Seconds(5);
  co_await ClickButton("backButton");
  LogStep("Entering Multiplayer screen");
  co_await WaitUntilScreenInteractable(ScreenNames::Multiplayer, Into<OnlineMatchScreen>(lobby));

  co_await Seconds(5);
  LogStep("Entering Characters screen");
  co_await ClickButton("EditTeam_Btn");
  co_await WaitUntilScreenInteractable(ScreenNames::CharacterSelect, Into<CharactersScreen>(characters));
  if (!characters.As<CharactersScreen>()) co_return fail("Unable to find characters screen within {0} sec.");
  // A destroyed screen or a missing loadout widget also ends this wait as met, so the slot has to
  // be tested again before the cards are read.
  co_await WaitWithin(
      [&characters] {
        auto* screen = characters.As<CharactersScreen>();
        return !screen || !screen->GetLoadoutWidget() || !screen->GetLoadoutWidget()->LoadingModels();
      },
      longWait, met);
  if (!met) co_return timedOut("the collection's models");
  LogStep("Entering Character Description screen");
  std::vector<LoadoutElement*> cards;
  if (auto* screen = characters.As<CharactersScreen>(); screen && screen->CharactersScrollContainer()) {
    cards = screen->CharactersScrollContainer()->GetNode().GetAllInChildren<LoadoutElement>(
        Search::IncludeInactive);
  }
  // With no cards nothing is clicked, and the wait for the description screen below reports the
  // failure.
  if (!cards.empty()) {
    // The card is clicked twice in a row, after which the description screen is expected. The
    // first click may destroy the card, so it is held by a handle and tested before the second.
    Handle<LoadoutElement> card = cards.front();
    PointerEvent none;
    card->OnPointerClick(none);
    if (card) card->OnPointerClick(none);
  }
  co_await WaitUntilScreenInteractable(ScreenNames::CharacterDescription,
                                       Into<DescriptionScreen>(description));
  if (!description.As<DescriptionScreen>())
    co_return fail("Unable to find description screen within {0} sec.");
  co_await Seconds(5);
  LogStep("Leaving Character Description screen");
  co_await ClickButton("exit_button");
  LogStep("Leaving Characters Screen");
  co_await ClickButton("BackButton");
  LogStep("Entering back to Multiplyer screen");
  co_await WaitUntilScreenInteractable(ScreenNames::Multiplayer, Into<OnlineMatchScreen>(lobby));

  LogStep("Entering connection screen");
  co_await ClickButton("FightBtn");
  co_await WaitUntilScreenInteractable(ScreenNames::ConnectionScreen, Into<ConnectionScreen>(connection));
  if (!connection.As<ConnectionScreen>()) co_return fail("Unable to find connection screen within {0} sec.");
  LogStep("Leaving connection screen");
  co_await ClickButton("CloseButton");
  LogStep("Leaving Multiplayer screen");
  co_await ClickButton("BackButton");
  co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));

  LogStep("Entering Shop screen");
  co_await ClickButton("ShopButton");
  co_await WaitUntilScreenInteractable(ScreenNames::Shop, Into<ShopScreen>(shop));
  if (!shop.As<ShopScreen>()) co_return fail("Unable to find shop within {0} sec.");
  co_await Seconds(3);
  LogStep("Leaving Shop screen");
  co_await ClickButton("BackButton");
  LogStep("Entering Home screen");
  co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));

  LogStep("Entering Fortune Wheel screen");
  // The one screen of the walk that is opened through `UIManager` and not by pressing a control.
  // It is left by its button like the others.
  UIManager::instance()->ShowScreen(ScreenNames::FortuneWheel, {});
  co_await WaitUntilScreenInteractable(ScreenNames::FortuneWheel, Into<FortuneWheelScreen>(wheel));
  if (!wheel.As<FortuneWheelScreen>()) co_return fail("Unable to find fortune wheel within {0} sec.");
  co_await Seconds(5);
  LogStep("Leaving Fortune Wheel screen");
  co_await ClickButton("exitButton");
  LogStep("Entering Home screen");
  co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));

  // The battles.
  const auto active = PlayFabUserData::instance()->ActiveLoadout();
  // Copied, so that all three battles use the same loadout even if the player's active one changes
  // in between. Without an active loadout the default for player 1 stands in.
  const tarvocore::PlayerLoadout playerLoadout =
      active ? *active : tarvocore::PlayerLoadout::DefaultPlayer1Loadout();
  const tarvocore::PlayerLoadout opponentLoadout = tarvocore::PlayerLoadout::DefaultPlayer2Loadout();
  const auto startBattle = [&playerLoadout, &opponentLoadout] {
    // Set anew for each battle, because `HomeScreen::Init` puts the mode back to `None` and the
    // battles are started from home.
    GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVEWorldTour;
    const auto battle =
        std::make_shared<BattleParameters>(BattleMode::Default, playerLoadout, opponentLoadout);
    battle->Arena = "arena_02";
    UIManager::instance()->ShowScreen(ScreenNames::Battle, {battle});
  };

  // The first two are steered: once the boards play, the referee is told who wins.
  for (const int winner : {0, 1}) {
    // The waits below ask the manager for a client, an end and an outcome. They must get those of
    // the second battle and not what the first one left behind.
    if (winner == 1) BattleManager::instance()->ResetBattle();
    startBattle();
    LogStep(fmt::format("TestManager starting battle {}", winner + 1));
    co_await WaitWithin(HasBattleClient, longWait, met);
    if (!met) co_return timedOut("the battle to start");
    LogStep("TestManager waiting for the boards to play");
    // Waits until board 0 exists and is in its active gem phase, so that the battle is ended in
    // the middle of play and not while it is still being set up.
    co_await WaitWithin(
        [] {
          const PuzzleClient* client = BattleManager::instance()->GetPuzzleClient();
          const PuzzleController* board = client ? client->GetPuzzleController(0) : nullptr;
          return board && board->IsActiveGemPhase();
        },
        longWait, met);
    if (!met) co_return timedOut("the boards to play");
    LogStep(fmt::format("TestManager ending the battle for player {}", winner + 1));
    // `winner` counts from 0: 0 is expected to end as `Player1Win` and 1 as `Player2Win`. Without
    // a room nothing is sent, and the wait for the end reports the failure.
    if (const auto room = NetworkManager::instance()->GameRoom) room->GameIsFinished(winner, false);
    co_await WaitWithin([] { return BattleManager::instance()->IsGameOver(); }, longWait, met);
    if (!met) co_return timedOut("the end of the battle");
    const auto expected =
        winner == 0 ? tarvocore::GameOutcome::Player1Win : tarvocore::GameOutcome::Player2Win;
    if (BattleManager::instance()->BattleOutcome != expected) {
      co_return fail(winner == 0 ? "Failed to win match. Player 1 should win this match"
                                 : "Failed to lose match. Player 2 should win this match.");
    }
    co_await WaitUntilScreenInteractable(ScreenNames::MatchResult, Into<MatchResultScreen>(result));
    auto* resultScreen = result.As<MatchResultScreen>();
    if (!resultScreen) co_return fail("Unable to find match result screen within {0} sec.");
    resultScreen->Continue();
    // Home has to be back before the next battle is started from it.
    co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));
  }

  // The third runs by itself, bounded in time: with no input the computer opponent wins it.
  BattleManager::instance()->ResetBattle();
  startBattle();
  co_await WaitWithin(HasBattleClient, longWait, met);
  if (!met) co_return timedOut("the battle to start");
  // Held by a handle because the client may be destroyed while the battle runs; it is tested
  // before unsubscribing.
  Handle<PuzzleClient> client = BattleManager::instance()->GetPuzzleClient();
  client->onMessageReceived.Subscribe(this, &TestManager::MessageHandler);
  float elapsedMinutes = 0;
  const float interval = 1;
  while (!BattleManager::instance()->IsGameOver() && elapsedMinutes <= MAX_GAME_TIME_MINS) {
    // Counts pauses instead of reading the clock: each adds 1/60 of a minute, so a limit of 10 min
    // is about 600 pauses. `interval` is a float, which keeps the division from giving 0.
    elapsedMinutes += interval / 60;
    co_await Seconds(interval);
  }
  // Unsubscribed before the forced end below, so that messages caused by it do not reach
  // `MessageHandler` and change the result.
  if (client) client->onMessageReceived.Unsubscribe(this);
  // The battle has left neither a message nor a status.
  if (CurrentTestStatus->IsUnset()) {
    LogStep("TestManager forcing game over");
    try {
      if (const auto room = NetworkManager::instance()->GameRoom) room->GameIsFinished(0, false);
      // Assigned after the forced end, so a throw there skips it and the result carries the
      // exception's text instead of the timeout.
      CurrentTestStatus = TestResult(
          StatusCodes::Timeout, fmt::format("Game failed to complete in under {} min", MAX_GAME_TIME_MINS));
    } catch (const std::exception& error) {
      Log::Warning("Error manually ending battle!");
      SetTestResultErrorMessage(error.what());
    }
  }
  LogStep("TestManager navigating end of match screens");
  // From here on the battle's result is already known, so trouble on the way home is added to it
  // and does not replace it. Only `Success` is turned into `Error`: a `Timeout` stays a `Timeout`
  // and gains a line.
  const auto appendFailure = [this](const std::string& line) {
    CurrentTestStatus->message += line;
    if (CurrentTestStatus->status == StatusCodes::Success) CurrentTestStatus->status = StatusCodes::Error;
  };
  // A missing result screen does not end the test early here, unlike in the steered battles, so
  // the third battle's result still reaches the callback.
  co_await WaitUntilScreenInteractable(ScreenNames::MatchResult, Into<MatchResultScreen>(result));
  if (auto* resultScreen = result.As<MatchResultScreen>()) {
    resultScreen->Continue();
    co_await WaitUntilScreenInteractable(ScreenNames::Home, Into<HomeScreen>(home));
    if (!home.As<HomeScreen>()) appendFailure("\nUnable to return to home screen within " + limit + "s");
  } else {
    appendFailure("\nUnable to find match result screen within " + limit + "s");
  }
  callback(*CurrentTestStatus);
}

}  // namespace tarvo
