// One player's part in a ranked match, for a journey and for the `rival-game` that it plays against.
#pragma once

#include "base/fields.h"
#include "base/json.h"

namespace tarvo {

class GameDriver;

/// What a game showed of a match.
struct MatchAsShown {
  bool Won = false;
  /// The player's totals once the result screen has played.
  int Points = 0;
  int Gold = 0;

  void Describe(Fields& fields);
};

/// From the home screen.
void StartSearch(GameDriver& game);
/// Lets the computer play from the first pair on, and returns once gems lie on the opponent's board.
void PlayUntilOpponentIsSeen(GameDriver& game);
/// Until the result screen offers to continue.
MatchAsShown AwaitResult(GameDriver& game);

}  // namespace tarvo
