/*
 * Runs the menu shown during the tutorial and the bar that counts its won battles. OnStart sets
 * the bar going and refreshes the badges, while OnUpdate keeps deciding whether the battle button
 * is visible. The bar compares the current wins with the count stored on the device: if they
 * differ it grows by one win and then stores the new count, otherwise it is set directly. A click
 * on the battle button moves the tutorial on only when the active loadout is ready.
 */
#include "game/tutorial/screens/tutorial_home_screen.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/os/stored_settings.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/badge_component.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialHomeScreen> HOME_REGISTRATION("TutorialHomeScreen");
const RegisterComponent<TutorialProgressWidget> WIDGET_REGISTRATION("TutorialProgressWidget");
const RegisterComponent<TutorialScreen> SCREEN_REGISTRATION("TutorialScreen");

constexpr int SHOP_CHESTS_TAB = 1;

}  // namespace

void TutorialProgressWidget::Describe(Fields& fields) {
  fields.Optional("mainText", mainText);
  fields.Optional("subText", subText);
  fields.Required("progressText", progressText);
  fields.Required("progressBar", progressBar);
  fields.Optional("fillDuration", fillDuration);
  fields.Optional("barGlowAnimator", barGlowAnimator);
}

// Counts the completed sequences that are battles. With battles {2, 4, 6} and completed {1, 2, 4}
// the result is 2 of 3, since 1 is no battle. Both managers must exist, which FillRoutine checks
// before it calls this.
TutorialProgressWidget::Progress TutorialProgressWidget::CurrentProgress() {
  const std::vector<int>& battles = TutorialManager::instance()->BattleSequences();
  const std::vector<int>& completed = PlayFabUserData::instance()->CompletedTutorial.MainTutorialCompleted;
  const auto won = std::ranges::count_if(
      completed, [&](int sequence) { return std::ranges::count(battles, sequence) > 0; });
  return {static_cast<int>(won), static_cast<int>(battles.size())};
}

void TutorialProgressWidget::StartProgressBarAnimation() {
  // Two fills at once would write different amounts to the same bar, so the running one is stopped
  // first.
  fillRoutine.Stop();
  fillRoutine = StartRoutine(FillRoutine());
}

void TutorialProgressWidget::OnDisable() {
  // A fill stopped here has not yet stored its count, so the growth plays again at the next start.
  fillRoutine.Stop();
}

void TutorialProgressWidget::ShowCount(int won, int total) {
  progressText->SetText(fmt::format("{0} / {1}", won, total));
}

Routine TutorialProgressWidget::FillRoutine() {
  if (!TutorialManager::instance() || !PlayFabUserData::instance()) co_return;
  if (barGlowAnimator) barGlowAnimator->SetTrigger("Start");

  const auto [won, total] = CurrentProgress();
  const int shown = StoredSettings::GetInt(TUTORIAL_PROGRESS_BAR_ANIMATED_PLAYER_PREFS_KEY, 0);
  // With no battles there is nothing to fill, rather than a division by zero.
  const auto fraction = [total](int count) {
    return total > 0 ? std::clamp(static_cast<float>(count) / total, 0.0f, 1.0f) : 0.0f;
  };
  const float targetFill = fraction(won);
  // The growth always covers the last win alone, however many were added since the stored count.
  // With 3 of 5 won it runs from 0.4 to 0.6; with 0 won the clamp turns -1 into 0 and the bar
  // stays empty.
  const float startFill = fraction(won - 1);

  if (shown == won) {
    progressBar->SetFillAmount(targetFill);
  } else {
    // The count may be 0 beside a stored count from another account on this device: never below 0.
    ShowCount(std::max(won - 1, 0), total);
    progressBar->SetFillAmount(startFill);
    // The step is worked out once, from the current frame, and kept for the whole fill. At 1/60 s
    // and a duration of 0.5 s it is 1/30, so the fill takes about 30 frames. A zero delta would
    // give a zero step and a loop without end, hence the 1/60 in its place. A duration of 0 gives
    // a step of 1 and so just two passes.
    const float frame = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0f / 60;
    const float step = fillDuration > 0 ? frame / fillDuration : 1.0f;
    for (float t = 0; t <= 1; t += step) {
      progressBar->SetFillAmount(startFill + (targetFill - startFill) * t);
      co_await EndOfFrame();
    }
    // The steps need not land on 1.
    progressBar->SetFillAmount(targetFill);
    // Stored only once the bar is full, so that an interrupted fill does not count as shown.
    StoredSettings::SetInt(TUTORIAL_PROGRESS_BAR_ANIMATED_PLAYER_PREFS_KEY, won);
    StoredSettings::Save();
  }
  // Until this point a growing bar is labelled with the count before the win; the new number
  // appears when the fill is done.
  ShowCount(won, total);
  if (barGlowAnimator) barGlowAnimator->SetTrigger("Exit");
}

void TutorialHomeScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("progressWidget", progressWidget);
  fields.Required("settingsOverlay", settingsOverlay);
  fields.Optional("CharBadges", CharBadges);
  fields.Required("BattleButton", battleButton);
  fields.Handler("Exposed_TutorialBattleButtonClicked",
                 &TutorialHomeScreen::Exposed_TutorialBattleButtonClicked);
  fields.Handler("Exposed_OpenCharacterSelectionScreen",
                 &TutorialHomeScreen::Exposed_OpenCharacterSelectionScreen);
  fields.Handler("Exposed_OnShopClick", &TutorialHomeScreen::Exposed_OnShopClick);
  fields.Handler("Exposed_ShowSettings", &TutorialHomeScreen::Exposed_ShowSettings);
}

Routine TutorialHomeScreen::Init(ScreenOptions) {
  // Starts hidden; from then on OnUpdate decides.
  battleButton->SetActive(false);
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::None;
  TarvoEvent::instance()->LogGotToMainMenu("Tutorial");
  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
}

void TutorialHomeScreen::OnStart() {
  NotificationManager::instance()->InBootFlow = false;
  if (progressWidget) progressWidget->StartProgressBarAnimation();
  for (const Handle<BadgeComponent>& badge : CharBadges) {
    if (badge) badge->UpdateBadge();
  }
  TarvoScreen::OnStart();
}

void TutorialHomeScreen::OnUpdate() {
  // The button leads only where a step of the tutorial waits for it.
  const auto tutorial = TutorialManager::instance();
  // Asked anew at each update, so the button follows the subscriptions without being told of
  // changes.
  battleButton->SetActive(tutorial && tutorial->NextBattleAction.HasSubscribers());
}

void TutorialHomeScreen::Exposed_TutorialBattleButtonClicked() {
  const tarvocore::PlayerLoadout* loadout = PlayFabUserData::instance()->ActiveLoadout();
  // No active loadout is treated like an unready one: the popup appears and the tutorial stays at
  // its step.
  if (loadout && loadout->IsLoadoutReadyForBattle()) {
    TutorialManager::instance()->GoToNextBattle();
    return;
  }
  UIManager::instance()->ShowGenericPopup(
      {.Title = "IDS_TARVO_GENERIC_POPUP_ERROR_TITLE",
       .Message = "IDS_TARVO_D01_UI_TUTORIAL_MAINMENU_BTN_BATTLE_TEAM_NOT_READY",
       .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE"}});
}

void TutorialHomeScreen::Exposed_OpenCharacterSelectionScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::CharacterSelect);
}

void TutorialHomeScreen::Exposed_OnShopClick() {
  Store::instance()->OpenShop(SHOP_CHESTS_TAB);
}

void TutorialHomeScreen::Exposed_ShowSettings() {
  UIManager::instance()->CreateScreen(*settingsOverlay);
}

Routine TutorialScreen::Init(ScreenOptions) {
  // The await is what makes this function a coroutine; with an empty body it would have to return
  // a Routine of its own.
  co_await NextFrame();
}

}  // namespace tarvo
