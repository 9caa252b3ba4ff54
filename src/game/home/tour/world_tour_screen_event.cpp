// The event above the map: its bar of milestones, and the summary of the one that has ended.

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/home/tour/world_tour_screen.h"
#include "game/shell/controls/advanced_progress_bar.h"

namespace tarvo {
namespace {

void ShowMilestones(AdvancedProgressBar& bar, int milestones, int cp, int totalCP) {
  bar.SetSteps(milestones);
  // 150 of 600 points set the bar to 0.25, whatever the number of steps. A total of 0 gives an
  // empty bar instead of a division by zero.
  bar.SetProgress(totalCP > 0 ? static_cast<float>(cp) / static_cast<float>(totalCP) : 0);
}

int PlayerCP() {
  return PlayFabUserData::instance()->PlayerWorldTourEventInfo.CP;
}

}  // namespace

void WorldTourScreen::DescribeEvent(Fields& fields) {
  fields.Required("cpProgressBar", cpProgressBar);
  fields.Required("cpProgressText", cpProgressText);
  fields.Required("eventCountdownText", eventCountdownText);
  fields.Required("eventMilestoneButtonTemplate", eventMilestoneButtonTemplate);
  fields.Required("eventMilestonePopupRoot", eventMilestonePopupRoot);
  fields.Required("eventMilestoneText", eventMilestoneText);
  fields.Required("milestoneIncompleteSprite", milestoneIncompleteSprite);
  fields.Required("milestoneCompleteSprite", milestoneCompleteSprite);
  fields.Required("eventRewardPopup", eventRewardPopup);
  fields.Required("eventRewardText", eventRewardText);
  fields.Required("newSeasonPopup", newSeasonPopup);
  fields.Required("newSeasonSummaryText", newSeasonSummaryText);
  fields.Required("newSeasonPopupProgressBar", newSeasonPopupProgressBar);
  fields.Handler("Exposed_ShowEventRewardPopup", &WorldTourScreen::Exposed_ShowEventRewardPopup);
  fields.Handler("Exposed_HideMilestonePopup", &WorldTourScreen::Exposed_HideMilestonePopup);
  fields.Handler("Exposed_HideCompletedEventPopup", &WorldTourScreen::Exposed_HideCompletedEventPopup);
}

void WorldTourScreen::ShowEventProgress() {
  const auto event = PlayFabUserData::instance()->WorldTourEvent();
  // Without an event the bar, its texts and the buttons stay as they were.
  if (!event) return;
  const int milestones = static_cast<int>(event->Rewards.size());
  ShowMilestones(*cpProgressBar, milestones, PlayerCP(), event->RewardCP());
  cpProgressText->SetText(Translate("IDS_TARVO_D01_UI_WORLDTOUR_PROGRESS"));
  // CPVALUE is answered from this field, which the milestone popup sets too. It has to be stored
  // right before the translation that uses it, or the text shows the points of the other.
  currentCPLocParamValue = event->RewardCP();
  eventRewardText->SetText(Translate(EVENT_REWARD_DESC_TERM));

  // This runs again after each successful load, so the buttons of the last run are destroyed first
  // and do not pile up on the bar.
  for (const auto& button : std::exchange(milestoneButtons, {})) {
    button->GetNode().Destroy();
  }
  // The last milestone is the end of the bar.
  for (int milestone = 1; milestone < milestones; ++milestone) {
    AddMilestoneButton(milestone * event->MilestoneRewardCP,
                       RectOf(*cpProgressBar).Width() * cpProgressBar->StepToProgress(milestone));
  }
}

void WorldTourScreen::AddMilestoneButton(int milestoneCP, float x) {
  Button& button = Instantiate(eventMilestoneButtonTemplate, cpProgressBar->GetNode().Parent());
  // The button is a child of the bar's parent and not of the bar, so x counts from the left edge
  // of that parent, at half its height.
  RectOf(button).SetAnchors({0, 0.5f});
  RectOf(button).SetAnchoredPosition({x, 0});
  // A milestone counts as complete when the points equal it: at 200 points the button for 200 is
  // complete and the one for 300 is not.
  button.GetNode().GetInChildren<Image>()->SetSprite(PlayerCP() < milestoneCP ? milestoneIncompleteSprite
                                                                              : milestoneCompleteSprite);
  // The points and the position are captured by value, because the popup is opened long after the
  // loop that worked them out.
  button.onClick.Subscribe(this, [this, milestoneCP, x] { ShowEventMilestonePopup(milestoneCP, x); });
  milestoneButtons.emplace_back(button);
}

void WorldTourScreen::ShowEventMilestonePopup(int milestoneCP, float x) {
  currentCPLocParamValue = milestoneCP;
  eventMilestoneText->SetText(Translate(MILESTONE_REWARD_DESC_TERM));
  eventMilestonePopupRoot->GetNode().SetActive(true);
  eventMilestonePopupRoot->SetAnchoredPosition({x, 0});
}

void WorldTourScreen::Exposed_HideMilestonePopup() {
  eventMilestonePopupRoot->GetNode().SetActive(false);
}

void WorldTourScreen::Exposed_ShowEventRewardPopup() {
  OpenOverMap(*eventRewardPopup);
}

void WorldTourScreen::ShowCompletedEvent(CompletedEventData completed) {
  ShowTourInfo(nullptr);
  // Closing drops the shared snapshot, so it must come before OpenOverMap asks for a new one. In
  // the other order the summary would lose its background.
  CloseOverMap(*eventRewardPopup);
  // Set before the summary is translated, since LASTCPVALUE and LASTCPTOTAL are read from it.
  currentCompletedEvent = completed;
  backButton->SetActive(false);
  OpenOverMap(*newSeasonPopup);
  newSeasonSummaryText->SetText(Translate("IDS_TARVO_D01_UI_WORLDTOUR_EVENTSTART_SUMMARY"));
  ShowMilestones(*newSeasonPopupProgressBar, completed.NumMilestones, completed.PlayerCP, completed.TotalCP);
}

void WorldTourScreen::Exposed_HideCompletedEventPopup() {
  CloseOverMap(*newSeasonPopup);
  // Exposed_Back comes through here as well when the summary is open, so both ways of closing it
  // bring the button back.
  backButton->SetActive(true);
}

}  // namespace tarvo
