#pragma once

#include <string>

#include "support/game_driver.h"
#include "support/test_server.h"

namespace tarvo {

/// A server that gives new players the game's own tutorial, in place of the one step that journeys start
/// with.
TestServerOptions WithTheGamesTutorial(TestServerOptions options = {});

/// A new player who does what the tutorial shows: taps where a hand taps, drags where it drags, steers each
/// pair onto the ghost gems, reads every story and opens every chest. Where nothing guides, the player taps
/// on through the screen in front of them, and in a match that the tutorial leaves to them, plays it out.
///
///     TutorialGuide guide(game);
///     game.WaitUntil([&] { guide.Follow(); return game.IsHome(); });
class TutorialGuide {
 public:
  explicit TutorialGuide(GameDriver& driver) : driver(driver) {}

  /// Does one thing that the screen asks for, and says what; empty when nothing asks for anything.
  std::string Follow();

 private:
  std::string PlayTheMatch();
  std::string SteerOntoTheGhosts();
  std::string FollowTheHand();
  std::string TapOn();

  GameDriver& driver;
  Vec2 lastTap{-1};
  int sameTaps = 0;
};

}  // namespace tarvo
