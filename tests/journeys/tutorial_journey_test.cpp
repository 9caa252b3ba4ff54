/*
 * Plays a new player's first session from launch to the home screen by doing what the tutorial's
 * guides show, then boots again and checks that no tutorial runs. The guide is driven from inside
 * the wait's condition, so each check of the condition also takes a step and moves the game's time
 * on.
 */
#include "engine/os/device.h"
#include "game/shell/screens/ui_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_test.h"
#include "support/local_packages.h"
#include "support/tutorial_guide.h"

namespace tarvo {
namespace {

class TutorialJourney : public GameTest {
 protected:
  TutorialJourney() : GameTest(WithTheGamesTutorial()) {}

  static TutorialManager& Tutorials() { return *TutorialManager::instance(); }

  // Home can exist behind another screen or during a load, so it counts only when it is in front,
  // takes input and nothing is loading.
  static bool IsHomeInReach() {
    const TarvoScreen* home = Ui().GetScreen(ScreenNames::Home);
    return home && Ui().CurrentActiveScreen() == home && home->IsInteractable() && !Ui().IsScreenLoading();
  }

  /// Does what the guides show until `until` holds, and photographs each step as it begins.
  void FollowTheGuides(const std::function<bool()>& until, std::string_view what) {
    TutorialGuide guide(*this);
    std::string shown;
    std::vector<std::string> done;
    try {
      WaitUntil(
          [&] {
            const Tutorial* step = Tutorials().GetCurrentMainTutorialStep();
            // Steps are told apart by Id, so one that stays current over many rounds is
            // photographed once. Between steps the last Id is kept for the failure message.
            if (step && step->Id != shown) {
              shown = step->Id;
              RunFrames(2);
              Screenshot("tutorial_" + shown);
            }
            // The same action repeated in a row is kept once.
            if (std::string did = guide.Follow(); !did.empty() && (done.empty() || done.back() != did))
              done.push_back(std::move(did));
            RunSeconds(0.25);
            return until();
          },
          what, 1800);
    } catch (...) {
      Screenshot("tutorial_stuck");
      ADD_FAILURE() << "at the step \"" << shown << "\", having last " << (done.empty() ? "" : done.back());
      // Rethrown so that the test ends here instead of going on from a stuck screen.
      throw;
    }
  }
};

TEST_F(TutorialJourney, ANewPlayerFollowsTheGuidesFromTheTermsToHome) {
  FillPackageCache(Device::DataFolder());
  Launch();
  SkipSplash();
  WaitForScreen(ScreenNames::AcceptTermsOfConditions);
  AcceptTerms();
  FollowTheGuides([] { return Tutorials().HasCompletedMainTutorial() && IsHomeInReach(); }, "the real home");
  Screenshot("tutorial_home_at_last");

  // Home offers its own short tutorial once.
  const auto& onDemand = Player().CompletedTutorial.OnDemandTutorialCompleted;
  // One finished tip must be on record before the second boot, which then has to start without any
  // tutorial.
  WaitUntil([&] { return !onDemand.empty(); }, "the home screen's tips", 60);
  BootToHome();
  RunSeconds(2);
  EXPECT_FALSE(Tutorials().IsRunningTutorial());
}

}  // namespace
}  // namespace tarvo
