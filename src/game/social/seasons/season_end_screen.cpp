/*
 * Drives the end-of-season sequence: it works out the rank and points to show, plays the intro,
 * and then hands over to a chest screen that shows the rewards. Init settles the rank, progress
 * and texts and waits for the chest template; Intro then plays the animations in turn and makes
 * the first call to ShowGachaRewards. That method is a small state machine driven by the chest
 * handle and two flags, so repeated calls open the chest, show the rewards, and after that pass
 * taps on. Unload puts the flags and nodes back so the same screen can run again.
 */
#include "game/social/seasons/season_end_screen.h"

#include <fmt/core.h>

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/battle/widgets/rank_icon.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/controls/tarvo_progress_bar.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/reward_definition.h"

namespace tarvo {
namespace {

const RegisterComponent<SeasonEndScreen> REGISTRATION("SeasonEndScreen");

// These names must match the triggers and the state in the animators. PlayAnimation fires Start
// and then waits for Shown to finish, so a mismatch would leave Intro waiting.
constexpr std::string_view START_TRIGGER = "Start";
constexpr std::string_view RESET_TRIGGER = "Reset";
constexpr std::string_view SHOWN_STATE = "Shown";
constexpr const char* RANK_UP_SOUND = "event:/UI/UI_ShowScreen_RankUp";

}  // namespace

// Each optional handle is tested before use, so a layout may leave it out. The required ones are
// used in Init without a test.
void SeasonEndScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("PlayerNameText", PlayerNameText);
  fields.Required("PlayerRankIcon", PlayerRankIcon);
  fields.Required("PlayerRankLabel", PlayerRankLabel);
  fields.Required("RankProgressText", RankProgressText);
  fields.Required("RankProgressBar", RankProgressBar);
  fields.Optional("RankIconShadow", RankIconShadow);
  fields.Optional("UpdateText", UpdateText);
  fields.Required("PlayerInfoGroup", PlayerInfoGroup);
  fields.Optional("SeasonEndIntro", SeasonEndIntro);
  fields.Optional("RankIconAndName", RankIconAndName);
  fields.Required("GachaName", GachaName);
  fields.Optional("WaitTimeAfterBarAnimation", WaitTimeAfterBarAnimation);
  fields.Optional("resetSeconds", resetSeconds);
  fields.Optional("tapPrompt", tapPrompt);
  fields.Optional("introTitle", introTitle);
  fields.Optional("chestCaption", chestCaption);
  fields.Optional("chestTitle", chestTitle);
  fields.Optional("chestRankText", chestRankText);
  fields.Handler("ShowGachaRewards", &SeasonEndScreen::ShowGachaRewards);
}

Routine SeasonEndScreen::Init(ScreenOptions options) {
  const auto player = PlayFabUserData::instance();
  const auto& ladder = GameData::Ranks();
  // Markup goes off before the name is set, so tags typed into a display name are not read as
  // formatting.
  PlayerNameText->SetMarkup(false);
  PlayerNameText->SetText(player->UserAccountInfo ? player->UserAccountInfo->DisplayName : "");
  currentRank = player->CurrentRankData() ? player->CurrentRankData() : ladder.GetByIndex(0);
  int points = player->Points;
  // Without this, rewards from an earlier showing would remain when the screen opens with too few
  // options.
  rewards.clear();
  // The options count only as a full set of points, season flag, rewards and rank index. With
  // three or fewer, the player's own points and rank stand.
  if (options.Count() >= 4) {
    points = options.GetOr(0, 0);
    isSeasonEnd = options.GetOr(1, false);
    rewards = options.GetOr(2, std::vector<tarvocore::Reward>());
    const int rankCount = static_cast<int>(ladder.All().size());
    // The index is held within the ladder: with 5 ranks, 7 becomes 4 and -1 becomes 0.
    currentRank = ladder.GetByIndex(std::clamp(options.GetOr(3, 0), 0, rankCount - 1));
  }
  nextRank = currentRank->Next();
  // The share is measured from zero, not from the current rank's minimum: 300 points towards 400
  // give 0.75. A next minimum of 0 gives a full bar and avoids dividing by zero.
  rankPercent = nextRank->Min > 0 ? static_cast<float>(points) / static_cast<float>(nextRank->Min) : 1;
  if (UpdateText) UpdateText->SetTerm(isSeasonEnd ? SEASON_COMPLETE_TERM : SEASON_PROGRESS_TERM);
  for (const Handle<Label>& title : {introTitle, chestTitle}) {
    if (title) title->SetTerm(isSeasonEnd ? SEASON_TITLE_TERM : TERM_TITLE_TERM);
  }
  // The translated term is itself the format string, so each translation must be a valid fmt
  // pattern for one argument, the translated rank name.
  if (chestRankText) {
    chestRankText->SetText(fmt::format(fmt::runtime(UIManager::TranslateTerm(RANK_CHEST_TERM)),
                                       UIManager::TranslateTerm(currentRank->Name)));
  }
  // Intro later reads this node's active state to decide whether the points reset plays, so hiding
  // the bar also skips that step.
  RankProgressBar->GetNode().SetActive(isSeasonEnd);
  RankProgressText->GetNode().SetActive(isSeasonEnd);
  PlayerRankLabel->GetNode().SetActive(isSeasonEnd);
  PlayerRankLabel->SetTerm(currentRank->Name);
  ShowProgress(points, nextRank->Min);
  PlayerRankIcon->Configure(currentRank, /*enableVFX=*/false);
  if (RankIconShadow)
    RankIconShadow->SetColor(Color::Parse(currentRank->ShadowColor).value_or(Color{0, 0, 0, 0}));

  // Cleared before the load starts. Clearing it afterwards could wipe out a callback that had
  // already run, and the wait below would not end.
  gachaTemplatesLoaded = false;
  RewardDefinition::Load(WhileAlive(this, [this](const std::shared_ptr<RewardDefinition>& definition) {
    gachaTemplate = definition ? definition->Find(GachaName) : Handle<Node>();
    // Set even when no definition came, so a failed lookup leaves an empty template instead of
    // blocking Init.
    gachaTemplatesLoaded = true;
  }));
  co_await Until([this] { return gachaTemplatesLoaded; });
  co_await NextFrame();
}

void SeasonEndScreen::ShowProgress(int points, int outOf) {
  RankProgressText->SetText(fmt::format("{}/{}", points, outOf));
}

void SeasonEndScreen::OnStart() {
  TarvoScreen::OnStart();
  StartRoutine(Intro());
}

Routine SeasonEndScreen::Intro() {
  // Input stays off through the whole intro and comes back only when the chest screen has opened.
  SetInteractable(false);
  RankProgressBar->SetProgressBar(rankPercent);
  co_await PlayAnimation(SeasonEndIntro);
  if (SeasonEndIntro) SeasonEndIntro->GetNode().SetActive(false);
  AudioManager::instance()->PlayOneShot(RANK_UP_SOUND);
  co_await PlayAnimation(RankIconAndName);
  // Runs only for a visible bar and a rank that demotes; other ranks keep their progress on show.
  if (RankProgressBar->GetNode().IsActiveSelf() && currentRank->Demote) co_await AnimatePointsReset();
  co_await Seconds(WaitTimeAfterBarAnimation);
  ShowGachaRewards();
}

Routine SeasonEndScreen::PlayAnimation(Handle<Animator> animator) {
  // A missing animator ends the routine at once, so Intro moves straight on to its next step.
  if (!animator) co_return;
  animator->SetTrigger(START_TRIGGER);
  const Animator* playing = animator;
  co_await Until([playing] { return playing->HasFinished(SHOWN_STATE); });
}

Routine SeasonEndScreen::AnimatePointsReset() {
  // The ranks that demote start the next season at their lowest points.
  const int low = currentRank->Min;
  const int high = nextRank->Min;
  const float from = rankPercent;
  // With resetSeconds at zero or below the loop is skipped, so the division inside never sees zero
  // and the end values appear at once.
  for (float elapsed = 0; elapsed < resetSeconds; elapsed += Time::DeltaTime()) {
    const float value = from * (1 - elapsed / resetSeconds);
    RankProgressBar->SetProgressBar(value);
    ShowProgress(static_cast<int>(std::lround(low + (high - low) * value)), high);
    co_await NextFrame();
  }
  // The last pass stops short of the full time, so the exact end values are set here.
  RankProgressBar->SetProgressBar(0);
  ShowProgress(low, high);
}

void SeasonEndScreen::ShowGachaRewards() {
  if (!gachaRewardsScreen) {
    // The chest handle stays empty until the callback runs. This flag turns away calls made
    // meanwhile, which would otherwise log and open a second chest.
    if (std::exchange(openingChest, true)) return;
    TarvoEvent::instance()->LogGachaOpened(GachaName, "Season End", currentRank->Id);
    UIManager::instance()->ShowScreen<GachaRewardsScreen>(ScreenNames::GachaRewards, {gachaTemplate, false},
                                                          WhileAlive(this, [this](GachaRewardsScreen& chest) {
                                                            gachaRewardsScreen = chest;
                                                            openingChest = false;
                                                            // The chest takes the middle of the screen.
                                                            PlayerRankIcon->GetNode().SetActive(false);
                                                            PlayerInfoGroup->SetActive(false);
                                                            if (tapPrompt) tapPrompt->SetActive(true);
                                                            // The chest alone would not say what it is for.
                                                            if (chestCaption) chestCaption->SetActive(true);
                                                            SetInteractable(true);
                                                          }));
    return;
  }
  // Passes once per showing, when the chest is neither showing rewards nor waiting for a press.
  // Later calls fall through to the tap below.
  if (!gachaRewardsScreen->ShowingRewards() && !gachaRewardsScreen->IsWaitingForPress() && !rewardsShown) {
    rewardsShown = true;
    if (tapPrompt) tapPrompt->SetActive(false);
    if (chestCaption) chestCaption->SetActive(false);
    PlayerRankIcon->GetNode().SetActive(false);
    PlayerInfoGroup->SetActive(false);
    TarvoEvent::instance()->CheckForReceivedCurrency(rewards, "SeasonEnd",
                                                     isSeasonEnd ? "SeasonEnd" : "MidSeason");
    // Exit is handed over as the callback, so this screen closes through the chest rather than by
    // itself.
    gachaRewardsScreen->ShowRewards(rewards, WhileAlive(this, [this] { Exit(); }), "SeasonEnd",
                                    /*apply=*/true);
    return;
  }
  gachaRewardsScreen->OnScreenTap();
}

void SeasonEndScreen::Unload() {
  // An empty handle makes the next showing open a new chest instead of tapping the old one.
  gachaRewardsScreen = {};
  openingChest = false;
  if (PlayerRankIcon) PlayerRankIcon->GetNode().SetActive(true);
  if (PlayerInfoGroup) PlayerInfoGroup->SetActive(true);
  for (const auto& animator : {SeasonEndIntro, RankIconAndName}) {
    if (!animator) continue;
    // Intro switches the first animator's node off after playing, so it is switched on again
    // before the reset trigger is sent.
    animator->GetNode().SetActive(true);
    animator->SetTrigger(RESET_TRIGGER);
  }
  // Left true, this would keep the next showing from ever reaching its rewards.
  rewardsShown = false;
  rankPercent = 0;
  if (tapPrompt) tapPrompt->SetActive(false);
  if (chestCaption) chestCaption->SetActive(false);
  TarvoScreen::Unload();
}

}  // namespace tarvo
