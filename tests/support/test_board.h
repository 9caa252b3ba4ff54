#pragma once

#include <gmock/gmock.h>

#include "game/board/rules/classic_puzzle_controller.h"
#include "support/board_picture.h"
#include "support/title_data.h"

namespace tarvo {

/// A real board whose referee is the test: it records what the board sends, and answers its request for
/// counter gems with `Drops`.
class TestBoard final : public BoardHost {
 public:
  static constexpr float FRAME = 1.0f / 60;

  explicit TestBoard(const BoardPicture& picture = {}) : Rules(0, *this, Tuning) {
    Tuning.BoardClearRowCount = 3;
    State().Board = GridFromPicture(picture);
    Rules.FormPowerGems(State());
  }

  BoardState& State() { return Rules.CurrentBoardState; }
  tarvocore::ActiveGemData& Pair() { return *State().ActiveGemData; }
  BoardPicture Picture() { return PictureOf(State().Board); }

  /// Makes two gems, given as letters, the active pair, with the first in that cell and the second above.
  void Deal(std::string_view gems, Cell first = {3, 12}) {
    Rules.SpawnNewBlockPair(GemFromLetter(gems[0], 1), GemFromLetter(gems[1], 2));
    Rules.SpawnNewBlockPair(GemFromLetter('Y'), GemFromLetter('Y'));
    Rules.SpawnActiveGem();
    Rules.AdvanceFrame(FRAME);
    Pair().GridIndex = {first.Column, first.Row};
  }

  void RunUntil(PuzzleState state) {
    for (int frames = 0; Rules.CurrentPuzzleState != state; ++frames) {
      ASSERT_LT(frames, 5000) << "stuck in state " << static_cast<int>(Rules.CurrentPuzzleState);
      Rules.AdvanceFrame(FRAME);
      if (std::exchange(owesDrops, false)) Rules.DropGarbageGems(std::exchange(Drops, {}));
    }
  }

  void FinishTurn() { RunUntil(PuzzleState::BoardRoundFinalize); }

  /// Each as x, y, width and height.
  std::vector<std::array<int, 4>> PowerGems() {
    std::vector<std::array<int, 4>> rectangles;
    for (const auto& power : State().PowerGems) {
      rectangles.push_back({power->X, power->Y, power->Width, power->Height});
    }
    return rectangles;
  }

  bool IsGameRunning() const override { return true; }
  void Send(tarvocore::PacketPtr message) override {
    message->SetPositionToHeader();
    const auto code = message->PopMessageCode();
    Sent.push_back(static_cast<int>(code));
    owesDrops = code == tarvocore::MessageCode::GarbageDropRequest;
    if (code == tarvocore::MessageCode::GemExplosionRequest) Explosions.emplace_back().ReadFrom(*message);
  }
  /// Only power gems of six cells or more charge a skill.
  void AddAbilitiesToPowerGem(PowerGem& power) const override {
    if (power.Width * power.Height >= 6) power.abilities.insert(tarvocore::SkillID::SkillA);
  }
  bool IsSuperAvailable() const override { return HasSuper; }
  void UseSuper() override { HasSuper = false; }
  void PlayGemAudio(BoardCue cue) override { Cues.push_back(cue); }
  void ShowTechBonusMessage() override { Banners.push_back("tech"); }
  void ShowCrashChainMessage(int chainCount) override {
    Banners.push_back("chain " + std::to_string(chainCount));
  }
  tarvocore::GameRoom* TutorialReferee() const override { return Referee; }

  tarvocore::GameplayConstants Tuning = RealBattleData()->Gameplay;
  ClassicPuzzleController Rules;
  std::vector<tarvocore::GarbageDrop> Drops;
  bool HasSuper = false;
  /// Set for a board that plays a tutorial.
  tarvocore::GameRoom* Referee = nullptr;

  std::vector<int> Sent;
  std::vector<tarvocore::ExplosionChainInfo> Explosions;
  std::vector<BoardCue> Cues;
  std::vector<std::string> Banners;

 private:
  bool owesDrops = false;
};

/// `rows` copies of a line.
inline BoardPicture Stack(int rows, const std::string& line) {
  return BoardPicture(rows, line);
}

inline BoardPicture operator+(BoardPicture above, const BoardPicture& below) {
  above.insert(above.end(), below.begin(), below.end());
  return above;
}

}  // namespace tarvo
