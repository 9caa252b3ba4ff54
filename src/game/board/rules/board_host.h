#pragma once

#include "core/net/packet.h"
#include "core/rules/power_gem.h"

namespace tarvocore {
class GameRoom;
}

namespace tarvo {

/// The sounds that a board asks for.
enum class BoardCue {
  RotateGemClockwise,
  RotateGemCounterClockwise,
  GemChangeLane,
  GemFall,
  GemTouchDown,
  GarbageGemDrop,
  GarbageGemTouchDown,
  PowerGemCreated,
};

/// All that a board and its computer player know of the world: the referee, the player's skills and options,
/// and whatever shows the board. In the game it is the side's `PlayerController`; with no scene, only the
/// first group needs an answer. It outlives the board.
class BoardHost {
 public:
  virtual bool IsGameRunning() const = 0;
  /// Sends to the referee on behalf of this side.
  virtual void Send(tarvocore::PacketPtr message) = 0;
  virtual void AddAbilitiesToPowerGem(tarvocore::PowerGem& powerGem) const = 0;
  virtual bool IsSuperAvailable() const = 0;
  virtual void UseSuper() = 0;

  // View, display and analytics.
  virtual void PlayGemAudio(BoardCue /*cue*/) {}
  virtual void SetOverstackState(bool /*isOverstacked*/) {}
  virtual void UpdateStaticGems(const tarvocore::GemGrid& /*grid*/) {}
  virtual void ShowTechBonusMessage() {}
  virtual void ShowCrashChainMessage(int /*chainCount*/) {}
  virtual void TrackGemRequestSent() {}

  // Options and tutorial.
  virtual bool ContinuousDropMode() const { return false; }
  virtual float InputSnapPadding() const { return 1; }
  virtual bool IsMainTutorialComplete() const { return true; }
  /// The referee that hands out the gems of a scripted board; null unless a tutorial runs.
  virtual tarvocore::GameRoom* TutorialReferee() const { return nullptr; }

 protected:
  ~BoardHost() = default;
};

}  // namespace tarvo
