#pragma once

#include "game/battle/board/base_client_gem.h"
#include "game/battle/definitions/puzzle_definition.h"

namespace tarvo {

/// An outline on one cell: where a gem would land, where a tutorial wants one, or the falling pair's pivot.
class GemBorder : public BaseClientGem {
 public:
  /// The pivot marker's depth, in front of the gems.
  static constexpr float Z_POSITION = -15;

  void Init(ClientBoardReference& boardRef);
  void SetGridPosition(Vec2 cell) { PlaceAt(cell); }
  void SetLocalPosition(Vec2 position) { GetNode().SetLocalPosition({position, Z_POSITION}); }
  void SetForeshadowMesh(GemMeshType gemMeshType);
  void SetPivotMesh(GemMeshType gemMeshType);
  void SetForeshadowMaterial(int colorIndex);
  void SetPivotMaterial();

  /// Throws `std::logic_error`: outlines are hidden or destroyed instead.
  void Remove(Node& vfxContainer, bool playAudio) override;
};

}  // namespace tarvo
