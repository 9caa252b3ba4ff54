#pragma once

// A referee with small round numbers to play against, and its messages as readable lines.

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "base/manual_clock.h"
#include "core/combat/player.h"
#include "core/data/battle_data.h"
#include "core/net/test_peer.h"
#include "core/rules/explosion_chain_info.h"
#include "core/rules/game_room.h"

namespace tarvocore {

using Lines = std::vector<std::string>;

inline constexpr int RED = 0;
inline constexpr int GREEN = 1;
inline constexpr int BLUE = 2;
inline constexpr int YELLOW = 3;
inline constexpr int COLORLESS = 4;

/// The title data is spelled out in test_match.cpp.
std::shared_ptr<const BattleData> TestData();

/// Side 0 is "hero", with "strike", "hex" and a support; side 1 is "rival", with "bind" alone.
std::shared_ptr<Player> TestPlayer(int side, std::shared_ptr<Peer> owner = nullptr);

/// A step of a chain with its totals added up.
ExplosionChainInfo Explosion(int chainStep, std::vector<std::pair<int, ExplosionGemCounts>> byColor,
                             std::vector<PowerGemExplosionData> powerGems = {}, bool isDiamond = false);

/// A step in which a crash gem takes one 2 by 2 power gem with it.
ExplosionChainInfo PowerGemExplosion(int chainStep, int color, int column = 0, int row = 0);

Packet Message(MessageCode code, const auto&... fields) {
  return *Packet::Create(code, fields...);
}
Packet Message(const ExplosionChainInfo& explosion);

/// The code and every field, separated by blanks. Fails the test unless that uses up the message exactly.
std::string Spell(Packet& message);

/// Matches exactly these lines, in which * stands for any text.
testing::Matcher<Lines> AreLines(const Lines& patterns);

/// A seeded room on a clock that stands still, and what it says to each side.
class TestMatch {
 public:
  explicit TestMatch(GameMode mode, std::shared_ptr<const BattleData> data = TestData());

  void Enter();
  /// Enters, starts the battle and forgets what was said so far.
  void Start();

  void Send(int side, Packet message) { room->ProcessGameplayMessage(message, side); }
  void Send(int side, MessageCode code) { Send(side, Message(code)); }
  void Send(int side, const ExplosionChainInfo& explosion) { Send(side, Message(explosion)); }

  /// Takes the side's waiting messages.
  Lines Heard(int side);
  void Forget();

  tarvo::ManualClock clock;
  std::array<std::shared_ptr<TestPeer>, 2> peers = {std::make_shared<TestPeer>(),
                                                    std::make_shared<TestPeer>()};
  std::array<std::shared_ptr<Player>, 2> players = {TestPlayer(0, peers[0]), TestPlayer(1, peers[1])};
  std::unique_ptr<GameRoom> room;
  /// A line for each call of `onGameFinished`: "0 won", or "0 won by default" when the other side left.
  Lines results;
};

}  // namespace tarvocore
