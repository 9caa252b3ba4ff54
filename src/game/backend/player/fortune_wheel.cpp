/*
 * Asks the backend for the wheel's status, the wheel of a visit, a spin and a refresh, and keeps
 * what the wheel scene needs from the answers. `Build` settles which tutorial, if any, the visit
 * belongs to, and `ConsumeSpin` records that tutorial as claimed once rewards arrive, so it relies
 * on the last `Build`. The status and refresh calls are sent once and answer through callbacks,
 * while the other two go through `PlayFabWrapper` and note failures in `hasFailed`.
 */
#include "game/backend/player/fortune_wheel.h"

#include "engine/scene/maths.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/session/play_fab_wrapper.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

using tarvocore::Reward;

constexpr const char* NO_RANK = "NotSet";

std::string MethodText(std::string_view function) {
  return "ExecuteCloudScript - " + std::string(function);
}

/// A single request, with no resend after an outage. `onResult` gets the result read as a `T`.
template <class T>
void CallStraight(CloudScriptRequest request, std::function<void(std::optional<T>)> onResult,
                  std::function<void()> onFailure) {
  const std::string method = MethodText(request.FunctionName);
  BackendClient::Current().ExecuteCloudScript(
      request,
      [onResult, onFailure, method](const CloudScriptReply& reply) {
        // The request can succeed while the script itself fails, so the error inside the reply is
        // handled apart from the request's own error below. Both end in `onFailure`.
        if (!reply.Error) return onResult(TryFromJson<T>(reply.FunctionResult));
        ConsoleLog::PrintLine(method + ": " + reply.Error->Message, Utils::LogLevel::Warning, "FortuneWheel");
        onFailure();
      },
      [onFailure, method](const BackendError& error) {
        PlayFabManager::LogPlayFabError(error, method);
        onFailure();
      });
}

}  // namespace

void FortuneWheel::IsOpen(StatusCallback callback) {
  const auto onStatus = WhileAlive(this, [this, callback](std::optional<Status> status) {
    // Counts closed answers in a row; a missing status leaves the count alone. `ShowFortuneWheel`
    // turns false at the second: closed, closed gives 2 and hides the wheel, while closed, open,
    // closed gives 1 and shows it.
    if (status) closedCount = status->IsOpen() ? 0 : closedCount + 1;
    if (callback) callback(status);
  });
  const auto onFailure = [callback] {
    if (callback) callback(std::nullopt);
  };
  CallStraight<Status>({.FunctionName = IS_OPEN_FUNCTION}, onStatus, onFailure);
}

void FortuneWheel::Build(std::function<void()> callback) {
  // Holds for the player's own wheel; only a tutorial's wheel that was already claimed turns it
  // off below.
  shouldApplyRewards = true;
  CloudScriptRequest request{.FunctionName = GET_FUNCTION};
  // Cleared first, so that a visit without a tutorial does not have its spin recorded under the
  // tutorial of the visit before.
  servedTutorialId.clear();
  if (const auto tutorials = TutorialState::instance()) {
    const std::string id = tutorials->GetNextFortuneWheel();
    if (!id.empty()) {
      servedTutorialId = id;
      const auto& claimed = PlayFabUserData::instance()->ClaimedTutorialRewards;
      shouldApplyRewards = std::ranges::count(claimed, id) == 0;
      request.FunctionParameter = Json::Object({{"TutorialId", id}});
    }
  }
  // Keeps a failure of an earlier call from being taken for one of this fetch.
  hasFailed = false;
  PlayFabWrapper::ExecuteCloudScript<FortuneWheelContext>(
      std::move(request),
      WhileAlive(this,
                 [this, callback](std::optional<FortuneWheelContext> context) {
                   fortuneWheelContext = std::move(context);
                   // An answer without a wheel counts as a failure and skips `callback`, so a
                   // caller that waits for the callback must also watch `HasFailed`.
                   if (!fortuneWheelContext) return OnFailed();
                   // Resumes after the spins already used: with 2 consumed, the next spin is at
                   // index 2.
                   SpinIndex = fortuneWheelContext->SpinConsumed;
                   if (callback) callback();
                 }),
      WhileAlive(this, [this](const BackendError&) { OnFailed(); }),
      WhileAlive(this, [this](const tarvocore::ScriptError&) { OnFailed(); }));
}

void FortuneWheel::ConsumeSpin() {
  // Only the failure flag is reset here. Rewards of an earlier spin stay in `givenRewards` while
  // this one is under way, and `SpinIndex` is not moved.
  hasFailed = false;
  PlayFabWrapper::ExecuteCloudScript<std::vector<Reward>>(
      {.FunctionName = CONSUME_SPIN_FUNCTION},
      WhileAlive(this,
                 [this](std::optional<std::vector<Reward>> rewards) {
                   if (!rewards) return OnFailed();
                   givenRewards = std::move(rewards);
                   // The server pays a tutorial's wheel once: a later visit of it must not add its
                   // rewards to the wallet on screen again.
                   auto& claimed = PlayFabUserData::instance()->ClaimedTutorialRewards;
                   // An empty id means the player's own wheel, which is not recorded; the count
                   // keeps a tutorial from being listed twice.
                   if (!servedTutorialId.empty() && std::ranges::count(claimed, servedTutorialId) == 0) {
                     claimed.push_back(servedTutorialId);
                   }
                 }),
      WhileAlive(this, [this](const BackendError&) { OnFailed(); }),
      WhileAlive(this, [this](const tarvocore::ScriptError&) { OnFailed(); }));
}

void FortuneWheel::PurchaseRefresh(PurchaseCallback callback) {
  const auto onAnswer = [callback](std::optional<FortuneWheelPurchaseReturn> answer) {
    if (!answer) return;
    if (callback) callback(answer->Success, answer->Message);
    TarvoEvent::instance()->LogPurchaseItem(REFRESH_ITEM_ID, REFRESH_STORE_ID, answer->Currency, answer->Cost,
                                            NO_RANK);
  };
  CallStraight<FortuneWheelPurchaseReturn>({.FunctionName = PURCHASE_REFRESH_FUNCTION}, onAnswer, [] {});
}

void FortuneWheel::Refresh() {
  // `closedCount` is kept because it spans visits; `servedTutorialId` and `shouldApplyRewards` are
  // kept too, since the next `Build` sets them anew.
  SpinIndex = 0;
  fortuneWheelContext.reset();
  givenRewards.reset();
  hasFailed = false;
}

void FortuneWheel::OnFailed() {
  hasFailed = true;
}

Color RewardBundle::BundleColor() const {
  return Color::Parse(SliceColor).value_or(Color{0, 0, 0, 0});
}

void RewardBundle::Describe(Fields& fields) {
  fields.Optional("Item", Item);
  fields.Optional("Amount", Amount);
  fields.Optional("Weight", Weight);
  fields.Optional("SliceColor", SliceColor);
}

}  // namespace tarvo
