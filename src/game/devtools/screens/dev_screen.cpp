/*
 * Backs a developer menu whose controls log in, start a battle, open other screens and try out
 * popups, notifications and tracking. Init queues two dropdown fills, which the base class's
 * update repeats until their data is there, and a successful login queues the character fill
 * again. The arena shown on the button is kept in shownArena, which the single-player battle then
 * uses. The auto support switch changes a flag on the running battle's HUD, and this screen
 * supplies that flag as text for its labels.
 */
#include "game/devtools/screens/dev_screen.h"

#include <fmt/core.h>

#include "base/enum_names.h"
#include "base/log.h"
#include "base/random_source.h"
#include "engine/os/display.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "game/backend/analytics/user_acquisition_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/arenas.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/board/input/input_manager.h"
#include "game/devtools/diagnostics/diagnostics.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/guidance/gesture_overlay.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<DevScreen> REGISTRATION("DevScreen");

/// The battle's interface, while a battle runs.
BattleHud* RunningBattleHud() {
  // Both the manager and its HUD can be absent, and callers take null to mean that no battle is
  // running.
  const Handle<BattleManager> battle = BattleManager::instance();
  return battle && battle->Hud ? battle->Hud.Get() : nullptr;
}

}  // namespace

// Controls and handlers are bound by these strings, so a string changed here has to change
// wherever a screen layout uses it, while a member can be renamed freely.
void DevScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("UsernameField", UsernameField);
  fields.Required("PasswordField", PasswordField);
  fields.Required("CharacterIdsField", CharacterIdsField);
  fields.Required("CurrencyDropDown", CurrencyDropDown);
  fields.Required("GrantCharacterDropDown", GrantCharacterDropDown);
  fields.Required("ErrorMessage", ErrorMessage);
  fields.Required("ArenaSelectButtonText", ArenaSelectButtonText);
  fields.Required("DebugScreenSizeText", DebugScreenSizeText);
  fields.Required("AutoSupportButton", AutoSupportButton);
  fields.Handler("Login", &DevScreen::Login);
  fields.Handler("SelectNextArena", &DevScreen::SelectNextArena);
  fields.Handler("PlaySinglePlayerGame", &DevScreen::PlaySinglePlayerGame);
  fields.Handler("LoadFortuneWheelScene", &DevScreen::LoadFortuneWheelScene);
  fields.Handler("Exposed_LoadCharactersScreen", &DevScreen::Exposed_LoadCharactersScreen);
  fields.Handler("ShowGenericPopup", &DevScreen::ShowGenericPopup);
  fields.Handler("ToggleFPSCounter", &DevScreen::ToggleFPSCounter);
  fields.Handler("LoadSeasonEndScreen", &DevScreen::LoadSeasonEndScreen);
  fields.Handler("OnAutoSupportSwitchButton", &DevScreen::OnAutoSupportSwitchButton);
  fields.Handler("ShowNotification", &DevScreen::ShowNotification);
  fields.Handler("TestGestureOverlay", &DevScreen::TestGestureOverlay);
  fields.Handler("OnAppsFlyerEvent", &DevScreen::OnAppsFlyerEvent);
  fields.Handler("OnFacebookLogin", &DevScreen::OnFacebookLogin);
  fields.Handler("Exposed_Back", &DevScreen::Exposed_Back);
}

void DevScreen::OnEnable() {
  AsyncUpdateBehaviour::OnEnable();
  if (DebugScreenSizeText)
    DebugScreenSizeText->SetText(fmt::format("{:.2f}", InputManager::GetScreenDiagonal()));
  // The scope is given a reference to this screen, so it exists only between enabling and
  // disabling.
  parameterScope.emplace(*this);
  // The switch acts on a running battle only, so it shows only then.
  if (AutoSupportButton) AutoSupportButton->SetActive(RunningBattleHud() != nullptr);
}

void DevScreen::OnDisable() {
  parameterScope.reset();
  AsyncUpdateBehaviour::OnDisable();
}

Routine DevScreen::Init(ScreenOptions /*options*/) {
  // The enum key is turned into its name, so a later request under the same key is dropped while
  // this one still waits in the queue.
  AddUpdateOperation(UpdateType::CharacterDropDowns,
                     [this](UpdateOperation& operation) { SetCharacterDropDowns(operation); });
  AddUpdateOperation(UpdateType::CurrencyDropDown,
                     [this](UpdateOperation& operation) { SetCurrencyDropDowns(operation); });
  // Done before the await, so the button shows its arena without waiting for the load.
  UpdateArenaSelectionLabel();
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);
}

void DevScreen::SetCharacterDropDowns(UpdateOperation& updateOps) {
  const auto player = PlayFabUserData::instance();
  // An empty character map counts as not loaded yet: Failed puts the operation back, and the fill
  // is tried again on the next frame.
  if (!player || player->Characters.empty()) return updateOps.SetStatus(UpdateStatus::Failed);
  std::vector<std::string> ids;
  for (const auto& [id, character] : player->Characters)
    ids.push_back(id);
  GrantCharacterDropDown->SetOptions(ids);
  updateOps.SetStatus(UpdateStatus::Completed);
}

void DevScreen::SetCurrencyDropDowns(UpdateOperation& updateOps) {
  const auto session = PlayFabManager::instance();
  // Only a missing session leads to another try; once there is one, its currency keys are taken as
  // they are and the operation completes.
  if (!session) return updateOps.SetStatus(UpdateStatus::Failed);
  CurrencyDropDown->SetOptions(session->VirtualCurrencyKeys);
  updateOps.SetStatus(UpdateStatus::Completed);
}

void DevScreen::UpdateArenaSelectionLabel() {
  const auto player = PlayFabUserData::instance();
  // A stored arena that is no longer valid is replaced by the default before it is read again
  // below, so the stored choice, shownArena and the button text agree.
  if (!PlayFabManager::instance()->IsArenaValid(player->SelectedArena())) {
    player->SetSelectedArena(PlayFabManager::instance()->DefaultArena());
  }
  shownArena = player->SelectedArena();
  ArenaSelectButtonText->SetText(shownArena);
}

void DevScreen::SelectNextArena() {
  const auto& arenas = Arenas::All();
  // With no arena listed there is nothing to move to.
  if (arenas.empty()) return;
  // The remainder wraps the index past the end: with three arenas, 2 becomes 3 % 3 = 0.
  SelectedArenaIndex = (SelectedArenaIndex + 1) % static_cast<int>(arenas.size());
  const std::string& id = arenas[SelectedArenaIndex].ID;
  // The stored choice, shownArena and the button text change together, because the battle is
  // started with shownArena and not with the text.
  PlayFabUserData::instance()->SetSelectedArena(id);
  shownArena = id;
  ArenaSelectButtonText->SetText(id);
}

void DevScreen::Login() {
  const std::string name = UsernameField->Text();
  // The callback can arrive after this screen is gone, so it holds a handle that it checks first,
  // and its own copy of the name.
  PlayFabManager::instance()->LoginWithUsername(
      name, PasswordField->Text(),
      [self = Handle<DevScreen>(this), name](LoginReturn result) {
        if (!self) return;
        if (result == LoginReturn::LOGIN_SUCCESS) {
          PlayFabUserData::instance()->LoadPlayerCharacters();
          self->ErrorMessage->SetText("Logged in as " + name);
          // The characters requested just above may not have arrived yet; the queued fill keeps
          // trying while the map is empty. If the fill from Init is still waiting, the shared key
          // makes this call do nothing.
          self->AddUpdateOperation(UpdateType::CharacterDropDowns, [self](UpdateOperation& operation) {
            self->SetCharacterDropDowns(operation);
          });
        } else {
          self->ErrorMessage->SetText("Could not log in.");
        }
      },
      /*registerIfNotFound=*/true);
}

void DevScreen::PlaySinglePlayerGame() {
  const auto player = PlayFabUserData::instance();
  // Null without player data or without an active loadout; either way the first player falls back
  // to the default loadout.
  const tarvocore::PlayerLoadout* active = player ? player->ActiveLoadout() : nullptr;
  const tarvocore::PlayerLoadout player1 =
      active ? *active : tarvocore::PlayerLoadout::DefaultPlayer1Loadout();
  tarvocore::PlayerLoadout player2 = tarvocore::PlayerLoadout::DefaultPlayer2Loadout();
  // A typed id replaces the opponent's character, skin and skills and leaves the rest of the
  // default loadout alone. Typing "abc" gives skin "abc" and skills "abc_sp_01" and "abc_sp_02",
  // so the id must follow that naming.
  if (const std::string& id = CharacterIdsField->Text(); !id.empty()) {
    player2.MainCharacterID = id;
    player2.MainCharacterSkinID = id;
    player2.SkillIDs = {id + "_sp_01", id + "_sp_02"};
  }
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::DebugSingle;
  try {
    const auto battle = std::make_shared<BattleParameters>(BattleMode::Default, player1, player2);
    // While shownArena is empty, the arena that BattleParameters set itself stays in place.
    if (!shownArena.empty()) battle->Arena = shownArena;
    UIManager::instance()->ShowScreen(ScreenNames::Battle, {battle});
  } catch (const std::exception& error) {
    // A character id that is no character.
    ErrorMessage->SetText(error.what());
  }
}

void DevScreen::LoadFortuneWheelScene() {
  UIManager::instance()->ShowScreen(ScreenNames::FortuneWheel, {});
}

void DevScreen::Exposed_LoadCharactersScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::CharacterSelect, {});
}

void DevScreen::ShowGenericPopup() {
  UIManager::instance()->ShowMessagePopup("TEST POPUP", "Message", "Ok");
}

void DevScreen::ToggleFPSCounter() {
  // Inactive objects are searched too, so a counter that is not active at the moment can still be
  // found and switched.
  auto* counter = Scene::FindComponent<FPSCounter>(Search::IncludeInactive);
  if (!counter) return;
  counter->SetEnabled(!counter->IsEnabled());
  // The counter draws nothing itself: the read-out beside it is what a developer sees.
  if (auto* overlay = counter->GetNode().Get<DiagnosticsOverlay>()) overlay->SetShown(!overlay->IsShown());
}

void DevScreen::LoadSeasonEndScreen() {
  const auto player = PlayFabUserData::instance();
  const std::vector<tarvocore::Reward> rewards = {{.RewardId = "trisk_01", .Amount = 5},
                                                  {.RewardId = "tk", .Amount = 5}};
  // A negative rank index is raised to 0, so -1 reaches the season end screen as 0.
  const int rank = std::max(GameData::Ranks().GetRankIndex(player->CurrentRank), 0);
  // Successive presses alternate the second argument: with HalfSeason at 0 it is true and 1 - 0
  // stores 1, then it is false and 1 - 1 stores 0 again.
  UIManager::instance()->ShowScreen(ScreenNames::SeasonEnd, {player->Points, HalfSeason == 0, rewards, rank});
  HalfSeason = 1 - HalfSeason;
}

void DevScreen::OnAutoSupportSwitchButton() {
  BattleHud* hud = RunningBattleHud();
  if (!hud) return;
  // The flag has to change before the labels are translated again, since GetParameterValue reads
  // it to give them "ON" or "OFF".
  hud->AutoSupportSkillModeEnabled = !hud->AutoSupportSkillModeEnabled;
  if (!AutoSupportButton) return;
  for (Label* label : AutoSupportButton->GetAllInChildren<Label>())
    label->Retranslate();
}

// Answers for one parameter only, and only while a battle's HUD exists; any other request gets no
// value.
std::optional<std::string> DevScreen::GetParameterValue(const std::string& parameter) {
  const BattleHud* hud = RunningBattleHud();
  if (parameter != "SUPPORTSTATE" || !hud) return std::nullopt;
  return hud->AutoSupportSkillModeEnabled ? "ON" : "OFF";
}

void DevScreen::ShowNotification() {
  const std::string name(EnumName(Notification));
  Log::Info("Attempting to show notification: {}", name);
  // The texts are filled in through the returned pointer after queueing. With a null result there
  // is nothing to fill, yet the type below still advances.
  if (const NotificationManager::NotificationPtr notice =
          NotificationManager::instance()->EnqueueNotification(Notification)) {
    notice->title = "Test " + name + " notification";
    notice->message = notice->title;
  }
  // Each press moves to the next enumerator, and MatchRequest wraps round to CharactersAvailable.
  // The + 1 needs consecutive values between these two, and a type added after MatchRequest would
  // not be reached.
  Notification = Notification == NotificationInstanceType::MatchRequest
                     ? NotificationInstanceType::CharactersAvailable
                     : static_cast<NotificationInstanceType>(static_cast<int>(Notification) + 1);
}

void DevScreen::TestGestureOverlay() {
  // The flag records this screen's own presses: one press shows a random gesture, the next hides
  // it.
  if (gestureOverlayOn) {
    GestureOverlay::Hide();
  } else {
    RandomSource& random = Engine::Random();
    // The draws rely on Range leaving out its upper bound: _Count is no gesture, and with three
    // buttons the index below must stay within 0 to 2.
    const auto type = static_cast<GestureType>(random.Range(0, static_cast<int>(GestureType::_Count)));
    std::vector<Button*> buttons = GetNode().GetAllInChildren<Button>();
    if (!buttons.empty()) {
      const Button* button =
          buttons[static_cast<std::size_t>(random.Range(0, static_cast<int>(buttons.size())))];
      GestureOverlay::ShowGestureAtPosition(type, &button->GetNode(), nullptr, 0);
    } else {
      // Without a button to point at, the gesture goes to a random pixel of the display, passed as
      // an unscaled position.
      const IVec2 size = Display::Size();
      GestureOverlay::ShowGestureAtPosition(
          type,
          Vec2(static_cast<float>(random.Range(0, size.x)), static_cast<float>(random.Range(0, size.y))),
          /*unscaledPos=*/true, 0);
    }
  }
  gestureOverlayOn = !gestureOverlayOn;
}

void DevScreen::OnAppsFlyerEvent() {
  // The values are constants, so each press reports the same purchase of 200 USD, whatever the
  // player has done.
  AttributionService::TrackEvent("af_purchase", {{"af_revenue", "200"},
                                                 {"af_content_type", "category_a"},
                                                 {"af_content_id", "1234567"},
                                                 {"af_currency", "USD"}});
}

void DevScreen::OnFacebookLogin() {
  // Without an acquisition manager the press does nothing.
  if (const auto acquisition = UserAcquisitionManager::instance()) acquisition->FacebookLogin();
}

}  // namespace tarvo
