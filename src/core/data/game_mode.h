#pragma once

namespace tarvocore {

enum class GameMode {
  None,
  DebugSingle,
  PVPOnline,
  PVPOnlineFriends,
  PVPLocal,
  TutorialMatch,
  PVEWorldTour,
};

/// Says what a mode implies. The game holds one for the match being set up or played; the referee asks the
/// static forms about the mode of its room.
class GameModeManager {
 public:
  GameMode CurrentGameMode = GameMode::None;

  /// The referee runs on the battle server, not inside the game.
  static constexpr bool UsesRemoteServer(GameMode mode) {
    return mode == GameMode::PVPOnline || mode == GameMode::PVPOnlineFriends;
  }

  /// Two people play.
  static constexpr bool IsTwoPlayerMatch(GameMode mode) {
    return UsesRemoteServer(mode) || mode == GameMode::PVPLocal;
  }

  /// A win leads to the prize wheel.
  static constexpr bool UsesFortuneWheel(GameMode mode) {
    return mode == GameMode::PVPOnline || mode == GameMode::TutorialMatch;
  }

  /// The game drives both sides.
  static constexpr bool RequiresTwoClients(GameMode mode) {
    return mode == GameMode::PVPLocal || mode == GameMode::PVEWorldTour;
  }

  /// Both boards are shown at full size.
  static constexpr bool ShowTwoBoards(GameMode mode) { return mode == GameMode::PVPLocal; }

  bool UsesRemoteServer() const { return UsesRemoteServer(CurrentGameMode); }
  bool IsTwoPlayerMatch() const { return IsTwoPlayerMatch(CurrentGameMode); }
  bool UsesFortuneWheel() const { return UsesFortuneWheel(CurrentGameMode); }
  bool RequiresTwoClients() const { return RequiresTwoClients(CurrentGameMode); }
  bool ShowTwoBoards() const { return ShowTwoBoards(CurrentGameMode); }
};

}  // namespace tarvocore
