#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvocore {
class PvpRank;
}

namespace tarvo {

class AdvancedProgressBar;
class Animator;
class Button;
class Label;
class RewardFrame;
class VictoryVfxScreen;

/// The overlay that closes every match: who won, what it earned, and the way on.
///
/// Options: the result text, the reward text and a `TutorialHook`; one of another type counts as none. The
/// result's fields lie between colons. After a ranked match they are two unread ones, the rank points before
/// and after, the gold, 1 when the server granted a spin of the prize wheel, and the bound that kept the
/// match from earning, if one did; otherwise the gold and, in a tour, the stages completed before and in
/// all. Only a granted spin leads on to the wheel.
class MatchResultScreen : public TarvoScreen {
 public:
  using TutorialHook = std::function<void(bool won)>;

  void Describe(Fields& fields) override;
  void Unload() override;

  void SetRawResultData(std::string data) { rawResultData = std::move(data); }
  void SetRawRewardData(std::string data) { rawLevelUpRewardData = std::move(data); }
  void SetPlayers(const std::string& firstName, const std::string& secondName);

  void Continue();
  /// Shows how far the tour has come, and then offers `Continue`.
  void ContinueToPVEResult();
  /// Counts while the text turns green for a gain or red for a loss.
  static Routine AnimatePoints(int start, int end, Handle<Label> text);

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  using Action = void (MatchResultScreen::*)();

  Routine ProcessOnlineResult(std::string result);
  /// Reads what follows the numbers of a ranked result: the spin, and why nothing was earned.
  void ReadRankedOutcome(const std::string& result);
  Routine ProcessSinglePlayerResult(std::string result);
  RewardFrame* InitializeRewardFrame(Node& container, std::string rewardId, int amount,
                                     bool hideIfZeroOrLess);
  Routine RevealCards(Handle<RewardFrame> gold, Handle<RewardFrame> rankPoints);
  Routine ShowChallengeProgress();
  void ShowTourStep(int step);
  /// One stage more for a win that the backend has stored.
  void AdvanceTourIfSaved();

  /// What the button does from now on; none hides it.
  void ShowContinue(Action action);
  void OnContinueClicked();
  void UpdateWaitingText();
  void OnRankUp(const tarvocore::PvpRank& oldRank, const tarvocore::PvpRank& newRank);

  Handle<Node> winContainer;
  Handle<Node> loseContainer;
  Handle<Label> p1NameText;
  Handle<Label> p2NameText;
  Handle<Label> vsText;
  Handle<Label> p1PointsText;
  Handle<Label> p2PointsText;
  Handle<Button> continueButton;
  Handle<Label> continueText;
  Handle<VictoryVfxScreen> victoryVfxScreenTemplate;
  float timeBeforeRewardEffects = 0.1f;
  float timeBeforeRankUp = 1;
  Handle<RewardFrame> rewardTemplate;
  Handle<Node> rankPointsContainer;
  Handle<Node> softCurrencyContainer;
  Handle<Animator> rewardAnimator;
  Handle<AdvancedProgressBar> cpProgressBar;
  Handle<Label> cpProgressText;
  Handle<Node> objectivesContainer;
  Handle<Node> keepsake;  // Fills the place of the cards when there are none.
  Handle<Node> notSavedNotice;
  Handle<Node> unearnedNotice;
  Handle<Label> unearnedText;

  RoutineHandle processMatchRoutine;
  Action onContinue = nullptr;
  float timeToUpdateDots = 0;
  float currentWaitTime = 0;
  bool isWaiting = true;
  std::string waitingDots;
  std::string rawResultData;
  std::string rawLevelUpRewardData;
  bool won = false;
  bool wasSaved = true;
  bool hasWonSpin = false;
  bool effectFinished = false;
  TutorialHook matchResultsTutorialHook;
};

}  // namespace tarvo
