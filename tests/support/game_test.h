#pragma once

#include "game/backend/player/play_fab_user_data.h"
#include "support/screen_test.h"
#include "support/test_server.h"

namespace tarvo {

/// The fixture for journeys: the whole game with its real content, against a real server, on a new profile.
/// Nothing runs until `BootToHome` or `Launch`. The test program links `tarvo::test-game` and NEEDS `content`
/// and `tarvo-server`.
///
///     TEST_F(GameTest, HomeLeadsToTheWorldTour) {
///       BootToHome();
///       Tap("WorldTourButton");
///       WaitForScreen(ScreenNames::WorldTour);
///     }
class GameTest : public ScreenTest {
 protected:
  /// Unless `serverOptions` gives its own "Tutorial 2.0", the tutorial is one step that opens the home
  /// screen.
  explicit GameTest(TestServerOptions serverOptions = {}, DriverOptions driverOptions = {});

  static PlayFabUserData& Player() { return *PlayFabUserData::instance(); }

  /// The quick way in: with the terms accepted and the packages cached beforehand. Called again, it quits and
  /// starts the game anew on the same profile.
  void BootToHome();

  // The slow way, for journeys about start-up itself

  /// Quits the game if it runs, and loads the boot scene.
  void Launch();
  /// Ends the game once the server has answered everything. The profile can then be tampered with.
  void Quit();
  void SkipSplash();
  void AcceptTerms();

  /// Runs frames until no backend call is outstanding.
  void WaitForBackend();
  /// What the first active label of that name shows, once there is one.
  std::string TextOf(std::string_view name);
  /// Taps an input field and replaces its text.
  void TypeInto(std::string_view field, std::string text);
  /// Waits until a piece of music whose event path begins with `path` plays.
  void WaitForMusic(std::string_view path);
  /// Waits for the generic popup, expects that text key's message in it, and presses a button.
  void AnswerPopup(std::string_view messageKey, std::string_view button = "AcceptButton");

  TestServer server;

 private:
  bool isRunning = false;
};

}  // namespace tarvo
