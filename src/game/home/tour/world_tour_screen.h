#pragma once

#include <deque>

#include "core/progression/backend_error.h"
#include "core/progression/world_tour.h"
#include "engine/localization/localization.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedProgressBar;
class Button;
class CanvasGroup;
class DropGemDisplay;
class GachaRewardsScreen;
class Graphic;
class Image;
class Label;
class RectTransform;
class Sprite;
class WorldTourMarker;

/// The single-player map: a marker for each tour, the event's milestones, the panel that starts a stage, and
/// the chests that have been earned. It takes no options. Each topic below has its own source file.
class WorldTourScreen : public TarvoScreen, public ParameterProvider {
 public:
  using TourPtr = std::shared_ptr<tarvocore::Tour>;

  static constexpr const char* LOC_KEY_CP = "IDS_TARVO_D01_GP_CHALLENGE_POINTS";
  static constexpr const char* EVENT_REWARD_DESC_TERM = "IDS_TARVO_D01_UI_WORLDTOUR_EVENT_REWARD_DESC";
  static constexpr const char* MILESTONE_REWARD_DESC_TERM =
      "IDS_TARVO_D01_UI_WORLDTOUR_MILESTONE_REWARD_DESC";
  static constexpr const char* REFRESH_TOUR_TITLE_TERM = "IDS_TARVO_D01_UI_WORLDTOUR_REFRESH_TOUR_TITLE";
  static constexpr const char* REFRESH_TOUR_BUTTON_TERM = "IDS_TARVO_D01_UI_WORLDTOUR_REFRESH_TOUR_BUTTON";
  static constexpr const char* UNLOCK_TOUR_MESSAGE_TERM = "IDS_TARVO_D01_UI_WORLDTOUR_UNLOCK_TOUR_MESSAGE";

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  // These three hold their argument to the list that they pick from.
  std::shared_ptr<Sprite> GetRewardIconFromTier(int tier) const;
  static std::string GetTourDifficultyText(int index);
  static Color GetTourDifficultyColor(int index);

  void Exposed_Back();

  /// Once a second, with the server's time.
  Event<DateTime> OnTimeTick;

  // The event

  void Exposed_ShowEventRewardPopup();
  void Exposed_HideMilestonePopup();
  void Exposed_HideCompletedEventPopup();

  // The selected tour

  void OnMarkerSelected(WorldTourMarker& marker);
  void EnterBattle();
  void ReplaceTour() { RefreshTour(tarvocore::WorldTourRefreshType::Replace); }
  void RefreshTour(tarvocore::WorldTourRefreshType type);

  // The chests

  /// Opens the chest that is waiting, or passes the tap on to it.
  void StepRewardFlow();
  /// Fades the blocker over the map in or out over `fadeTime` seconds, at once for 0 or less, and then runs
  /// `onFinish`. Showing it starts the presentation of rewards, and hiding it ends that. It stops a fade
  /// under way, whose finish then never runs.
  void ShowRewardBlocker(bool show, float fadeTime, std::function<void()> onFinish = {});

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnBeforeSnapshot() override { SetInteractable(false); }
  void OnAfterSnapshot() override;

 private:
  /// How the player did in an event that has ended.
  struct CompletedEventData {
    int PlayerCP = 0;
    int TotalCP = 0;
    int NumMilestones = 0;
  };

  void ShowRank();
  Routine LoadTours();
  Routine OnPlayFabError();
  void RefreshWorldTours();
  void AddMarker(TourPtr tour, Node& slot);
  void Tick();
  Routine CheckRating();
  /// Takes input again, unless it is an overlay's turn or a stage is being started.
  void RestoreInput();
  void OpenOverMap(Node& popup);
  void CloseOverMap(Node& popup);
  std::string Translate(std::string_view term) { return Localization::Translate(term, this); }

  void DescribeEvent(Fields& fields);
  void ShowEventProgress();
  void AddMilestoneButton(int milestoneCP, float x);
  void ShowEventMilestonePopup(int milestoneCP, float x);
  void ShowCompletedEvent(CompletedEventData completed);

  void DescribePanel(Fields& fields);
  /// Null closes the panel.
  void ShowTourInfo(TourPtr tour);
  void ShowStageInfo(const tarvocore::TourStage& stage);
  Routine LoadPanelPictures();
  void UpdatePanelButtons();
  Routine StartStage(TourPtr tour);
  void SendRefresh(TourPtr oldTour, tarvocore::WorldTourRefreshType type);
  void OnTourRefreshed(const TourPtr& oldTour, const TourPtr& newTour);
  Routine OnRefreshFailed(tarvocore::PurchaseError error);

  void DescribeRewards(Fields& fields);
  void CollectRewards();
  void GetNextReward(bool moreRewards, const std::optional<tarvocore::WorldTourReward>& reward);
  Routine PresentRewards();
  Routine PresentNextChest();
  Routine FadeRewardBlocker(bool show, float fadeTime, std::function<void()> onFinish);
  void SetRewardBlocker(bool show);

  Handle<Node> backButton;
  Handle<Node> sceneObjectsPrefab;
  Handle<Node> sceneObjectsRoot;
  Handle<WorldTourMarker> markerPrefab;
  std::vector<Handle<Node>> tourSlots;
  Handle<Node> timedTourSlot;
  Handle<Image> rankImage;
  std::vector<std::shared_ptr<Sprite>> rewardTierSprites;

  Handle<AdvancedProgressBar> cpProgressBar;
  Handle<Label> cpProgressText;
  Handle<Label> eventCountdownText;
  Handle<Button> eventMilestoneButtonTemplate;
  Handle<RectTransform> eventMilestonePopupRoot;
  Handle<Label> eventMilestoneText;
  std::shared_ptr<Sprite> milestoneIncompleteSprite;
  std::shared_ptr<Sprite> milestoneCompleteSprite;
  Handle<Node> eventRewardPopup;
  Handle<Label> eventRewardText;
  Handle<Node> newSeasonPopup;
  Handle<Label> newSeasonSummaryText;
  Handle<AdvancedProgressBar> newSeasonPopupProgressBar;

  Handle<Node> selectedTourPanel;
  std::vector<Handle<Graphic>> selectedTourDifficultyColoredGraphics;
  Handle<AdvancedProgressBar> selectedTourProgressBar;
  Handle<Image> selectedTourCharacterImage;
  Handle<Label> selectedTourChallengeText;
  Handle<Label> selectedTourCpText;
  Handle<Image> selectedTourRewardImage;
  Handle<Node> selectedTourCountdownFrame;
  Handle<Label> selectedTourCountdownText;
  Handle<Button> selectedTourRefreshButton;
  Handle<Label> selectedTourRefreshText;
  Handle<Button> selectedTourFightButton;
  Handle<Image> selectedTourArenaImage;
  Handle<Label> selectedTourArenaText;
  Handle<Label> selectedTourRemainingChallengeText;
  Handle<Label> selectedTourOpponentLevelText;
  Handle<DropGemDisplay> dropGemDisplay;

  Handle<CanvasGroup> rewardBlocker;
  float rewardFadeTime = 0.5f;

  Handle<Node> sceneObjects;
  std::vector<Handle<WorldTourMarker>> markers;
  std::vector<Handle<Button>> milestoneButtons;
  tarvocore::WorldTourGlobalData worldTourGlobalData;
  TourPtr selectedTour;
  RoutineHandle pictureLoad;
  bool loadingEventData = false;
  bool PlayFabError = false;
  bool ProcessingRefresh = false;
  bool isStartingStage = false;
  float DeltaTime = 0;
  int currentCPLocParamValue = 0;
  std::optional<CompletedEventData> queuedCompletedEvent;
  std::optional<CompletedEventData> currentCompletedEvent;

  std::deque<tarvocore::WorldTourReward> rewardQueue;
  bool WaitingForRewards = false;  // The backend has more, and has been asked for the next.
  bool showingRewards = false;
  RoutineHandle rewardBlockerCoroutine;
  Handle<GachaRewardsScreen> currentRewardsScreen;
  bool currentRewardsOpened = false;
};

}  // namespace tarvo
