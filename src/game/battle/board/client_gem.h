#pragma once

#include "core/rules/gem.h"
#include "game/battle/board/base_client_gem.h"
#include "game/battle/definitions/puzzle_definition.h"

namespace tarvo {

class DigitalNumbersController;
class GemMotion;

/// The view of one gem. Its `GemManager` keeps it in a pool and uses it for gem after gem.
class ClientGem : public BaseClientGem {
 public:
  void Describe(Fields& fields) override;

  /// Moves into the grid or the preview. Given no gem, it keeps the one it has, and its look.
  void Init(ClientBoardReference& boardRef, tarvocore::GemPtr gemData, bool isNextGem);
  void SetParent(bool isNextGem);
  /// Takes off whatever the last look added.
  void Reset();
  void UpdateGemByType();
  /// Whether the gem has changed in a way that shows.
  bool NeedRenew() const;
  /// Gives it a new look if it needs one.
  void Renew();
  void SetMesh(GemMeshType gemMeshType);
  void SetColor(Color color);

  /// In cells, for a gem in the air.
  void SetPosition(Vec2 cell);
  /// For a gem that the board holds: it glides there, and squashes when it comes to rest.
  void SetGridPosition(IVec2 cell, bool isAtRest);

  /// Hides it.
  void ExpireGem(bool useStoneState);
  void TurnToStone() override;
  void Remove(Node& vfxContainer, bool playAudio) override;
  void OverstackExplode(Node& vfxContainer, bool playAudio);

  int GemID() const { return GemData->GemID; }
  int GemColorIndex() const { return GemData->ColorIndex; }
  tarvocore::GemType GetGemType() const { return GemData->Type(); }
  GemMeshType MeshType() const { return meshType; }

  tarvocore::GemPtr GemData;
  Handle<DigitalNumbersController> DigitController;
  /// What a reset or a new place turns it back to.
  Quat InitialRotation = NO_ROTATION;

 private:
  void Update() override;
  void ShowPlainGem();
  void ShowCrashGem();
  void ShowDiamond();
  void ReleaseCrashEffect();
  void ReleaseDiamond();
  void Burst(Node& vfxContainer, Node* effect, bool playAudio) const;

  Handle<GemMotion> motion;
  /// The light behind a diamond.
  Handle<Node> diamondHalo;

  // What is shown.
  tarvocore::GemType currentType = tarvocore::GemType::None;
  int garbageCount = 0;
  tarvocore::PowerGemPosition powerGemIndex = tarvocore::PowerGemPosition::nonPowerGem;
  GemMeshType meshType = GemMeshType::Normal;
  Handle<Node> crashParticle;
  Handle<Node> rotationParent;
  /// It has moved since it last came to rest.
  bool isFalling = false;
  bool isPlaced = false;
};

}  // namespace tarvo
