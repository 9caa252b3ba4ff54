/*
 * Opens the debug screen and each of the console screens by name alone, then presses the debug
 * screen's pause and timer buttons to show that time keeps its scale and the screen stays up.
 */
#include "game/devtools/screens/stub_screens.h"

#include "engine/time/time.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

TEST_F(ScreenTest, EveryFrameScreenOpensByNameWithNoOptions) {
  for (const ScreenNames name :
       {ScreenNames::Debug, ScreenNames::ConsoleArcadeScreen, ScreenNames::ConsoleHomeScreen,
        ScreenNames::ConsoleHowToPlayScreen, ScreenNames::ConsoleLocalMatchScreen,
        ScreenNames::ConsoleOnlineMatchScreen, ScreenNames::ConsoleSettingsScreen}) {
    SCOPED_TRACE(EnumName(name));
    TarvoScreen& screen = Open(name);
    EXPECT_EQ(screen.ScreenName, name);
  }
}

TEST_F(ScreenTest, TheDebugScreensPauseAndTimerControlsChangeNothing) {
  auto& debug = Open<DebugScreen>(ScreenNames::Debug);
  EXPECT_EQ(debug.SkillIDArray.back(), tarvocore::SkillID::SkillSupportB);
  Screenshot("debug_screen");
  Tap("PauseButton");
  Tap("TimerButton");
  // Two frames let a tap take effect, if it had one, before the checks.
  RunFrames(2);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_TRUE(debug.GetNode().IsActiveInHierarchy());
}

}  // namespace
}  // namespace tarvo
