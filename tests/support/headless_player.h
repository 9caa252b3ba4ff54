#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "core/data/battle_data.h"
#include "game/board/opponent/base_ai_handler.h"
#include "game/board/rules/classic_puzzle_controller.h"
#include "game/board/rules/player_skills.h"

namespace tarvo {

/// One side of a match with no scene: a real board, a computer player, and a stand-in for the stage that lets
/// each announced attack land a moment later. Whoever owns it carries its messages, in process or over TCP.
class HeadlessPlayer final : public BoardHost {
 public:
  using Sender = std::function<void(tarvocore::Packet& message)>;

  struct Options {
    tarvocore::PlayerLoadout Loadout = tarvocore::PlayerLoadout::DefaultPlayer1Loadout();
    /// Empty for the main character's own profile.
    std::string Profile = {};
    int Difficulty = 1;
  };

  /// Side 1 exists only in process, where it hears side 0's messages and reads their P2 codes as its own.
  HeadlessPlayer(int side, std::shared_ptr<const tarvocore::BattleData> data, const Options& options,
                 std::uint64_t seed, Sender send);

  /// Tells the referee that this side has loaded.
  void RequestStart(bool singlePlayer);
  void Receive(tarvocore::Packet& message);
  void AdvanceFrame(float seconds);

  bool IsGameRunning() const override { return hasStarted && !Outcome; }
  void Send(tarvocore::PacketPtr message) override { send(*message); }
  void AddAbilitiesToPowerGem(PowerGem& powerGem) const override { skills.AddAbilitiesToPowerGem(powerGem); }
  bool IsSuperAvailable() const override { return superCharge >= 1; }
  void UseSuper() override;

  const std::shared_ptr<const tarvocore::BattleData> Data;
  SeededRandom Random;
  ClassicPuzzleController Board;
  /// Plays the board; may be replaced.
  std::unique_ptr<BaseAIHandler> Driver;
  /// From the game-over message: 1 when its receiver won, 2 when the other side did.
  std::optional<int> Outcome;

 private:
  void Start(tarvocore::Packet& message);
  void Deal(const std::string& pair);
  void AdvanceStage(float seconds);

  Sender send;
  PlayerSkills skills;
  bool hasStarted = false;
  double superCharge = 0;
  /// The skill codes of the attacks that have yet to land, and how long the first has been under way.
  std::deque<int> attacks;
  float attackTime = 0;
};

}  // namespace tarvo
