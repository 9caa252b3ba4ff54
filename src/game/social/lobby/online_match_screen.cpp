/*
 * Drives the lobby of ranked play: it loads the arena, fills the team slots and the ladder, and
 * turns button presses into other screens. Init does the loading in a set order and ends only when
 * the chest definitions, the reward claim and the wheel status are no longer pending. The season
 * and wheel methods of the same class sit in two sibling sources and share its flags, above all
 * CheckingForRewards and refreshingFortuneWheelStatus. The loadout widget is reached through a
 * static accessor and is hidden, not destroyed, when the lobby unloads, so subscriptions to it
 * must be dropped by hand.
 */
#include "game/social/lobby/online_match_screen.h"

#include "engine/text/label.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/badges/badge_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/arenas.h"
#include "game/battle/results/rank_info_component.h"
#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/social/lobby/rank_progress_object.h"
#include "game/social/matchmaking/matchmaking_controller.h"
#include "services/backend_client.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

// Nothing refers to this constant by name; constructing it during static initialisation is what
// registers the screen.
const RegisterComponent<OnlineMatchScreen> REGISTRATION("OnlineMatchScreen");

constexpr const char* FRIENDS_SCREEN = "screens/friend_screen";

}  // namespace

// Fields declared Optional may be absent, so their uses test them first; a new use must do the
// same. The strings are separate from the member names: FortuneWheelTimerText_ carries an
// underscore because a method already has the plain name, yet it is described without one.
void OnlineMatchScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("loadoutWidgetPrefab", loadoutWidgetPrefab);
  fields.Optional("seasonCountdownText", seasonCountdownText);
  fields.Required("RankSwipe", RankSwipe);
  fields.Required("RankInfoReference", RankInfoReference);
  fields.Optional("RankParticleHolder", RankParticleHolder);
  fields.Optional("privateServerNotice", privateServerNotice);
  fields.Optional("ArenaSelectScreenPrefab", ArenaSelectScreenPrefab);
  fields.Optional("arenaNameText", arenaNameText);
  fields.Required("FortuneWheelRefreshButton", FortuneWheelRefreshButton);
  fields.Required("FortuneWheelClosedText", FortuneWheelClosedText);
  fields.Required("FortuneWheelOpenText", FortuneWheelOpenText);
  fields.Optional("FortuneWheelTimerText", FortuneWheelTimerText_);
  fields.Required("FortuneWheelBowlImage", FortuneWheelBowlImage);
  fields.Required("FortuneWheelInfoBox", FortuneWheelInfoBox);
  fields.Required("FortuneWheelInfoBoxText", FortuneWheelInfoBoxText);
  fields.Required("mainCharacterInfoGroup", mainCharacterInfoGroup);
  fields.Required("support1CharacterInfoGroup", support1CharacterInfoGroup);
  fields.Required("support2CharacterInfoGroup", support2CharacterInfoGroup);
  fields.Required("mainCharacterLevel", mainCharacterLevel);
  fields.Required("support1CharacterLevel", support1CharacterLevel);
  fields.Required("support2CharacterLevel", support2CharacterLevel);
  fields.Handler("SearchForOpponent", &OnlineMatchScreen::SearchForOpponent);
  fields.Handler("ShowFriendsList", &OnlineMatchScreen::ShowFriendsList);
  fields.Handler("OpenCharacterSelectionScreen", &OnlineMatchScreen::OpenCharacterSelectionScreen);
  fields.Handler("Exposed_ShowArenaSelector", &OnlineMatchScreen::Exposed_ShowArenaSelector);
  // The cast picks the overload without arguments; the bare name would be ambiguous between the
  // two.
  fields.Handler("OpenLeaderboard",
                 static_cast<void (OnlineMatchScreen::*)()>(&OnlineMatchScreen::OpenLeaderboard));
  fields.Handler("ShowRecentMatches", &OnlineMatchScreen::ShowRecentMatches);
  fields.Handler("Exposed_OnFortuneWheelRefreshButton",
                 &OnlineMatchScreen::Exposed_OnFortuneWheelRefreshButton);
  fields.Handler("Exposed_OnFortuneWheelBowlButton", &OnlineMatchScreen::Exposed_OnFortuneWheelBowlButton);
  fields.Handler("EnableRankParticle", &OnlineMatchScreen::EnableRankParticle);
  fields.Handler("DisableRankParticles", &OnlineMatchScreen::DisableRankParticles);
  fields.Handler("OnRewardCloseButton", &OnlineMatchScreen::OnRewardCloseButton);
}

// Runs as a coroutine, so the screen can be updated or left between its steps. The season is read,
// and any claim started, before the ladder is built from the player's points and rank.
Routine OnlineMatchScreen::Init(ScreenOptions) {
  BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::ScreenSeen, 1, {}, {"Multiplayer"});
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);

  // Nobody else can reach the game's own server, so a search there can never pair.
  if (privateServerNotice) privateServerNotice->SetActive(LaunchSettings::Current().IsPrivateServer);
  InitializeLoadoutWidget();
  ShowArenaName();
  // Not only the record of the last log-in: an operator may have ended the season since.
  co_await ReadSeasonAnew();
  InitializeSwipe();
  // InitializeSwipe has just added the cards. Their positions are worked out a frame later, and
  // only then is the swipe moved to one of them by index.
  co_await NextFrame();

  RankSwipe->UpdateCarouselPositions();
  // An index of -1 means that no card matched the player's rank, and the swipe then stays where it
  // is. The move is made without its event, as the player did not swipe.
  if (currentRankIndex >= 0)
    RankSwipe->UpdateAnchoredPositionByIndex(currentRankIndex, /*triggerEvent=*/false);
  RankSwipe->onStartDrag.Subscribe(this, &OnlineMatchScreen::DisableRankParticles);
  // Cleared before the call goes out, so that even an immediate answer is not overwritten and the
  // wait below cannot hang on it.
  gachaDefinitionsAnswered = false;
  BackendClient::Current().CallFunction<std::vector<tarvocore::GachaDefinition>>(
      {"getSeasonEndGachaDefinitions"},
      WhileAlive(this,
                 [this](const auto& definitions) {
                   GachaDefinitions = definitions;
                   gachaDefinitionsAnswered = true;
                 }),
      WhileAlive(this, [this](const BackendError& error) {
        PlayFabManager::LogPlayFabError(error, "getSeasonEndGachaDefinitions");
        // A failure counts as an answer too, or loading would never end. GachaDefinitions keeps
        // what it held, and while it is empty OpenRewards ignores taps.
        gachaDefinitionsAnswered = true;
      }));
  RankInfoReference->SetupRankInfo(std::nullopt, /*logMatchmakeEvent=*/false);
  RefreshFortuneWheelStatus();

  co_await Until([this] { return gachaDefinitionsAnswered; });
  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
  // CheckEvents raises the first flag when the season is read, and both the result and the failure
  // of the claim lower it. The second falls when the wheel's answer arrives. A path that forgets
  // to lower either would leave the lobby loading for good.
  co_await Until([this] { return !CheckingForRewards && !refreshingFortuneWheelStatus; });
}

void OnlineMatchScreen::OnStart() {
  NotificationManager::instance()->CheckTriggers();
  // With rewards still to collect, the tutorial is held back here; OnSeasonEndResult starts it
  // once an answer brings no more.
  if (!PlayFabUserData::instance()->HasSeasonRewards()) StartOnDemandTutorial();
  if (OnStartAction) OnStartAction();
}

// Does more than redraw: the countdown may start a new read of the season, and the wheel's timer a
// new read of its status. Passing false keeps the wheel's widgets from being rebuilt while nothing
// has changed.
void OnlineMatchScreen::OnUpdate() {
  UpdateSeasonCountdown();
  UpdateFortuneWheelWidgets(false);
  UpdateInfoBoxText();
}

// The widget can outlive this screen, so it must not keep a subscription to it. Instance may
// return null, in which case there is nothing to hide.
void OnlineMatchScreen::Unload() {
  if (LoadoutWidget* widget = LoadoutWidget::Instance()) {
    widget->onDescriptionClosed.Unsubscribe(this);
    widget->SetActive(false);
  }
  if (RankSwipe) RankSwipe->onStartDrag.Unsubscribe(this);
  TarvoScreen::Unload();
}

// Fills the parameters of translated texts, such as the price in the wheel's refresh popup. With 5
// spins in total and 2 consumed, SPINS gives "3". A known parameter without a wheel status gives
// empty text, or dashes for TIMER, while an unknown name gives nullopt. Asking for TIMER can also
// start a refresh of the status.
std::optional<std::string> OnlineMatchScreen::GetParameterValue(const std::string& parameter) {
  if (parameter == "PRICE") return fortuneWheelStatus ? std::to_string(fortuneWheelStatus->RefreshCost) : "";
  if (parameter == "SPINS") {
    return fortuneWheelStatus
               ? std::to_string(fortuneWheelStatus->SpinTotal - fortuneWheelStatus->SpinConsumed)
               : "";
  }
  if (parameter == "TIMER") return FortuneWheelTimerText();
  return std::nullopt;
}

void OnlineMatchScreen::SearchForOpponent() {
  // No search starts while a character's description is open over the lobby.
  if (const LoadoutWidget* widget = LoadoutWidget::Instance();
      widget && widget->IsShowingDescriptionScreen()) {
    return;
  }
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::QueueMatch);
  MatchmakingController::instance()->SearchForOpponent();
}

// Does nothing when the player has no current rank data.
void OnlineMatchScreen::OpenLeaderboard() {
  if (const auto* rank = PlayFabUserData::instance()->CurrentRankData()) OpenLeaderboard(*rank);
}

void OnlineMatchScreen::OpenLeaderboard(const tarvocore::PvpRank& rank) {
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::GoToLeaderboard);
  UIManager::instance()->ShowScreen(ScreenNames::Leaderboard, {rank});
}

void OnlineMatchScreen::Exposed_ShowArenaSelector() {
  if (!ArenaSelectScreenPrefab) return;
  // The close action can be set only once the selector exists, hence the nested callbacks. The
  // lobby may go away before either runs, so each has its own WhileAlive.
  UIManager::instance()->ShowScreen(
      *ArenaSelectScreenPrefab, {}, WhileAlive(this, [this](TarvoScreen& selector) {
        selector.OnClosedAction = WhileAlive(this, [this] { OnArenaSelectorClosed(); });
      }));
}

// The name is updated first because the choice may have changed even when no scene has to be
// loaded. If the chosen arena is already active, the loading screen is not shown at all.
void OnlineMatchScreen::OnArenaSelectorClosed() {
  ShowArenaName();
  const std::string arena = PlayFabUserData::instance()->SelectedArena();
  if (SceneLoader::IsSceneActive(arena)) return;
  UIManager::instance()->ShowLoadingScreen();
  // The loading screen goes also when the lobby has been left meanwhile, or it would stay for good.
  const Handle<OnlineMatchScreen> lobby(this);
  SceneLoader::instance()->TryLoadArena(arena, /*asMenu=*/true, /*active=*/false, [lobby] {
    if (lobby) lobby->InitializeLoadoutWidget();
    UIManager::instance()->HideLoadingScreen();
  });
}

// An arena id that Arenas does not know clears the label, so no earlier name stays behind.
void OnlineMatchScreen::ShowArenaName() {
  if (!arenaNameText) return;
  const auto* arena = Arenas::GetById(PlayFabUserData::instance()->SelectedArena());
  arenaNameText->SetText(arena ? Arenas::ShownName(*arena) : "");
}

// The rank's index is also its place in GachaDefinitions, so the two lists must keep the same
// order. With 8 definitions, index 7 opens the last chest and index 8 does nothing, as does a tap
// before the definitions have arrived.
void OnlineMatchScreen::OpenRewards(const tarvocore::PvpRank& rank) {
  if (!GachaDefinitions || rank.index < 0 || rank.index >= std::ssize(*GachaDefinitions)) return;
  UIManager::instance()->ShowScreen(ScreenNames::SeasonRewardsPopup,
                                    {(*GachaDefinitions)[static_cast<std::size_t>(rank.index)], rank});
}

void OnlineMatchScreen::ShowFriendsList() {
  UIManager::instance()->ShowScreen(FRIENDS_SCREEN);
}

void OnlineMatchScreen::OpenCharacterSelectionScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::CharacterSelect);
}

void OnlineMatchScreen::ShowRecentMatches() {
  UIManager::instance()->ShowMessagePopup(
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_ONLINEMATCH_POPUP_COMING_SOON_TITLE"),
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_ONLINEMATCH_POPUP_NOT_READY_MESSAGE"),
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"));
}

void OnlineMatchScreen::EnableRankParticle(int rankIndex) {
  if (RankParticleHolder) RankParticleHolder->ShowParticle(rankIndex);
}

void OnlineMatchScreen::DisableRankParticles() {
  if (RankParticleHolder) RankParticleHolder->HideParticles();
}

// The team

void OnlineMatchScreen::InitializeLoadoutWidget() {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  // The prefab is used only when no widget exists yet; otherwise the existing one is taken over
  // and set up anew.
  if (!widget) widget = &LoadoutWidget::CreateFromPrefab(*loadoutWidgetPrefab);
  widget->Initialize(this, /*interactable=*/true);
  widget->SetSlotsMode(LoadoutElementSlot::InteractionMode::Preview);

  const tarvocore::PlayerLoadout* loadout = PlayFabUserData::instance()->ActiveLoadout();
  // Supports are shown as a pair: unless the loadout has exactly two, both support slots are
  // emptied, even if one is chosen.
  const bool hasBothSupports = loadout && loadout->SupportCharacterIDs.size() == 2;
  InitializeCharacterSlot(widget->mainCharacterSlot, loadout ? loadout->MainCharacterID : "",
                          mainCharacterInfoGroup, mainCharacterLevel);
  InitializeCharacterSlot(widget->supportCharacter1Slot,
                          hasBothSupports ? loadout->SupportCharacterIDs[0] : "", support1CharacterInfoGroup,
                          support1CharacterLevel);
  InitializeCharacterSlot(widget->supportCharacter2Slot,
                          hasBothSupports ? loadout->SupportCharacterIDs[1] : "", support2CharacterInfoGroup,
                          support2CharacterLevel);
  // This method runs again after an arena change. Dropping the old subscription first keeps
  // OnDescriptionClosed from being subscribed twice.
  widget->onDescriptionClosed.Unsubscribe(this);
  widget->onDescriptionClosed.Subscribe(this, &OnlineMatchScreen::OnDescriptionClosed);
}

// An empty id stands for an empty place: the model is unloaded and the level group hidden, so
// nothing of an earlier team remains. A missing slot leaves its group untouched.
void OnlineMatchScreen::InitializeCharacterSlot(LoadoutElementSlot* slot, const std::string& characterId,
                                                Node* infoGroup, Label* levelLabel) {
  if (!slot) return;
  if (characterId.empty()) {
    slot->UnloadModel();
    infoGroup->SetActive(false);
    return;
  }
  slot->LoadCachedCharacterModel(characterId, /*force=*/false, /*fromDescription=*/false);
  // The layout puts each group under its slot.
  infoGroup->SetActive(true);
  ShowLevel(levelLabel, characterId);
}

// A character the player does not own gets a blank label, not a level of zero.
void OnlineMatchScreen::ShowLevel(Label* label, const std::string& characterId) {
  const auto& owned = PlayFabUserData::instance()->Characters;
  const auto found = owned.find(characterId);
  label->SetText(found == owned.end() ? "" : std::to_string(found->second.CharacterLevel));
}

// Redraws just the level under the slot that holds this character, without loading models again. A
// character in none of the three slots changes nothing.
void OnlineMatchScreen::OnDescriptionClosed(const std::optional<std::string>& characterId) {
  if (!characterId || characterId->empty()) return;
  const LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) return;
  const std::pair<LoadoutElementSlot*, Label*> slots[] = {
      {widget->mainCharacterSlot, mainCharacterLevel},
      {widget->supportCharacter1Slot, support1CharacterLevel},
      {widget->supportCharacter2Slot, support2CharacterLevel}};
  for (const auto& [slot, label] : slots) {
    if (slot && slot->LoadedCharacterId() == characterId) return ShowLevel(label, *characterId);
  }
}

// The ladder

void OnlineMatchScreen::InitializeSwipe() {
  // Reset before the cards are rebuilt, so an index from an earlier build cannot survive when no
  // rank matches now.
  currentRankIndex = -1;
  RankSwipe->CleanContentElements();
  const auto player = PlayFabUserData::instance();
  int position = 0;
  for (const tarvocore::PvpRank& rank : GameData::Ranks().All()) {
    auto* element = RankSwipe->GetNewElement().Get<RankProgressObject>();
    if (!element) continue;
    element->GetNode().SetActive(true);
    // Configure returns true for the player's own rank. Position counts from zero over the
    // configured cards, so a match on the third card gives index 2, the value Init moves the swipe
    // to.
    if (element->Configure(rank, player->Points, player->CurrentRank)) currentRankIndex = position;
    element->onRankRewardClicked.Subscribe(this, [this](const tarvocore::PvpRank& tapped) {
      if (!RankSwipe->isMoving()) OpenRewards(tapped);
    });
    element->onRankIconClicked.Subscribe(this, [this](const tarvocore::PvpRank& tapped) {
      // A tap that ends a swipe is no choice.
      if (!RankSwipe->isMoving()) OpenLeaderboard(tapped);
    });
    ++position;
  }
}

}  // namespace tarvo
