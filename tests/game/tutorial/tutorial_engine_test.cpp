/*
 * Runs the tutorial engine on short scripts written inside the tests and checks which step it
 * stands on, which sequences it records as finished and which errors it reports. BootWithScript
 * puts a home step of sequence 0 in front of every script, so a saved list that has anything in it
 * begins with 0. The tests then move the chain on with screens, taps and simulated time, or call
 * the manager directly to restart, skip or stop it. Player data outlives a second BootToHome,
 * which is how resuming is tested.
 */
#include <gmock/gmock.h>

#include "game/shell/network/connectivity_manager.h"
#include "scripted_steps.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TutorialEngine : public ScriptedSteps {
 protected:
  static std::vector<int>& Saved() { return Player().CompletedTutorial.MainTutorialCompleted; }
};

// Sequence 1 is missing from the first saved list because step a says "no" to saving although the
// chain crosses into sequence 2 after it. Step b saves 2 although the chain stays in that
// sequence. The values also mix cases, spaces, numbers and text, and the unreadable wait "abc"
// must not hold the chain.
TEST_F(TutorialEngine, SavesWhereTheChainCrossesOrIsToldToAndResumesThere) {
  BootWithScript(R"(
      {"Id": "a", "TutorialSequence": 1, "Action": "WaitForSeconds", "Value": "abc", "NextStepId": "b", "IsFinalStep": "no"},
      {"Id": "b", "TutorialSequence": 2, "Action": "WaitForSeconds", "Value": "0", "NextStepId": "c", "IsFinalStep": " TRUE"},
      {"Id": "c", "TutorialSequence": 2, "TutorialStep": 1, "Action": "waitforseconds", "Value": 5, "NextStepId": "d"},
      {"Id": "d", "TutorialSequence": 3, "Action": "ScreenTransition", "Value": "7", "NextStepId": "e"},
      {"Id": "e", "TutorialSequence": 3, "TutorialStep": 1, "Action": "WaitForSeconds", "Value": "5"})");
  EXPECT_EQ(CurrentStep(), "c");
  EXPECT_THAT(Saved(), ElementsAre(0, 2));

  // Resuming goes on after the last saved sequence, 2, and does not return to the gap at 1: step d
  // runs again from sequence 3 and leads to e.
  BootToHome();
  EXPECT_EQ(CurrentStep(), "e");
  WaitForStep("");
  EXPECT_THAT(Saved(), ElementsAre(0, 2, 3));

  // Whoever finished the last sequence is credited with all.
  BootToHome();
  EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Sequence 1 is missing")));
  EXPECT_THAT(Saved(), ElementsAre(0, 1, 2, 3));
  EXPECT_TRUE(Tutorials().HasCompletedMainTutorial());
}

// Step a names no next step, so the chain ends in sequence 0 and sequence 1 is left unfinished.
// The second boot must still reach home with nothing running. Each also accepts an empty list, so
// the test leaves open how often the step was tried.
TEST_F(TutorialEngine, OpensHomeWhenNothingIsLeftToStart) {
  BootWithScript(R"({"Id": "a", "Action": "WaitForSeconds"},
                    {"Id": "unreachable", "TutorialSequence": 1, "Action": "ResetCharacterFilter"})");
  BootToHome();
  EXPECT_FALSE(Tutorials().HasCompletedMainTutorial());
  EXPECT_FALSE(Tutorials().IsRunningTutorial());
  EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("ResetCharacterFilter not implemented yet")));
}

TEST_F(TutorialEngine, AnAbandonedRunCannotCompleteItsSuccessor) {
  BootWithScript(R"(
      {"Id": "a", "TutorialSequence": 1, "IsPreLoadStep": 1, "Action": "ShowPopup", "Value": {"ScreenName": "Login"}, "NextStepId": "b"},
      {"Id": "b", "TutorialSequence": 1, "TutorialStep": 1, "Action": "CheckNumberOfBattlesPlayed", "Value": 1, "NextStepId": "c"},
      {"Id": "c", "TutorialSequence": 2, "Action": "WaitForSeconds", "Value": 1})");
  WaitForScreen(ScreenNames::Login);
  // The engine now stands on b while the popup that a opened is still on screen. Closing that
  // popup ends the abandoned wait, which must not push b forward; b itself holds because no battle
  // has been played.
  Tutorials().RestartSequence();
  EXPECT_EQ(CurrentStep(), "b");
  Tap("LoginPanel/CloseButton");
  WaitUntilClosed(ScreenNames::Login);
  EXPECT_EQ(CurrentStep(), "b");

  // The wheel is handed out once: reading it also clears it.
  Tutorials().SetNextFortuneWheel("wheel");
  EXPECT_EQ(Tutorials().GetNextFortuneWheel(), "wheel");
  EXPECT_EQ(Tutorials().GetNextFortuneWheel(), "");

  Tutorials().SkipCurrentSequence();
  EXPECT_EQ(CurrentStep(), "c");
  // Two seconds outlast the one-second wait of c, so a wait that survived the stop would add
  // sequence 2 to the list.
  Tutorials().StopTutorial();
  RunSeconds(2);
  EXPECT_THAT(Saved(), ElementsAre(0, 1));
}

TEST_F(TutorialEngine, StepsFollowScreensAndButtonsAndWaitForTheConnection) {
  BootWithScript(R"(
      {"Id": "a", "Action": "ScreenTransition", "Value": {"ScreenName": 4, "Options": [false]}, "NextStepId": "b"},
      {"Id": "b", "Action": "BlockBackButtonInteractability", "Value": "False", "NextStepId": "c"},
      {"Id": "c", "Action": "WaitForScreen", "Value": "Login", "NextStepId": "d"},
      {"Id": "d", "Action": "WaitForSeconds", "Value": "3", "NextStepId": "e"},
      {"Id": "e", "Action": "WaitForButtonClick", "Value": {"TutorialIdentifier": "close", "RemoveOldEvent": true}, "NextStepId": "f"},
      {"Id": "f", "Action": "WaitForScreenClose", "Value": "login", "NextStepId": "g"},
      {"Id": "g", "Action": "ChangePlayerName", "NextStepId": "h"},
      {"Id": "h", "Action": "WaitForSeconds", "Value": "6"})");
  WaitForStep("d");
  // The three seconds of step d are the time in which the button gets its key, before step e needs
  // it.
  FindNode("LoginPanel/CloseButton")->Add<TutorialIdentifier>().RegisterAs("close");
  WaitForStep("e");
  PressKey(Key::Escape);
  EXPECT_EQ(CurrentStep(), "e");
  // RemoveOldEvent makes the first tap complete step e without closing the screen, so the engine
  // rests on f. The second tap closes Login, and that completes f.
  Tap("LoginPanel/CloseButton");
  RunSeconds(1);
  EXPECT_EQ(CurrentStep(), "f");
  Tap("LoginPanel/CloseButton");

  Tap("HelpButton");
  RunSeconds(0.5);
  Screenshot("login_choose_name");
  Tap("HelpTooltip");
  TypeInto("NameField", "Lamplighter");
  Tap("ConfirmButton");
  Tap("AcceptButton");
  WaitForStep("h");

  // The name change must be answered before the server stops. Ten seconds then outlast the six of
  // step h, so the empty list shows that sequence 0 is not saved while the connection is down.
  WaitForBackend();
  server.Stop();
  ConnectivityManager::instance()->CheckIsInternetAvailable();
  RunSeconds(10);
  EXPECT_THAT(Saved(), IsEmpty());
  server.Start();
  Tap("RetryButton");
  WaitForStep("");
  EXPECT_THAT(Saved(), ElementsAre(0));
}

TEST_F(TutorialEngine, AWaitForAScreenThatTakesNoInputEndsOnceItShows) {
  BootWithScript(R"(
      {"Id": "a", "Action": "WaitForScreen", "Value": "TutorialTooltip", "NextStepId": "b"},
      {"Id": "b", "Action": "WaitForSeconds", "Value": "1000"})");
  // The tooltip overlay is not up yet, so a second passes without ending the wait. The long wait
  // in b then keeps the chain where the test can see it.
  RunSeconds(1);
  EXPECT_EQ(CurrentStep(), "a");
  Ui().ShowTooltip("tip", Vec2(0), Vec2(0.5f, 0.5f), BubbleOrientation::Top,
                   "IDS_TARVO_TUTORIAL_HOME_PROGRESS_TITLE", 0);
  WaitForStep("b");
}

TEST_F(TutorialEngine, AKeyBelongsToItsLatestTagAndOnlyWhileATutorialIsLeft) {
  BootWithScript(R"({"Id": "a", "Action": "WaitForSeconds", "Value": 5})");
  const char* tagged = R"({"TutorialIdentifier": {"Key": "door"}})";
  Node& earlier = Spawn(tagged);
  Node& later = Spawn(tagged);
  // Destroying the earlier node must not remove the key, which the later node has taken over.
  earlier.DestroyNow();
  EXPECT_EQ(Tutorials().GetIdentifier("door"), later.Get<TutorialIdentifier>());
  later.DestroyNow();
  EXPECT_EQ(Tutorials().GetIdentifier("door"), nullptr);

  WaitForStep("");
  Spawn(tagged);
  EXPECT_EQ(Tutorials().GetIdentifier("door"), nullptr);
}

TEST_F(TutorialEngine, AMessageHoldsItsStepUntilItClosesAndGoesWithTheTutorial) {
  // Both steps belong to sequence 0, so stopping during b leaves nothing saved. Showing the same
  // message twice proves that b opens it anew.
  BootWithScript(R"({"Id": "a", "Action": "ShowMessage", "Value": "welcome", "NextStepId": "b"},
                    {"Id": "b", "Action": "ShowMessage", "Value": "welcome"})");
  TarvoScreen& narrative = WaitForScreen(ScreenNames::NarrativeDelivery);
  EXPECT_EQ(CurrentStep(), "a");
  narrative.Exit();
  WaitForStep("b");
  WaitForScreen(ScreenNames::NarrativeDelivery);

  Tutorials().StopTutorial();
  WaitUntilClosed(ScreenNames::NarrativeDelivery);
  EXPECT_THAT(Saved(), IsEmpty());
}

TEST_F(TutorialEngine, AScreenOffersItsFirstUnfinishedSequenceOnceItsRequirementsAreMet) {
  Publish("ScenesWithOnDemand", R"([{"ScreenName": "Home", "Sequences": [7, 8, 9]}])");
  BootWithScript(R"({"Id": "a", "Action": "WaitForSeconds"},
      {"Id": "seven", "TutorialSequence": 7, "TutorialType": "onDemandTutorial", "Action": "WaitForSeconds"},
      {"Id": "eight", "TutorialSequence": 8, "TutorialType": 1, "Action": "WaitForSeconds", "TutorialSequenceRequired": [0, 7]},
      {"Id": "nine", "TutorialSequence": 9, "TutorialType": 1, "Action": "WaitForSeconds", "TutorialSequenceRequired": [50]})");
  // A reference to the live list, so the later checks see what the two openings add. Sequence 8
  // may start once 0 and 7 are finished, while 9 asks for 50, which is not in the script, and
  // stays out.
  const std::vector<int>& saved = Player().CompletedTutorial.OnDemandTutorialCompleted;
  EXPECT_THAT(saved, ElementsAre(7));
  Open(ScreenNames::Home);
  Open(ScreenNames::Home);
  EXPECT_THAT(saved, ElementsAre(7, 8));
  EXPECT_FALSE(Tutorials().HasCompletedOnDemandTutorial());
}

}  // namespace
}  // namespace tarvo
