/*
 * Plays out the result of a match as a coroutine and decides what the one button does next. `Init`
 * resets the waiting state and stores the options; `OnStart` takes the result text and starts the
 * routine for an online or a single-player match. That routine reveals the reward cards, credits
 * them and ends by handing the next step to `ShowContinue`. Meanwhile `OnUpdate` counts the wait
 * and offers `Continue` by itself after five seconds, so a result that cannot be read does not
 * hold the player here. `onContinue`, `isWaiting` and `processMatchRoutine` are the state that
 * these paths share.
 */
#include "game/battle/results/match_result_screen.h"

#include <map>

#include "base/log.h"
#include "base/strings.h"
#include "core/data/game_mode.h"
#include "core/data/pvp_rank.h"
#include "core/progression/backend_keys.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/results/victory_vfx_screen.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/battle/widgets/status_hud.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;

const RegisterComponent<MatchResultScreen> REGISTRATION("MatchResultScreen");

constexpr float POINT_ANIM_TIME = 0.5f;
constexpr float UPDATE_DOT_TIME = 1;
// Seconds until `OnUpdate` offers the way on, whether or not the routine has got that far.
constexpr float FAIL_SAFE_TIME = 5;
constexpr float CHALLENGE_INTRO_TIME = 2;
constexpr float OBJECTIVE_TIME = 1;
constexpr std::size_t MAX_DOTS = 5;

constexpr const char* CONTINUE_TEXT = "IDS_TARVO_D01_GENERIC_TAP_TO_CONTINUE";
constexpr const char* WAITING_TEXT = "IDS_TARVO_D01_UI_RESULT_WAITING";
constexpr const char* REWARD_ANIMATION_TRIGGER = "Start";
constexpr const char* PVE_RESULT_TRIGGER = "PVEResult";
constexpr const char* SOURCE = "MatchResult";
constexpr const char* GOLD = tarvocore::SoftCurrencyPlayFabKey;
/// Where a ranked result says whether it won a spin, and why it earned nothing.
constexpr std::size_t SPIN_FIELD = 5;
constexpr std::size_t UNEARNED_FIELD = 6;

/// What the player is told of each bound that keeps a ranked result from earning.
const std::map<std::string_view, const char*> UNEARNED_TERMS = {
    {tarvocore::UNEARNED_SHORT_MATCH, "IDS_TARVO_D01_UI_RESULT_UNEARNED_SHORT"},
    {tarvocore::UNEARNED_SAME_RIVAL, "IDS_TARVO_D01_UI_RESULT_UNEARNED_RIVAL"},
    {tarvocore::UNEARNED_NEW_ACCOUNTS, "IDS_TARVO_D01_UI_RESULT_UNEARNED_NEW"},
    {tarvocore::UNEARNED_NOT_STORED, "IDS_TARVO_D01_UI_RESULT_UNEARNED_UNSAVED"},
};

GameMode CurrentMode() {
  return GameData::Mode().CurrentGameMode;
}

/// `Count` whole numbers from the field `first` on, or nothing.
template <std::size_t Count>
std::optional<std::array<int, Count>> ReadFields(const std::string& result, std::size_t first) {
  const auto fields = Split(result, ':');
  std::array<int, Count> numbers{};
  for (std::size_t index = 0; index < Count; ++index) {
    // A field past the end counts as unreadable, like one that is no number, and a single bad
    // field rejects them all. From "a:b:100:125:40:1", three fields from index 2 on give 100, 125
    // and 40.
    const auto number = first + index < fields.size() ? ParseInt(fields[first + index]) : std::nullopt;
    if (!number) {
      Log::Warning("The match result \"{}\" cannot be read", result);
      return std::nullopt;
    }
    numbers[index] = *number;
  }
  return numbers;
}

/// Only these two modes are booked by the game's own request.
bool CouldNotBeSaved() {
  const auto player = PlayFabUserData::instance();
  return player && player->BattleResultFailed &&
         (CurrentMode() == GameMode::PVEWorldTour || CurrentMode() == GameMode::TutorialMatch);
}

void CoverTheBoards() {
  if (const auto& hud = BattleManager::instance()->Hud) hud->ResultScreenOverlay->SetActive(true);
}

}  // namespace

// The victory template is tested before use. The required handles are dereferenced without a test,
// so a layout has to supply them.
void MatchResultScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("winContainer", winContainer);
  fields.Required("loseContainer", loseContainer);
  fields.Required("p1NameText", p1NameText);
  fields.Required("p2NameText", p2NameText);
  fields.Required("vsText", vsText);
  fields.Required("p1PointsText", p1PointsText);
  fields.Required("p2PointsText", p2PointsText);
  fields.Required("continueButton", continueButton);
  fields.Required("continueText", continueText);
  fields.Optional("victoryVfxScreenTemplate", victoryVfxScreenTemplate);
  fields.Optional("timeBeforeRewardEffects", timeBeforeRewardEffects);
  fields.Optional("timeBeforeRankUp", timeBeforeRankUp);
  fields.Required("RewardTemplate", rewardTemplate);
  fields.Required("RankPointsContainer", rankPointsContainer);
  fields.Required("SoftCurrencyContainer", softCurrencyContainer);
  fields.Required("RewardAnimator", rewardAnimator);
  fields.Required("cpProgressBar", cpProgressBar);
  fields.Required("cpProgressText", cpProgressText);
  fields.Required("objectivesContainer", objectivesContainer);
  fields.Required("keepsake", keepsake);
  fields.Required("notSavedNotice", notSavedNotice);
  fields.Required("unearnedNotice", unearnedNotice);
  fields.Required("unearnedText", unearnedText);
  fields.Handler("OnContinueClicked", &MatchResultScreen::OnContinueClicked);
}

Routine MatchResultScreen::Init(ScreenOptions options) {
  waitingDots.clear();
  timeToUpdateDots = currentWaitTime = 0;
  isWaiting = true;

  const auto text = [&options](int index) {
    const auto* found = options.Find<std::string>(index);
    return found ? *found : "";
  };
  // Overwrites whatever `SetRawResultData` stored earlier, with an empty text if the option is
  // absent. A caller of that setter must therefore come after this point and before `OnStart`,
  // which consumes the text.
  rawResultData = text(0);
  rawLevelUpRewardData = text(1);
  const auto* hook = options.Find<TutorialHook>(2);
  matchResultsTutorialHook = hook ? *hook : nullptr;
  if (const auto player = PlayFabUserData::instance()) {
    // Paired with the `Unsubscribe` in `Unload`; without that, the event would keep calling a
    // screen that is gone.
    player->onPlayerRankChanged.Subscribe(this, &MatchResultScreen::OnRankUp);
  }

  winContainer->SetActive(false);
  loseContainer->SetActive(false);
  p1PointsText->SetText("");
  p2PointsText->SetText("");
  SetPlayers("", "");
  AudioManager::instance()->StopAllMusic();
  AudioManager::instance()->PlayMusic("event:/Music/MUS_MatchFinish");
  // Hides the button but leaves `isWaiting` set, so the count in `OnUpdate` goes on.
  ShowContinue(nullptr);
  co_await NextFrame();
}

void MatchResultScreen::Unload() {
  // The routine works on this screen's members, so it must not resume once the screen is unloaded.
  processMatchRoutine.Stop();
  if (const auto player = PlayFabUserData::instance()) player->onPlayerRankChanged.Unsubscribe(this);
  TarvoScreen::Unload();
}

void MatchResultScreen::SetPlayers(const std::string& firstName, const std::string& secondName) {
  p1NameText->SetText(firstName);
  p2NameText->SetText(secondName);
  vsText->GetNode().SetActive(!firstName.empty() && !secondName.empty());
}

void MatchResultScreen::OnStart() {
  // Any outcome other than `Player1Win` is shown as a loss.
  won = BattleManager::instance()->BattleOutcome == tarvocore::GameOutcome::Player1Win;
  // Read once here and kept, because `AdvanceTourIfSaved` asks for it much later.
  wasSaved = !CouldNotBeSaved();
  (won ? winContainer : loseContainer)->SetActive(true);
  notSavedNotice->SetActive(!wasSaved);
  unearnedNotice->SetActive(false);
  hasWonSpin = false;
  keepsake->Find(won ? "Won" : "Lost")->SetActive(true);

  // The text is moved out of the member, so a further `OnStart` finds it empty and does not play
  // the rewards again.
  if (std::string result = std::exchange(rawResultData, {}); !result.empty()) {
    // Has to follow the resets of `hasWonSpin` and the notice above, and to precede the routine,
    // at whose end `Continue` relies on the spin flag.
    if (CurrentMode() == GameMode::PVPOnline) ReadRankedOutcome(result);
    CoverTheBoards();
    processMatchRoutine =
        StartRoutine(CurrentMode() == GameMode::PVPOnline ? ProcessOnlineResult(result)
                                                          : ProcessSinglePlayerResult(result));
  } else if (!wasSaved) {
    // With no result and a failed save there is nothing to wait for. An empty result without a
    // failed save goes on waiting until the time limit in `OnUpdate`.
    ShowContinue(&MatchResultScreen::Continue);
  }

  if (won && victoryVfxScreenTemplate) {
    UIManager::instance()->ShowScreen(*victoryVfxScreenTemplate, {}, [](TarvoScreen& overlay) {
      dynamic_cast<VictoryVfxScreen&>(overlay).StartVfx();
    });
  }
  TarvoScreen::OnStart();
}

Routine MatchResultScreen::ProcessOnlineResult(std::string result) {
  // Indices 2 to 4: points before, points after and gold. If they cannot be read the routine ends
  // without an action, and the time limit brings up the button.
  const auto fields = ReadFields<3>(result, 2);
  if (!fields) co_return;
  const auto [startPoints, endPoints, rewardSc] = *fields;
  co_await NextFrame();

  // The rank card is shown for a loss or no change as well: 100 to 85 gives a card of -15. The
  // gold card is dropped when there is no gold.
  const Handle<RewardFrame> rankPoints =
      InitializeRewardFrame(*rankPointsContainer, "rp", endPoints - startPoints, false);
  const Handle<RewardFrame> gold = InitializeRewardFrame(*softCurrencyContainer, GOLD, rewardSc, true);
  TarvoEvent::instance()->LogReceivedInGameCurrency(GOLD, rewardSc, SOURCE, SOURCE);

  co_await RevealCards(gold, rankPoints);
  co_await Seconds(timeBeforeRankUp);
  // The statistics may have been read again since the match, and then hold its points already.
  PlayFabUserData::instance()->Points = startPoints;
  // Applied after `Points` has been set back, so that a gain of 25 on 100 ends at 125 even where
  // the stored points already held it.
  rankPoints->ApplyReward();
  ShowContinue(&MatchResultScreen::Continue);
}

Routine MatchResultScreen::ProcessSinglePlayerResult(std::string result) {
  const auto rewardSc = ReadFields<1>(result, 0);
  if (!rewardSc) co_return;
  co_await NextFrame();

  rankPointsContainer->SetActive(false);
  const Handle<RewardFrame> gold =
      InitializeRewardFrame(*softCurrencyContainer, GOLD, rewardSc->front(), true);
  // With no gold there is no card at all; `RevealCards` then returns at once and the keepsake
  // stays in view.
  co_await RevealCards(gold, nullptr);
  if (CurrentMode() != GameMode::PVEWorldTour) co_return ShowContinue(&MatchResultScreen::Continue);

  // Read after the gold has been credited, so a damaged tour part does not cost the reward. The
  // time limit then offers `Continue`, and the tour view is skipped.
  const auto tour = ReadFields<2>(result, 1);
  if (!tour) co_return;
  const auto [completedStages, stages] = *tour;
  // The total goes in before the step, since `ShowTourStep` prints both as the bar reports them.
  // "40:3:8" means 40 gold and stage 3 of 8.
  cpProgressBar->SetSteps(stages);
  ShowTourStep(completedStages);
  ShowContinue(&MatchResultScreen::ContinueToPVEResult);
}

void MatchResultScreen::ReadRankedOutcome(const std::string& result) {
  const auto fields = Split(result, ':');
  // Only an exact "1" counts as a spin. A text that is too short for the field is accepted and
  // means none.
  hasWonSpin = fields.size() > SPIN_FIELD && fields[SPIN_FIELD] == "1";
  if (fields.size() <= UNEARNED_FIELD || fields[UNEARNED_FIELD].empty()) return;
  const auto term = UNEARNED_TERMS.find(fields[UNEARNED_FIELD]);
  if (term == UNEARNED_TERMS.end()) {
    Log::Warning("The match result \"{}\" gives a reason that the game does not know", result);
    // An unknown reason leaves the notice hidden, as `OnStart` set it, and does not disturb the
    // rest of the result.
    return;
  }
  unearnedText->SetTerm(term->second);
  unearnedNotice->SetActive(true);
}

// Returns null when the card is not wanted, and callers must expect that. Amount 0 with
// `hideIfZeroOrLess` switches the container off; without it, 0 and negative amounts still get a
// card.
RewardFrame* MatchResultScreen::InitializeRewardFrame(Node& container, std::string rewardId, int amount,
                                                      bool hideIfZeroOrLess) {
  const bool show = amount > 0 || !hideIfZeroOrLess;
  container.SetActive(show);
  if (!show) return nullptr;

  // The first card that is made takes the keepsake's place.
  keepsake->SetActive(false);
  tarvocore::Reward reward;
  reward.RewardId = std::move(rewardId);
  reward.Amount = amount;
  RewardFrame& card = RewardFrame::Create(*rewardTemplate, container);
  card.Setup(std::move(reward), true, false, SOURCE);
  return &card;
}

/// Credits the gold when the first of the two reveals has ended.
Routine MatchResultScreen::RevealCards(Handle<RewardFrame> gold, Handle<RewardFrame> rankPoints) {
  rewardAnimator->SetTrigger(REWARD_ANIMATION_TRIGGER);
  // Without a card no callback would set `effectFinished`, and the wait below would not end.
  if (!gold && !rankPoints) co_return;
  co_await Seconds(timeBeforeRewardEffects);

  // Cleared before the effects start, so that a callback which comes at once is not lost. The
  // second callback only sets the flag again.
  effectFinished = false;
  if (gold) gold->PlayEffect([this] { effectFinished = true; });
  if (rankPoints) rankPoints->PlayEffect([this] { effectFinished = true; });
  co_await Until([this] { return effectFinished; });

  if (StatusHud* statusBar = UIManager::instance()->StatusHudInstance()) statusBar->PlayReachedEffect();
  if (gold) gold->ApplyReward();
}

void MatchResultScreen::OnUpdate() {
  if (!isWaiting) return;
  currentWaitTime += Time::DeltaTime();
  // Offering an action clears `isWaiting`, so this happens once per wait. The routine is not
  // stopped here: if it finishes before the player taps, its own `ShowContinue` replaces this
  // action, for instance with `ContinueToPVEResult`.
  if (currentWaitTime >= FAIL_SAFE_TIME) return ShowContinue(&MatchResultScreen::Continue);
  UpdateWaitingText();
}

void MatchResultScreen::UpdateWaitingText() {
  if (timeToUpdateDots <= UPDATE_DOT_TIME) {
    timeToUpdateDots += Time::DeltaTime();
    return;
  }
  timeToUpdateDots = 0;
  // The limit is compared with the length of the text, which grows by two characters a step: 0, 2,
  // 4, 6, then empty again.
  waitingDots = waitingDots.size() >= MAX_DOTS ? "" : waitingDots + " .";
  // While the cards play, nothing is being waited for.
  if (processMatchRoutine) return;
  continueText->SetText(fmt::format("{} {}", UIManager::TranslateTerm(WAITING_TEXT), waitingDots));
}

void MatchResultScreen::ShowContinue(Action action) {
  onContinue = action;
  const bool show = action != nullptr;
  continueButton->GetNode().SetActive(show);
  continueText->SetText(show ? UIManager::TranslateTerm(CONTINUE_TEXT) : "");
  // Hiding the button does not restart the wait. Once an action has been offered the time limit is
  // off, so a later routine such as `ShowChallengeProgress` must reach its own `ShowContinue`.
  if (show) isWaiting = false;
}

void MatchResultScreen::OnContinueClicked() {
  if (onContinue) (this->*onContinue)();
}

void MatchResultScreen::ContinueToPVEResult() {
  processMatchRoutine.Stop();
  winContainer->SetActive(false);
  rewardAnimator->GetNode().SetActive(false);
  // Takes the button away while the tour view plays, so that a second tap cannot start it over.
  ShowContinue(nullptr);
  processMatchRoutine = StartRoutine(ShowChallengeProgress());
}

Routine MatchResultScreen::ShowChallengeProgress() {
  Get<Animator>()->SetTrigger(PVE_RESULT_TRIGGER);
  co_await Seconds(CHALLENGE_INTRO_TIME);

  const int objectives = objectivesContainer->ChildCount();
  for (int index = 0; index < objectives; ++index) {
    Node& objective = objectivesContainer->Child(index);
    objective.SetActive(true);
    // The marks all show the outcome of the match; objectives are not judged one by one here.
    objective.Get<Animator>()->SetBool("Success", won);
    objective.Get<Animator>()->SetTrigger(PVE_RESULT_TRIGGER);
    // The count moves on in the frame in which the last mark appears, so that a met objective never stands
    // beside the count from before it.
    if (index == objectives - 1) AdvanceTourIfSaved();
    // One pause per mark: with three objectives the button comes back after about 2 + 3 * 1 = 5
    // seconds.
    co_await Seconds(OBJECTIVE_TIME);
  }
  // With no marks the loop body does not run, so the stage is counted here instead.
  if (objectives == 0) AdvanceTourIfSaved();
  ShowContinue(&MatchResultScreen::Continue);
}

void MatchResultScreen::AdvanceTourIfSaved() {
  if (!won || !wasSaved) return;
  // Each call adds a stage to what the bar holds, so it may run only once per result; the two
  // calls in `ShowChallengeProgress` exclude each other.
  ShowTourStep(cpProgressBar->Step() + 1);
  if (auto* celebration = cpProgressBar->GetInParent<Animator>()) celebration->SetTrigger("Advance");
}

void MatchResultScreen::ShowTourStep(int step) {
  cpProgressBar->SetStep(step);
  // Printed from the bar and not from `step`, so that the text and the bar agree.
  cpProgressText->SetText(fmt::format("{}/{}", cpProgressBar->Step(), cpProgressBar->Steps()));
}

void MatchResultScreen::Continue() {
  // Also ends a reveal that is still under way, since the button can appear before the routine is
  // done.
  processMatchRoutine.Stop();
  // Hiding the button does not clear this flag. If it stayed set, `OnUpdate` could bring the
  // button back after the player has left.
  isWaiting = false;
  ShowContinue(nullptr);  // A second tap must not leave twice.
  BattleManager::instance()->StopArenaRendering();

  // After a ranked match only a spin that the server granted opens the wheel: one that it refused would
  // only fail there.
  const bool spinsTheWheel =
      won && GameData::Mode().UsesFortuneWheel() && (CurrentMode() != GameMode::PVPOnline || hasWonSpin);
  // The hook runs from a copy, which outlasts a change of the member during the call. When a spin
  // is due, this branch neither opens the wheel nor exits.
  if (const TutorialHook hook = matchResultsTutorialHook) {
    hook(won);
    if (!spinsTheWheel) Exit();
  } else if (spinsTheWheel && Templates::Find(ScreenTemplatePath(ScreenNames::FortuneWheel))) {
    UIManager::instance()->ShowScreen(ScreenNames::FortuneWheel);
  } else {
    // Also the way out when a spin is due but the wheel has no template.
    UIManager::instance()->ExitPrimary();
  }
}

// Each frame advances `t` by its share of half a second. Going from 100 to 125, t = 0.5 shows 112;
// `floor` rounds a loss downwards, so 100 to 90 shows 97 at t = 0.25.
Routine MatchResultScreen::AnimatePoints(int start, int end, Handle<Label> text) {
  const Color endColor = end > start ? Color{0, 1, 0, 1} : end < start ? Color{1, 0, 0, 1} : Color::White();
  for (float t = 0; t < 1; t += Time::DeltaTime() / POINT_ANIM_TIME) {
    text->SetText(std::to_string(start + static_cast<int>(std::floor((end - start) * t))));
    text->SetColor(Lerp(Color::White(), endColor, t));
    co_await NextFrame();
  }
  // The loop ends before it draws t = 1, so the exact end value and colour are set here.
  text->SetText(std::to_string(end));
  text->SetColor(endColor);
}

void MatchResultScreen::OnRankUp(const tarvocore::PvpRank& oldRank, const tarvocore::PvpRank& newRank) {
  TarvoEvent::instance()->LogRankEvent(oldRank.Next()->Id == newRank.Id, newRank.Name);
  // The old rank goes first, the order in which `RankUpScreen` reads its options.
  UIManager::instance()->ShowPopup(ScreenNames::PopupRankUp, {oldRank, newRank});
}

}  // namespace tarvo
