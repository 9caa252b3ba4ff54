// The lobby's prize-wheel widget: whether the wheel is open, when it refreshes, and a bought refresh. It
// shows what the server holds: the wheel reads as open only while a won spin waits for a boat, and a tap
// then leads to it; with boats but no spin won, it says how to win one.

#include <fmt/core.h>

#include "engine/text/label.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/fortune_wheel.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/lobby/online_match_screen.h"

namespace tarvo {
namespace {

constexpr const char* OK_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK";

// Looked up at each use, so no reference to the wheel is kept between calls.
FortuneWheel& Wheel() {
  return PlayFabUserData::instance()->FortuneWheel();
}

}  // namespace

// Asks the server for the wheel, one request at a time. An empty answer is stored as well and
// hides the whole widget.
void OnlineMatchScreen::RefreshFortuneWheelStatus() {
  if (refreshingFortuneWheelStatus) return;
  // Must be set before the widgets are updated: with an overdue refresh, drawing the timer calls
  // this method again, and only the flag stops the recursion.
  refreshingFortuneWheelStatus = true;
  UpdateFortuneWheelWidgets(true);
  Wheel().IsOpen(WhileAlive(this, [this](const std::optional<tarvocore::FortuneWheelStatus>& status) {
    fortuneWheelStatus = status;
    if (status) NotificationManager::ScheduleWheelRefill(*status);
    UpdateFortuneWheelWidgets(true);
    // Lowered last, so an answer that is already overdue cannot start another request from within
    // the update above. A later frame may then ask again.
    refreshingFortuneWheelStatus = false;
  }));
}

// Without force, as on each frame, only the timer of a closed wheel is rewritten, and the rest is
// left alone until the refresh time is reached.
void OnlineMatchScreen::UpdateFortuneWheelWidgets(bool force) {
  if (!fortuneWheelStatus) {
    for (Node* part : {FortuneWheelRefreshButton.Get(), &FortuneWheelClosedText->GetNode(),
                       &FortuneWheelOpenText->GetNode(), FortuneWheelBowlImage.Get()}) {
      part->SetActive(false);
    }
    if (FortuneWheelTimerText_) FortuneWheelTimerText_->GetNode().SetActive(false);
    return;
  }
  bool update = force;
  if (FortuneWheelTimerText_ && !fortuneWheelStatus->IsOpen()) {
    // This call may start a refresh that replaces the status, so the status is tested again below
    // before it is used.
    FortuneWheelTimerText_->SetText(FortuneWheelTimerText());
    if (fortuneWheelStatus && fortuneWheelStatus->FutureRefresh <= TimeManager::instance()->ServerUtcNow()) {
      // Opens the wheel locally as soon as its time comes, without waiting for the server, whose
      // answer later replaces this value.
      fortuneWheelStatus->SpinConsumed = 0;
      update = true;
    }
  }
  if (!update || !fortuneWheelStatus) return;

  const bool isOpen = fortuneWheelStatus->IsOpen();
  if (isOpen) {
    FortuneWheelOpenText->SetText(UIManager::TranslateTerm(
        fortuneWheelStatus->CanSpin() ? "IDS_TARVO_D01_UI_SYSTEMS_OPEN"
                                      : "IDS_TARVO_D01_UI_PVPLOBBY_FORTUNEWHEEL_WIN_TO_SPIN"));
  } else {
    // The return above keeps the per-frame calls from logging this while the countdown is still
    // running.
    TarvoEvent::instance()->LogImpression("FortuneWheelRefresh", "FortuneWheelRefresh", "OnlineMatchScreen");
    FortuneWheelClosedText->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_CLOSED"));
  }
  FortuneWheelOpenText->GetNode().SetActive(isOpen);
  FortuneWheelRefreshButton->SetActive(!isOpen);
  FortuneWheelClosedText->GetNode().SetActive(!isOpen);
  if (FortuneWheelTimerText_) FortuneWheelTimerText_->GetNode().SetActive(!isOpen);
  FortuneWheelBowlImage->SetActive(true);
}

std::string OnlineMatchScreen::FortuneWheelTimerText() {
  if (!fortuneWheelStatus) return "--:--:--";
  const TimeSpan left = fortuneWheelStatus->FutureRefresh - TimeManager::instance()->ServerUtcNow();
  // Not a plain getter: once the time has passed, it asks for a new status. Exactly zero left
  // still reads 00:00:00.
  if (left < TimeSpan::zero()) {
    RefreshFortuneWheelStatus();
    return "--:--:--";
  }
  // Whole days are left out: a refresh a day and an hour away shows one hour.
  const auto days = std::chrono::floor<std::chrono::days>(left);
  // Each unit is floored after the larger ones are taken off: 3,725 seconds left gives 01:02:05.
  const auto hours = std::chrono::floor<std::chrono::hours>(left - days);
  const auto minutes = std::chrono::floor<std::chrono::minutes>(left - days - hours);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(left - days - hours - minutes);
  return fmt::format("{:02}:{:02}:{:02}", hours.count(), minutes.count(), seconds.count());
}

// Leads to the wheel only when a spin can be made. Otherwise it toggles the info box and fills it
// at once, so no old text shows until the next update.
void OnlineMatchScreen::Exposed_OnFortuneWheelBowlButton() {
  if (fortuneWheelStatus && fortuneWheelStatus->CanSpin()) {
    UIManager::instance()->ShowScreen(ScreenNames::FortuneWheel);
    return;
  }
  FortuneWheelInfoBox->SetActive(!FortuneWheelInfoBox->IsActiveSelf());
  UpdateInfoBoxText();
}

// Runs each frame, so an open box follows the wheel's state. An unknown status reads as closed.
void OnlineMatchScreen::UpdateInfoBoxText() {
  if (!FortuneWheelInfoBox->IsActiveSelf()) return;
  const bool isOpen = fortuneWheelStatus && fortuneWheelStatus->IsOpen();
  FortuneWheelInfoBoxText->SetTerm(isOpen ? "IDS_TARVO_D01_UI_PVPLOBBY_FORTUNEWHEEL_OPEN"
                                          : "IDS_TARVO_D01_UI_PVPLOBBY_FORTUNEWHEEL_CLOSED");
}

void OnlineMatchScreen::Exposed_OnFortuneWheelRefreshButton() {
  // The popup below needs the price and currency. The purchase callbacks run later and test the
  // status again, since a refresh may have emptied it meanwhile.
  if (!fortuneWheelStatus) return;
  const auto buy = WhileAlive(this, [this] {
    Wheel().PurchaseRefresh(WhileAlive(this, [this](bool success, const std::string& message) {
      FortuneWheelRefreshButton->SetActive(!success);
      if (!success) {
        StartRoutine(ShowErrorMessage(message));
        return;
      }
      UIManager::instance()->ShowGenericPopup(
          {.Title = "",
           .Message = "IDS_TARVO_D01_UI_PVPLOBBY_FORTUNEWHEEL_REFRESH_SUCCESS",
           .Accept = ButtonAction{OK_TERM}});
      // Copied before the refresh below, whose answer may replace the status they come from. With
      // a cost of 50, the player's amount then changes by -50.
      const std::string currency = fortuneWheelStatus ? fortuneWheelStatus->RefreshCurrency : "";
      const int cost = fortuneWheelStatus ? fortuneWheelStatus->RefreshCost : 0;
      if (fortuneWheelStatus) fortuneWheelStatus->SpinConsumed = 0;
      UpdateFortuneWheelWidgets(true);
      // The new wheel as the server holds it, with the spins won.
      RefreshFortuneWheelStatus();
      if (!currency.empty()) PlayFabUserData::instance()->AddAmountOfCurrency(currency, -cost, true);
    }));
  });
  // Passing this screen as the parameter provider lets GetParameterValue fill in the text.
  UIManager::instance()->ShowGenericPopup(
      {.Title = "",
       .Message = UIManager::TranslateTerm("IDS_TARVO_D01_UI_PVPLOBBY_FORTUNEWHEEL_REFRESH", this),
       .CurrencyKey = fortuneWheelStatus->RefreshCurrency,
       .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", buy},
       .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_NO"}});
}

// Takes the message by value because the routine outlives the callback that supplied it. It waits
// for the open message popup to go before showing its own. A lack of currency has its own text;
// any other failure asks the player to try later.
Routine OnlineMatchScreen::ShowErrorMessage(std::string message) {
  co_await Until([] { return !UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage); });
  const bool isShort = message == tarvocore::FortuneWheelPurchaseReturn::INSUFFICIENT_CURRENCY;
  UIManager::instance()->ShowGenericPopup(
      {.Title = "",
       .Message = isShort ? "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHCURRENCY_GEM"
                          : "IDS_TARVO_D01_UI_ERROR_TRY_LATER",
       .Accept = ButtonAction{OK_TERM}});
}

}  // namespace tarvo
