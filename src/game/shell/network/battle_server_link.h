#pragma once

namespace tarvo {

/// What the screen stack asks of the link to the battle server of an online match, so as to tell it when the
/// game is minimised. The link (`NetworkManager`, of the board) fills both in; where they are empty, no
/// battle server is linked.
struct BattleServerLink {
  /// The match at hand is played on a battle server, and the link to it is up.
  static inline bool (*IsConnected)() = nullptr;
  /// Tells the battle server that the game was minimised, or has come back.
  static inline void (*SendAppPause)(bool paused) = nullptr;
};

}  // namespace tarvo
