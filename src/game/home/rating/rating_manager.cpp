/*
 * Decides when to ask for a rating and runs the questions that follow. Initialize hands the
 * conditions to a TriggerChecker, whose callback starts the flow. Each question is a notice in the
 * NotificationManager's queue, and its buttons either queue the next question or end the chain by
 * marking the app as rated.
 */
#include "game/home/rating/rating_manager.h"

#include "base/log.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/home/notifications/notification_manager.h"
#include "game/home/support/helpshift_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/network/time_manager.h"
#include "services/launch_settings.h"
#include "services/rate_prompt.h"

namespace tarvo {
namespace {

using Button = GenericNotification::NotificationButtonType;

// The dismiss button comes first and carries the negative answer; the extra button carries the
// positive one. An empty callback gives a button that leads to no further step.
void Enqueue(const char* message, const char* dismissLabel, std::function<void()> onDismiss,
             const char* extraLabel, std::function<void()> onExtra) {
  auto notice = std::make_shared<NotificationData>();
  notice->style = NotificationStyle::Flyover;
  notice->message = message;
  notice->actions.push_back({dismissLabel, Button::Dismiss, std::move(onDismiss)});
  notice->actions.push_back({extraLabel, Button::Extra, std::move(onExtra)});
  NotificationManager::instance()->EnqueueNotification(std::move(notice));
}

DateTime ServerNow() {
  return TimeManager::instance()->ServerUtcNow();
}

}  // namespace

std::string RatingManager::StoreURL() {
  return GameData::Gameplay().androidMarketplaceURLPrefix + LaunchSettings::Current().AppId;
}

void RatingManager::Initialize() {
  RatingTriggerChecker = std::make_unique<TriggerChecker>([this] { StartRateFlow(); });
  auto& checker = *RatingTriggerChecker;
  checker.AddGlobalCondition(
      [] {
        return PlayFabUserData::instance()->NumberOfBattlesCompleted() >=
               GameData::Gameplay().BattlesBeforeRatingPrompt;
      },
      "Sufficient Battles");
  checker.AddGlobalCondition([] { return !PlayFabUserData::instance()->HasRatedApp(); }, "Has not rated app");
  // The limit is inclusive. With a delay of 72 hours, a prompt shown on Monday at 12:00 allows the
  // next from Thursday at 12:00.
  checker.AddGlobalCondition(
      [] {
        const DateTime shown = PlayFabUserData::instance()->RatingPromptLastShownTime();
        return shown + std::chrono::hours(GameData::Gameplay().androidHoursBeforeRatingRePrompt) <=
               ServerNow();
      },
      "Repeat Delay");
  checker.AddGlobalCondition(
      [] {
        const auto tutorial = TutorialState::instance();
        // A missing tutorial state counts as not completed, so the prompt is held back.
        return tutorial && tutorial->HasCompletedMainTutorial();
      },
      "Tutorial is complete");
  // The trigger is repeatable, so it stays in the checker after firing, and the conditions above
  // limit how often it can ask.
  checker.AddTrigger(
      true, [] { return NotificationManager::instance()->WonLastBattle; }, "Won last battle");
}

void RatingManager::CheckTriggers() {
  // Until Initialize has run there is no checker, and the call does nothing.
  if (RatingTriggerChecker) RatingTriggerChecker->CheckTriggers();
}

void RatingManager::StartRateFlow() {
  Log::Info("Rating Manager: Will show rating flow, a trigger was activated");
  ShowEnjoyingGamePrompt();
}

void RatingManager::ShowEnjoyingGamePrompt() {
  // The delay starts when the question is queued, not when it is answered, so a banner that gets
  // no answer also counts as shown.
  PlayFabUserData::instance()->SetRatingPromptLastShownTime(ServerNow());
  Enqueue(
      "IDS_TARVO_D01_UI_SYSTEMS_ENJOYGAME_MESSAGE", "IDS_TARVO_D01_UI_SYSTEMS_ENJOYGAME_BTN_DECLINE",
      [this] { ShowSendFeedbackPrompt(); }, "IDS_TARVO_D01_UI_SYSTEMS_ENJOYGAME_BTN_SUCCESS",
      [this] { ShowRateGamePrompt(); });
}

void RatingManager::ShowRateGamePrompt() {
  // Declining has no action and leaves the app unrated, so the whole chain can start again after
  // the delay.
  Enqueue("IDS_TARVO_D01_UI_SYSTEMS_RATEGAME_MESSAGE", "IDS_TARVO_D01_UI_SYSTEMS_RATEGAME_BTN_DECLINE", {},
          "IDS_TARVO_D01_UI_SYSTEMS_RATEGAME_BTN_SUCCESS", [this] { SendToStore(); });
}

void RatingManager::ShowSendFeedbackPrompt() {
  Enqueue(
      "IDS_TARVO_D01_UI_SYSTEMS_REQUESTFEEDBACK_MESSAGE",
      "IDS_TARVO_D01_UI_SYSTEMS_REQUESTFEEDBACK_BTN_DECLINE",
      [] { PlayFabUserData::instance()->SetHasRatedApp(true); },
      "IDS_TARVO_D01_UI_SYSTEMS_REQUESTFEEDBACK_BTN_SUCCESS", [this] { SendToSupport(); });
}

void RatingManager::SendToStore() {
  // The mark is set before the store request, whatever the player then does there.
  PlayFabUserData::instance()->SetHasRatedApp(true);
  RatePrompt::RequestReview(StoreURL());
}

void RatingManager::SendToSupport() {
  PlayFabUserData::instance()->SetHasRatedApp(true);
  // The mark above is set even when there is no support manager to open the conversation.
  if (const auto support = HelpshiftManager::instance()) support->ShowConversation();
}

}  // namespace tarvo
