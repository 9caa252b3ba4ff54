/*
 * Runs two tutorial screens that open a chest and end when the chest's reveal closes. Both prepare
 * themselves in Init and call ShowChest, which opens the reveal and ties its closing to
 * AnimationFinished. Taps arrive through AdvanceAnimation, which passes them to the reveal while
 * it waits for one and starts OpenChest while the chest is still shut. The first screen shows a
 * fixed character and lowers the player's record for that time; the second shows rewards fetched
 * from the backend. `isFinished` makes the ending run once per showing.
 */
#include "game/tutorial/screens/tutorial_chest_screens.h"

#include <fmt/core.h>

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shop/reward_definition.h"
#include "services/backend_client.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialChestAnimationScreen> FIRST_REGISTRATION("TutorialChestAnimationScreen");
const RegisterComponent<TutorialCompleteChestAnimationScreen> MILESTONE_REGISTRATION(
    "TutorialCompleteChestAnimationScreen");

constexpr const char* REWARD_SOURCE = "Tutorial";

/// Opens the chest screen with the last of the chests and keeps it in `reveal` once it is set up; its
/// closing finishes `opener`. Without chests it opens nothing and finishes `opener` at once. A reveal that
/// comes after `opener` has finished is closed, and nothing happens if `opener` has gone by then.
template <class Opener>
void ShowChest(Opener& opener, std::vector<bool> flags, Handle<GachaRewardsScreen>& reveal,
               const bool& finished) {
  // `reveal` and `finished` refer to members of `opener`, which is why both callbacks are tied to
  // its lifetime. `flags` is moved in because the load may answer after this function has
  // returned.
  RewardDefinition::Load(WhileAlive(&opener, [&opener, &reveal, &finished, flags = std::move(flags)](
                                                 const std::shared_ptr<RewardDefinition>& definition) {
    if (!definition || definition->GachaPrefabs.empty() || !definition->GachaPrefabs.back()) {
      opener.AnimationFinished();
      return;
    }
    ScreenOptions options{definition->GachaPrefabs.back()};
    for (const bool flag : flags)
      options.Add(flag);
    UIManager::instance()->ShowScreen<GachaRewardsScreen>(
        ScreenNames::GachaRewards, std::move(options),
        WhileAlive(&opener, [&opener, &reveal, &finished](GachaRewardsScreen& screen) {
          // Taken by reference, `finished` is read when the screen arrives, not when it was asked
          // for.
          if (finished) return screen.Exit();
          reveal = &screen;
          screen.OnClosedAction = WhileAlive(&opener, &Opener::AnimationFinished);
        }));
  }));
}

/// The reveal is on its last item and waits for the tap that ends it.
bool IsShowingLastReward(const GachaRewardsScreen& screen) {
  return screen.IsLastReward() && screen.IsWaitingForPress();
}

/// Hands a tap on the screen to the reveal while it waits for one. True while its chest is still to be
/// opened, which is the tap's other use.
bool PassTapToReveal(GachaRewardsScreen& reveal) {
  // The state is read before the tap is passed on, so a tap that moves the reveal forward is not
  // also reported as one that opens the chest.
  const GachaRewardScreenAnimState state = reveal.CurrentFlowState();
  if (state == GachaRewardScreenAnimState::WaitingForPress) reveal.OnScreenTap();
  return state == GachaRewardScreenAnimState::Start;
}

}  // namespace

void TutorialChestAnimationScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("ChestAnimator", ChestAnimator);
  fields.Required("AdvanceButton", AdvanceButton);
  fields.Handler("AdvanceAnimation", &TutorialChestAnimationScreen::AdvanceAnimation);
}

Routine TutorialChestAnimationScreen::Init(ScreenOptions) {
  gachaRewardsScreen = nullptr;
  // A value left from an earlier showing would block the ending, just as an old chest routine
  // would block the opening, so both are cleared.
  isFinished = false;
  openChestCoroutine = {};
  AdvanceButton->SetInteractable(true);
  ChestAnimator->SetTrigger("ShowAnimation");
  ShowChest(*this, {/*asksForTap=*/false, /*hidesPrompt=*/true}, gachaRewardsScreen, isFinished);
  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE, /*play=*/true);
  co_await NextFrame();
}

void TutorialChestAnimationScreen::AdvanceAnimation() {
  // The order matters: PassTapToReveal also has to run for taps that come after the chest was
  // opened, because they move the reveal on. Testing `openChestCoroutine` first would swallow
  // them.
  if (!gachaRewardsScreen || !PassTapToReveal(*gachaRewardsScreen) || openChestCoroutine) return;
  ChestAnimator->SetTrigger("Hide");
  openChestCoroutine = StartRoutine(OpenChest());
}

Routine TutorialChestAnimationScreen::OpenChest() {
  auto& characters = PlayFabUserData::instance()->Characters;
  const auto found = characters.find(std::string(INITIAL_CHARACTER_ID));
  if (found == characters.end()) {
    // Nothing to show: the battle goes on without the chest.
    ConsoleLog::PrintLine(fmt::format("{} is not among the player's characters", INITIAL_CHARACTER_ID),
                          Utils::LogLevel::Warning, "TutorialChestAnimationScreen");
    // Closing the reveal calls AnimationFinished through `OnClosedAction`, which ends this screen
    // as well.
    gachaRewardsScreen->Exit();
    co_return;
  }
  tarvocore::PlayerCharacter& character = found->second;
  // The player's own record is changed in place, so its values are put aside first. A character at
  // level 3 with 20 fragments reads 0 and 0 until RestoreCharacter writes 3 and 20 back.
  hiddenProgress = Progress{character.CharacterLevel, character.CharacterFragments};
  character.CharacterLevel = 0;
  character.CharacterFragments = 0;

  const tarvocore::Reward reward{
      .RewardId = std::string(INITIAL_CHARACTER_ID), .Amount = 1, .Rarity = "Epic"};
  gachaRewardsScreen->ShowRewards({reward}, {}, REWARD_SOURCE, /*apply=*/false);
  // Goes on either when the last item waits for its tap or when the reveal has gone; the second
  // case skips the unlock screen but still restores the record.
  co_await Until([this] { return !gachaRewardsScreen || IsShowingLastReward(*gachaRewardsScreen); });
  if (gachaRewardsScreen) {
    UIManager::instance()->ShowScreen(ScreenNames::CharacterUnlock, {std::string(INITIAL_CHARACTER_ID)});
  }
  RestoreCharacter();
}

void TutorialChestAnimationScreen::RestoreCharacter() {
  // OpenChest, AnimationFinished and Unload all come here; emptying `hiddenProgress` makes only
  // the first call write. The character is looked up again by id rather than kept as a reference
  // across the waits.
  const auto progress = std::exchange(hiddenProgress, std::nullopt);
  if (!progress || !PlayFabUserData::instance()) return;
  auto& characters = PlayFabUserData::instance()->Characters;
  if (const auto found = characters.find(std::string(INITIAL_CHARACTER_ID)); found != characters.end()) {
    found->second.CharacterLevel = progress->Level;
    found->second.CharacterFragments = progress->Fragments;
  }
}

void TutorialChestAnimationScreen::AnimationFinished() {
  if (std::exchange(isFinished, true)) return;
  AdvanceButton->SetInteractable(false);
  if (gachaRewardsScreen) gachaRewardsScreen->OnClosedAction = {};
  RestoreCharacter();
  if (BattleManager::instance() && BattleManager::instance()->Hud) {
    BattleHud& hud = *BattleManager::instance()->Hud;
    // Started on the hud because this screen exits next and the loading has to go on.
    hud.StartRoutine(hud.LoadArenaMusic());
  }
  Exit();
}

void TutorialChestAnimationScreen::Unload() {
  // A screen that closes early must not leave the character at level 0.
  RestoreCharacter();
  TarvoScreen::Unload();
}

void TutorialCompleteChestAnimationScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("AdvanceButton", AdvanceButton);
  fields.Optional("TitleLabel", TitleLabel);
  fields.Optional("FadeOutDuration", FadeOutDuration);
  fields.Required("TitleTextLabel", TitleTextLabel);
  fields.Required("SubtitleTextLabel", SubtitleTextLabel);
  fields.Required("DescriptionTextLabel", DescriptionTextLabel);
  fields.Handler("AdvanceAnimation", &TutorialCompleteChestAnimationScreen::AdvanceAnimation);
}

Routine TutorialCompleteChestAnimationScreen::Init(ScreenOptions options) {
  gachaRewardsScreen = nullptr;
  isFinished = false;
  rewardFromServer.reset();
  openChestCoroutine = {};
  AdvanceButton->SetInteractable(true);
  if (TitleLabel) TitleLabel->Alpha = 1;

  const auto text = [&options](int index) {
    const std::string* value = options.Find<std::string>(index);
    return value ? *value : std::string();
  };
  // The four options are, in order, the chest key, the title, the description and the subtitle.
  if (options.Count() < 4) {
    ConsoleLog::PrintLine("Init has the wrong number of parameters", Utils::LogLevel::Error,
                          "TutorialCompleteChestAnimationScreen");
    co_await NextFrame();
    Exit();
    co_return;
  }
  chestKey = text(0);
  isSkillUpgrade = chestKey == UPGRADE_SKILL_CHEST;
  TitleTextLabel->SetText(UIManager::TranslateTerm(text(1)));
  DescriptionTextLabel->SetText(UIManager::TranslateTerm(text(2)));
  SubtitleTextLabel->SetText(UIManager::TranslateTerm(text(3)));

  // The request and the reveal run side by side and may finish in either order: the answer is kept
  // in `rewardFromServer`, and OpenChest waits for it if the tap comes first.
  GetTutorialChest(chestKey, WhileAlive(this, [this](tarvocore::TutorialChestData chest) {
                     rewardFromServer = std::move(chest);
                   }));
  ShowChest(*this, {}, gachaRewardsScreen, isFinished);
  co_await NextFrame();
}

void TutorialCompleteChestAnimationScreen::GetTutorialChest(
    const std::string& tutorialKey, std::function<void(tarvocore::TutorialChestData)> callback) {
  std::string function;
  if (tutorialKey == TUTORIAL_COMPLETE_CHEST) {
    function = "getTutorialCompleteGacha";
  } else if (tutorialKey == UPGRADE_SKILL_CHEST) {
    function = "getTutorialSkillUpgradeGacha";
  } else {
    ConsoleLog::PrintLine("The function name " + tutorialKey + " is not valid", Utils::LogLevel::Error,
                          "TutorialCompleteChestAnimationScreen");
    OfferRetry();
    return;
  }
  const auto onResult = [this, callback](const std::optional<tarvocore::TutorialChestData>& chest) {
    // An answer without a chest is treated like a failed call.
    if (chest) {
      callback(*chest);
    } else {
      OfferRetry();
    }
  };
  BackendClient::Current().CallFunction<std::optional<tarvocore::TutorialChestData>>(
      {function}, WhileAlive(this, onResult),
      PlayFabManager::LogErrorAs("ExecuteCloudScript - getTutorialGacha",
                                 WhileAlive(this, [this](const BackendError&) { OfferRetry(); })));
}

void TutorialCompleteChestAnimationScreen::OfferRetry() {
  // A key that names no backend function would fail again, so its popup offers only the closing
  // button.
  const bool canRetry = chestKey == TUTORIAL_COMPLETE_CHEST || chestKey == UPGRADE_SKILL_CHEST;
  PopupRequest request{.Title = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PLAYFABERROR",
                       .Message = "IDS_TARVO_D01_UI_ERROR_TRY_LATER",
                       .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE", WhileAlive(this, [this] {
                                                // With a reveal open, its closing finishes this
                                                // screen through `OnClosedAction`; without one the
                                                // screen is finished directly.
                                                if (gachaRewardsScreen) {
                                                  gachaRewardsScreen->Exit();
                                                } else {
                                                  AnimationFinished();
                                                }
                                              })}};
  if (canRetry) {
    request.Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_RETRY", WhileAlive(this, [this] {
                                    // The callback needs no guard of its own, since
                                    // GetTutorialChest calls it only from `onResult`, which
                                    // WhileAlive wraps.
                                    GetTutorialChest(chestKey, [this](tarvocore::TutorialChestData chest) {
                                      rewardFromServer = std::move(chest);
                                    });
                                  })};
  }
  UIManager::instance()->ShowGenericPopup(std::move(request));
}

void TutorialCompleteChestAnimationScreen::AdvanceAnimation() {
  if (!gachaRewardsScreen || !PassTapToReveal(*gachaRewardsScreen) || openChestCoroutine) return;
  openChestCoroutine = StartRoutine(OpenChest());
}

Routine TutorialCompleteChestAnimationScreen::OpenChest() {
  // A failed request leaves this waiting, and a retry that succeeds lets it go on without another
  // tap.
  co_await Until([this] { return rewardFromServer.has_value(); });
  if (TitleLabel) {
    // A frame time of 0 would give a step of 0 and a loop that never ends, hence the fallback. The
    // step is fixed once: a frame of 0.25 s with a fade of 1 s gives totals of 0.25, 0.5, 0.75, 1
    // and 1.25, so five passes with alpha 0.75, 0.5, 0.25, 0 and 0.
    const float frame = Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0f / 60;
    const float step = FadeOutDuration > 0 ? frame / FadeOutDuration : 1.0f;
    for (float total = 0; total <= 1;) {
      total += step;
      TitleLabel->Alpha = std::clamp(1 - total, 0.0f, 1.0f);
      co_await EndOfFrame();
    }
  }
  // The reveal may have been closed during the wait or the fade.
  if (!gachaRewardsScreen) co_return;
  const std::vector<tarvocore::Reward>& rewards = rewardFromServer->Rewards;
  // Rewards that were claimed before are shown but not applied again.
  gachaRewardsScreen->ShowRewards(rewards, {}, REWARD_SOURCE, /*apply=*/!rewardFromServer->AlreadyClaimed);
  TarvoEvent::instance()->CheckForReceivedCurrency(rewards, "TutorialComplete", "TutorialComplete");
  co_await Until([this] { return !gachaRewardsScreen || IsShowingLastReward(*gachaRewardsScreen); });
}

void TutorialCompleteChestAnimationScreen::AnimationFinished() {
  if (std::exchange(isFinished, true)) return;
  AdvanceButton->SetInteractable(false);
  if (gachaRewardsScreen) gachaRewardsScreen->OnClosedAction = {};
  CompleteStep();
}

void TutorialCompleteChestAnimationScreen::CompleteStep() {
  // The skill upgrade chest closes at once; the other one stays until the loading screen is up and
  // a pause has passed.
  if (isSkillUpgrade) {
    Exit();
    return;
  }
  UIManager::instance()->ShowLoadingScreen(
      WhileAlive(this, [this](TarvoScreen&) { CoroutineRunner::RunCoroutine(CloseAfterWait()); }));
}

Routine TutorialCompleteChestAnimationScreen::CloseAfterWait() {
  // The wait runs through CoroutineRunner, not on this screen, which may be gone before it ends;
  // the handle is tested afterwards for that case.
  const Handle<TutorialCompleteChestAnimationScreen> self = this;
  co_await Seconds(WAIT_TIME);
  if (self) self->Exit();
}

}  // namespace tarvo
