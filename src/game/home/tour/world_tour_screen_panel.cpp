// The panel of the selected tour, from which a stage is fought or the tour replaced.

#include "base/enum_names.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/title/arenas.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/battle/widgets/drop_gem_display.h"
#include "game/home/tour/tour_display.h"
#include "game/home/tour/world_tour_marker.h"
#include "game/home/tour/world_tour_screen.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/countdown.h"
#include "game/shop/store.h"

namespace tarvo {

using tarvocore::WorldTourRefreshType;

void WorldTourScreen::DescribePanel(Fields& fields) {
  fields.Required("selectedTourPanel", selectedTourPanel);
  fields.Optional("selectedTourDifficultyColoredGraphics", selectedTourDifficultyColoredGraphics);
  fields.Required("selectedTourProgressBar", selectedTourProgressBar);
  fields.Required("selectedTourCharacterImage", selectedTourCharacterImage);
  fields.Required("selectedTourChallengeText", selectedTourChallengeText);
  fields.Required("selectedTourCpText", selectedTourCpText);
  fields.Required("selectedTourRewardImage", selectedTourRewardImage);
  fields.Required("selectedTourCountdownFrame", selectedTourCountdownFrame);
  fields.Required("selectedTourCountdownText", selectedTourCountdownText);
  fields.Required("selectedTourRefreshButton", selectedTourRefreshButton);
  fields.Required("selectedTourRefreshText", selectedTourRefreshText);
  fields.Required("selectedTourFightButton", selectedTourFightButton);
  fields.Required("selectedTourArenaImage", selectedTourArenaImage);
  fields.Required("selectedTourArenaText", selectedTourArenaText);
  fields.Required("selectedTourRemainingChallengeText", selectedTourRemainingChallengeText);
  fields.Required("selectedTourOpponentLevelText", selectedTourOpponentLevelText);
  fields.Optional("dropGemDisplay", dropGemDisplay);
  fields.Handler("EnterBattle", &WorldTourScreen::EnterBattle);
  fields.Handler("ReplaceTour", &WorldTourScreen::ReplaceTour);
}

void WorldTourScreen::OnMarkerSelected(WorldTourMarker& marker) {
  marker.GetNode().SetAsLastSibling();
  // A locked marker has no tour, so selecting it passes null and closes the panel.
  ShowTourInfo(marker.TourData());
}

void WorldTourScreen::ShowTourInfo(TourPtr tour) {
  // Stored before anything else, because the button update, the picture load, the STAGES parameter
  // and OnAfterSnapshot read this field and not the argument.
  selectedTour = tour;
  if (!tour) return CloseOverMap(*selectedTourPanel);
  OpenOverMap(*selectedTourPanel);

  UpdatePanelButtons();
  selectedTourProgressBar->SetSteps(StageCount(*tour));
  selectedTourProgressBar->SetStep(tour->CompletedStages);
  selectedTourCpText->SetText(fmt::format("+{}", tour->CP));
  selectedTourCountdownFrame->SetActive(tour->TimeLimited());
  // Filled here so that the panel does not open with the time of the tour shown before. Tick
  // renews it only while a time-limited tour is selected.
  selectedTourCountdownText->SetText(
      Countdown::WithDays(tour->EndTime - TimeManager::instance()->ServerUtcNow()));
  selectedTourRemainingChallengeText->SetText(fmt::format("x{}", StagesLeft(*tour)));
  selectedTourRewardImage->SetSprite(GetRewardIconFromTier(tour->RewardTier));
  selectedTourChallengeText->SetText(Translate(ChallengeTerm(*tour)));
  selectedTourOpponentLevelText->SetText(GetTourDifficultyText(tour->Color));
  Tint(selectedTourDifficultyColoredGraphics, GetTourDifficultyColor(tour->Color));
  // Without a current stage the arena's name and the gem display keep what they showed last.
  if (const auto* stage = tour->GetCurrentStage()) ShowStageInfo(*stage);

  // A stopped load never reaches its last line, which clears IsWaitingForLoad. The new load sets
  // the flag again and clears it when its own pictures are in.
  pictureLoad.Stop();
  pictureLoad = StartRoutine(LoadPanelPictures());
}

void WorldTourScreen::ShowStageInfo(const tarvocore::TourStage& stage) {
  const auto* arena = Arenas::GetById(stage.ArenaID);
  // An arena that is not found is shown by its plain id, so the text is not left empty.
  selectedTourArenaText->SetText(arena ? Arenas::ShownName(*arena) : stage.ArenaID);
  const auto* opponent = GameData::CharacterDB().GetCharacter(stage.CharacterID);
  if (dropGemDisplay && opponent) dropGemDisplay->SetDropGemDisplay(opponent->DropPattern);
}

Routine WorldTourScreen::LoadPanelPictures() {
  IsWaitingForLoad = true;
  co_await LoadStagePictures(*selectedTour, IconType::CharacterPortrait, selectedTourCharacterImage,
                             selectedTourArenaImage);
  IsWaitingForLoad = false;
}

void WorldTourScreen::UpdatePanelButtons() {
  if (!selectedTour) return;
  const bool hasEnded = TimeManager::instance()->ServerUtcNow() >= selectedTour->EndTime;
  // A finished tour loses the fight button altogether, while one that has ended or is being
  // refreshed keeps it greyed out. The end time itself already counts as ended.
  selectedTourFightButton->GetNode().SetActive(StagesLeft(*selectedTour) > 0);
  selectedTourFightButton->SetInteractable(!hasEnded && !ProcessingRefresh);
  // A time-limited tour cannot be replaced. During a refresh both buttons are off, so the panel
  // sends no second request and starts no stage of a tour about to go.
  selectedTourRefreshButton->SetInteractable(!selectedTour->TimeLimited() && !ProcessingRefresh);
  // The label names the price only once the free replacement is used up; until then it reads as
  // free.
  selectedTourRefreshText->SetText(PlayFabUserData::instance()->PlayerWorldTourEventInfo.FreeSkipUsed
                                       ? fmt::format("{} {}", Translate("IDS_TARVO_D01_GENERIC_REFRESH"),
                                                     Store::GetValueWithVirtualCurrencyIcon(
                                                         static_cast<float>(worldTourGlobalData.TourSkipCost),
                                                         tarvocore::HardCurrencyPlayFabKey, false))
                                       : Translate("IDS_TARVO_D01_UI_WORLDTOUR_REFRESH_FREE"));
}

void WorldTourScreen::EnterBattle() {
  if (!selectedTour || StagesLeft(*selectedTour) == 0 || isStartingStage) return;
  // The tour is handed over by value, so the routine keeps its own hold on it even when the panel
  // closes or selects another one.
  StartRoutine(StartStage(selectedTour));
}

Routine WorldTourScreen::StartStage(TourPtr tour) {
  // While this is set, Tick starts no load that would replace the tours, RestoreInput leaves input
  // off, and a second tap on the button returns at once.
  isStartingStage = true;
  SetInteractable(false);
  PlayFabUserData& player = *PlayFabUserData::instance();
  const Answer<std::string> reply;
  // Both outcomes end in one string: success answers with an empty one, and a refusal with its
  // message. The code below therefore goes on only when the string is empty.
  player.StartTourStage(
      tour, [reply] { reply(); }, reply);
  std::string refusal = co_await reply;
  // A missing loadout is treated like a refusal by the backend, because the battle below
  // dereferences it.
  if (refusal.empty() && !player.ActiveLoadout()) refusal = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_UNKNOWNERROR";

  if (!refusal.empty()) {
    const PopupRequest message{.Title = "IDS_TARVO_GENERIC_POPUP_ERROR_TITLE",
                               .Message = refusal,
                               .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"}};
    co_await UIManager::RunGenericPopup(message);
    // Cleared before RestoreInput, which would otherwise keep the input off.
    isStartingStage = false;
    RestoreInput();
    co_return;
  }

  // From here on isStartingStage stays set, so the map takes no input and starts no load while the
  // battle screen takes over.
  PlayFabUserData::SetActiveTourId(tour->Id);
  player.SaveWorldTour();
  const tarvocore::TourStage& stage = *tour->GetCurrentStage();
  const auto battle =
      std::make_shared<BattleParameters>(BattleMode::Default, *player.ActiveLoadout(),
                                         stage.GetEnemyLoadout(GameData::Levels(), GameData::CharacterDB()));
  battle->Arena = stage.ArenaID;
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVEWorldTour;
  UIManager::instance()->ShowScreen(ScreenNames::Battle, {battle});
}

void WorldTourScreen::RefreshTour(WorldTourRefreshType type) {
  // One request at a time, and none during a load, which replaces the very tours that a request
  // refers to.
  if (ProcessingRefresh || loadingEventData) return;
  if (type == WorldTourRefreshType::Replace) {
    if (selectedTour) SendRefresh(selectedTour, type);
  } else if (type == WorldTourRefreshType::Unlock) {
    // Unlocking asks for consent first, whereas a replacement is sent straight away. The answer
    // may come when the screen is gone, hence WhileAlive.
    UIManager::instance()->ShowPurchasePopup(
        Translate(REFRESH_TOUR_TITLE_TERM), Translate(UNLOCK_TOUR_MESSAGE_TERM),
        tarvocore::HardCurrencyPlayFabKey, Translate(REFRESH_TOUR_BUTTON_TERM),
        WhileAlive(this, [this, type] { SendRefresh(nullptr, type); }));
  } else {
    throw std::invalid_argument(fmt::format("Unsupported world tour refresh type: {}", EnumName(type)));
  }
}

void WorldTourScreen::SendRefresh(TourPtr oldTour, WorldTourRefreshType type) {
  // Set before the update of the buttons, which reads it to disable them.
  ProcessingRefresh = true;
  UpdatePanelButtons();
  // The answer can outlive the screen, so the lambda holds a handle, a copy of the prices and the
  // old tour, and not a bare pointer to the screen. The booking below is done in either case, and
  // only the display depends on the handle.
  const auto onReplaced = [screen = Handle<WorldTourScreen>(this), prices = worldTourGlobalData, oldTour,
                           type](TourPtr newTour) {
    // The backend has charged the price, also when the player has left the map by now.
    PlayFabUserData& player = *PlayFabUserData::instance();
    // Worked out before FreeSkipUsed is set in the next step; the other way round, a free
    // replacement would be priced as a paid one. A cost of 50 is logged and booked as -50, and a
    // cost of 0 is logged but leaves the balance alone.
    const int cost = prices.CostOf(type, player.PlayerWorldTourEventInfo.FreeSkipUsed);
    if (type == WorldTourRefreshType::Replace) player.PlayerWorldTourEventInfo.FreeSkipUsed = true;
    TarvoEvent::instance()->LogMissonReplaced(type, -cost);
    if (cost != 0) player.AddAmountOfCurrency(tarvocore::HardCurrencyPlayFabKey, -cost, /*sendEvent=*/true);
    if (screen) screen->OnTourRefreshed(oldTour, newTour);
  };
  // A failure only has something to tell the open screen, so unlike the success it is dropped when
  // the screen is gone.
  PlayFabUserData::instance()->ReplaceTour(oldTour, type, onReplaced,
                                           WhileAlive(this, [this](const tarvocore::PurchaseError& error) {
                                             StartRoutine(OnRefreshFailed(error));
                                           }));
}

void WorldTourScreen::OnTourRefreshed(const TourPtr& oldTour, const TourPtr& newTour) {
  // Cleared before ShowTourInfo, whose button update would otherwise leave the panel of the new
  // tour disabled.
  ProcessingRefresh = false;
  // Compared by pointer. An unlock has a null old tour, so it finds the first locked marker: with
  // slots of tour, lock, lock, the second slot gets the new tour.
  const auto marker =
      std::ranges::find(markers, oldTour, [](const auto& candidate) { return candidate->TourData(); });
  if (marker != markers.end()) (*marker)->UpdateTourData(newTour);
  ShowTourInfo(newTour);
}

// The error is taken by value, because the routine goes on after the callback that passed a
// reference to it has returned.
Routine WorldTourScreen::OnRefreshFailed(tarvocore::PurchaseError error) {
  const PopupRequest message{.Title = error.errorHeader,
                             .Message = error.error,
                             .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE"}};
  co_await UIManager::RunGenericPopup(message);
  // The flag stays set until the message is closed, so no reload and no further refresh starts
  // behind it. The buttons are updated afterwards, since they read the flag.
  ProcessingRefresh = false;
  UpdatePanelButtons();
}

}  // namespace tarvo
