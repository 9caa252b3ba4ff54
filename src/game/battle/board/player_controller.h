#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "game/board/input/game_input_handler.h"
#include "game/board/opponent/base_ai_handler.h"
#include "game/board/rules/board_host.h"
#include "game/board/rules/player_skills.h"

namespace tarvo {

class GemManager;
class PuzzleClient;
class Sprite;

/// One side of a match: ties its board's rules to their view, to whoever makes the moves and to its
/// characters. The message client adds one to its own node for each side, and makes the board with it as the
/// host. A remote opponent has no board here, only a view that is fed with snapshots.
class PlayerController : public Component, public BoardHost, public GameInputHandler::Owner {
 public:
  static constexpr int SKILL_ICON_COUNT = 5;

  /// Makes the view in the HUD's container for that side. `puzzleController` is null for a remote opponent.
  void Init(int playerID, std::shared_ptr<PuzzleController> puzzleController, PuzzleClient& client);
  void SetupPlayers(const tarvocore::PlayerLoadout& playerLoadout);
  /// The key map outlives this; with none, the side has no input.
  void EnableInputControl(InputKeyCodes* keyMap);
  void EnableAIControl(std::unique_ptr<BaseAIHandler> aiInputHandler);
  void SetAllowAIMovement(bool allowAIMovement);

  /// The first two gems of the list become the next pair. Throws `std::logic_error` for a malformed list,
  /// and then changes nothing.
  void SetNewGems(std::string_view nextGems);
  /// A remote opponent's falling pair is not shown.
  void ProcessActiveGemInfo(std::string_view /*activeGemString*/) {}
  /// Shows a snapshot of a remote opponent's board.
  void ProcessBoardInfo(tarvocore::Packet& packet);
  void ProcessPowerGems(const GemGrid& board) const;

  /// One frame. Input is read also while the match stands still.
  void UpdateController(bool isRunning);
  void UpdateGameInputs();
  void UpdateBoardInputs();
  void UpdateAI(float deltaTime);
  void UpdateEngine(float deltaTime);
  void UpdateClient();

  void ClearOverstackedBoard();
  void TriggerOverstackAnimation();
  /// 1 is a full charge.
  void UpdateSuperCharge(float newChargePercent);

  const tarvocore::AbilityDatabaseElement* GetSkill(std::optional<tarvocore::SkillID> skillID) const {
    return skills.GetSkill(skillID);
  }
  // Null where the loadout names no known character.
  const tarvocore::CharacterDatabaseElement* ChosenCharacter() const { return skills.ChosenCharacter; }
  const tarvocore::CharacterDatabaseElement* SupportCharacter1() const { return skills.SupportCharacter1; }
  const tarvocore::CharacterDatabaseElement* SupportCharacter2() const { return skills.SupportCharacter2; }

  GameInputHandler* GetInputHandler() const { return InputHandler.get(); }
  bool hasController() const { return MyPuzzleController != nullptr; }

  // BoardHost
  bool IsGameRunning() const override;
  void Send(tarvocore::PacketPtr message) override;
  void AddAbilitiesToPowerGem(PowerGem& powerGem) const override { skills.AddAbilitiesToPowerGem(powerGem); }
  bool IsSuperAvailable() const override { return SuperChargePercentage >= 1; }
  void UseSuper() override;
  void PlayGemAudio(BoardCue cue) override;
  void SetOverstackState(bool isOverstacked) override;
  void UpdateStaticGems(const GemGrid& grid) override;
  void ShowTechBonusMessage() override;
  void ShowCrashChainMessage(int chainCount) override;
  void TrackGemRequestSent() override;
  bool ContinuousDropMode() const override;
  float InputSnapPadding() const override;
  bool IsMainTutorialComplete() const override;
  tarvocore::GameRoom* TutorialReferee() const override;

  // GameInputHandler::Owner
  void TogglePause() override;
  void ShowSwipeOffset(float columns) override;
  const TutorialVetoes* TouchVetoes() const override;

  int PlayerID = 0;
  tarvocore::PlayerLoadout MainLoadout;
  std::shared_ptr<PuzzleController> MyPuzzleController;
  std::unique_ptr<GameInputHandler> InputHandler;
  std::unique_ptr<BaseAIHandler> AIHandler;
  /// The first three arrive some time after `SetupPlayers`.
  std::array<std::shared_ptr<Sprite>, SKILL_ICON_COUNT> SkillIcons;
  float SuperChargePercentage = 0;
  Handle<PuzzleClient> puzClient;
  Handle<GemManager> GemMan;

 private:
  PlayerSkills skills;
};

}  // namespace tarvo
