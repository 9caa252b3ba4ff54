#pragma once

#include <array>

#include "base/manual_clock.h"
#include "core/rules/game_room.h"
#include "support/headless_player.h"

namespace tarvo {

/// Two headless players and an in-process referee on a simulated clock. The seed decides everything.
class HeadlessMatch {
 public:
  static constexpr float FRAME_SECONDS = 1.0f / 60;
  /// A match that lasts longer counts as stuck.
  static constexpr double TIME_LIMIT = 1200;

  HeadlessMatch(const std::shared_ptr<const tarvocore::BattleData>& data,
                const std::array<HeadlessPlayer::Options, 2>& sides, std::uint64_t seed);

  /// One frame; false once the match is over or stuck.
  bool Step();
  void PlayToTheEnd();

  /// 0 or 1, once there is one.
  std::optional<int> Winner() const;
  double Seconds() const { return clock.Elapsed(); }
  HeadlessPlayer& Side(int side) { return *players[side]; }

  /// Sees what each side sends, and what the referee puts in that side's queue.
  std::function<void(int side, const tarvocore::Packet& message)> onMessage = [](int, const auto&) {};

 private:
  ManualClock clock;
  tarvocore::GameRoom room;
  std::array<std::unique_ptr<HeadlessPlayer>, 2> players;
};

/// A character with its first two skills and no supports, all at one level.
tarvocore::PlayerLoadout SoloLoadout(const tarvocore::CharacterDatabaseElement& character, int level);

}  // namespace tarvo
