/*
 * Levels up a skill through the manager and follows each step from the tap to the server's answer.
 * The game shows a step at once and sends it later in a batch, so the tests tell apart the answer
 * to the player and the acceptance of the batch, which the fixture counts. They cover batching, an
 * outage, a correction by the server, and the questions and refusals that a player can meet.
 */
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/backend/skills/skill_level_up_manager.h"
#include "game/shop/store.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/backend_test.h"
#include "support/reported_events.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

constexpr const char* SKILL = "vekt_01_sp_01";
// Together the two amounts must pay for three steps in a row, since the first test expects them to
// pass without a question.
constexpr int GIFT_GOLD = 2000;
constexpr int GIFT_FRAGMENTS = 60;

class SkillLevelUps : public BackendTest {
 protected:
  // The gift is granted before the player is loaded, so the loaded data already contains it. The
  // managers come last, because they work on that data and need the screen system for their
  // questions.
  SkillLevelUps() : BackendTest({.Content = true}) {
    LogIn();
    EXPECT_EQ(server.Gift({Session().PlayFabId, fmt::format("GD={}", GIFT_GOLD),
                           fmt::format("{}={}", SKILL, GIFT_FRAGMENTS)}),
              0);
    UserData().GrantGiftItems();
    LoadPlayer();

    ScreenTest::StartScreenSystem();
    Node& managers = Node::Create("ProgressManagers");
    managers.Add<Store>();
    managers.Add<TutorialManager>();
    SkillLevelUpManager& manager = managers.Add<SkillLevelUpManager>();
    manager.OnSkillLevelUpAutoRequestSuccess = [this] { ++acceptedBatches; };
    manager.OnSkillLevelUpAutoRequestFailure = [this] { ++failedBatches; };
  }

  // A reference into the game's own data: a test that writes through it changes what the game
  // believes, while the server keeps its own figures.
  static tarvocore::PlayerCharacterSkill& Skill() { return *UserData().GetPlayerSkill(SKILL); }
  // The cost of the next step from the level held now. It changes with every step, so a price has
  // to be read before the level-up that pays it.
  static tarvocore::SkillLevelDefinition Step() {
    return GameData::Levels().GetSkillLevelDefinition(Skill());
  }

  // Returns without waiting, so a test can tap a button or ask again while the answer is open. The
  // callback keeps a copy of the answer that is returned, and both see the same result.
  static Answer<bool> LevelUp() {
    const Answer<bool> answer;
    SkillLevelUpManager::instance()->LevelUpSkill("vekt_01", SKILL,
                                                  [answer](bool done, bool) { answer(done); });
    return answer;
  }

  bool Outcome(const Answer<bool>& answer) {
    WaitUntil([&] { return answer.HasArrived(); }, "the level-up's answer");
    return answer.await_resume();
  }

  static std::string Progress() {
    return Json::Array({ToJson(UserData().VirtualCurrencies), ToJson(UserData().Characters),
                        ToJson(UserData().Skills)})
        .Dump();
  }

  // Does not wait for open requests, so the batches must have been accepted before this is called.
  std::string ProgressAfterRestart() {
    server.Stop();
    server.Start();
    RestartGame();
    LogIn();
    LoadPlayer();
    return Progress();
  }

  int acceptedBatches = 0;
  int failedBatches = 0;
};

TEST_F(SkillLevelUps, StepsInQuickSuccessionTravelTogetherAndOutlastARestart) {
  const int firstPrice = Step().SoftCurrencyNeeded;
  for (int step = 0; step < 3; ++step) {
    EXPECT_TRUE(Outcome(LevelUp()));
    // Short enough for the three steps to share one batch: none is accepted by the end of the
    // loop, and just one is in the end.
    RunSeconds(2);
  }
  EXPECT_EQ(Skill().SkillLevel, 4);
  EXPECT_GT(UserData().ActiveLoadout()->Level, 1);
  EXPECT_EQ(ReportedEvents("PurchaseItem").front().at("Price"), std::to_string(firstPrice));
  const std::string shown = Progress();

  EXPECT_EQ(acceptedBatches, 0);
  WaitUntil([] { return SkillLevelUpManager::instance()->Validating(); });
  EXPECT_FALSE(Outcome(LevelUp())) << "a batch is out";
  WaitForBackend();
  // Time for a surplus batch to show itself; the count must still be one afterwards.
  RunSeconds(10);
  EXPECT_EQ(acceptedBatches, 1);
  EXPECT_EQ(ProgressAfterRestart(), shown);
}

TEST_F(SkillLevelUps, ABatchOutlastsAnOutageAndIsResentOnItsOwn) {
  server.Stop();
  EXPECT_TRUE(Outcome(LevelUp()));
  // Waiting for the failure puts the second step into a batch of its own, which is why two are
  // expected later. No call in the test asks for the resending.
  WaitUntil([this] { return failedBatches == 1; });
  EXPECT_TRUE(Outcome(LevelUp()));
  const std::string shown = Progress();
  server.Start();

  WaitUntil([this] { return acceptedBatches == 2; }, "both batches");
  EXPECT_EQ(Progress(), shown);
  EXPECT_EQ(ProgressAfterRestart(), shown);
}

TEST_F(SkillLevelUps, TheServerCorrectsAStepThatItCannotCharge) {
  // The game now believes in level 2 while the server still has level 1. The step is shown at
  // once, but the server books the one from 1 to 2 and its answer puts the level back to 2.
  Skill().SkillLevel = 2;
  const int gold = UserData().SoftCurrency();
  EXPECT_TRUE(Outcome(LevelUp()));
  WaitUntil([this] { return acceptedBatches == 1; });
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(Skill().SkillLevel, 2);
  // Step() reads the current level, so level 1 is set to get the price of the step that the server
  // really charged.
  Skill().SkillLevel = 1;
  EXPECT_EQ(UserData().SoftCurrency(), gold - Step().SoftCurrencyNeeded);
}

TEST_F(SkillLevelUps, BlankFragmentsMakeUpAShortfallIfThePlayerAgrees) {
  // Two fragments short, which is the number that the question has to name and the number of
  // blanks that it costs.
  Skill().SkillFragments = Step().FragmentsNeeded - 2;
  const int blanks = UserData().BlankFragments();
  const std::string before = Progress();

  const Answer<bool> declined = LevelUp();
  // A second request is turned down at once while the question is open, without touching the first
  // one.
  EXPECT_FALSE(Outcome(LevelUp())) << "a question is open";
  EXPECT_NE(WaitForNode("Body/Message").Get<Label>()->Text().find("need 2"), std::string::npos);
  Tap("CancelButton");
  EXPECT_FALSE(Outcome(declined));
  EXPECT_EQ(Progress(), before);

  const Answer<bool> agreed = LevelUp();
  Tap("AcceptButton");
  EXPECT_TRUE(Outcome(agreed));
  // The skill's own fragments are used up first and the blanks cover only the remaining two.
  EXPECT_EQ(Skill().SkillFragments, 0);
  EXPECT_EQ(UserData().BlankFragments(), blanks - 2);
}

// A negative number of fragments means that many fewer than the step needs: with 10 needed, -1
// gives 9. Taps are the buttons that lead out of the questions, in the order in which they appear.
TEST_F(SkillLevelUps, EveryRefusalChargesNothingAndFreesTheManager) {
  const struct {
    const char* Name;
    int Level, Fragments, Gold, Gems;
    std::vector<const char*> Taps;
  } cases[] = {
      {"top level", 99, 999, 9999, 0, {"AcceptButton"}},
      {"locked, one short", 0, -1, 9999, 0, {"AcceptButton"}},
      {"short even with blanks", 5, 0, 9999, 0, {"CancelButton"}},
      {"gold declined", 1, 999, 0, 100, {"Body/CloseButton"}},
      {"no gems either, off to the shop", 1, 999, 0, 0, {"PurchaseButton", "AcceptButton"}},
  };
  for (const auto& [name, level, fragments, gold, gems, taps] : cases) {
    SCOPED_TRACE(name);
    // The level has to be set first, because Step() works out the fragments needed from it.
    Skill().SkillLevel = level;
    Skill().SkillFragments = fragments < 0 ? Step().FragmentsNeeded + fragments : fragments;
    UserData().SetCurrency("GD", gold, false);
    UserData().SetCurrency("GM", gems, false);
    const std::string before = Progress();

    const Answer<bool> answer = LevelUp();
    for (const char* button : taps)
      Tap(button);
    EXPECT_FALSE(Outcome(answer));
    // The next case must not find this pop-up still open, or its taps could hit the wrong one.
    WaitUntil([] { return !UIManager::instance()->IsShowing(ScreenNames::PopupGenericMessage); });
    EXPECT_EQ(Progress(), before);
    EXPECT_FALSE(SkillLevelUpManager::instance()->Busy());
  }
}

}  // namespace
}  // namespace tarvo
