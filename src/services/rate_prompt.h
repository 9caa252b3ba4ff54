#pragma once

#include <string>

namespace tarvo {

/// The game's side of an app store's rating prompt. There is no store on the desktop: a request to rate is
/// recorded in the profile's event file, and nothing is opened. Main thread only.
class RatePrompt {
 public:
  /// Records where the player would have been sent to rate the game.
  static void RequestReview(const std::string& storeUrl);
};

}  // namespace tarvo
