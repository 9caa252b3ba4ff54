#pragma once

#include <vector>

#include "core/rules/power_gem.h"
#include "game/battle/board/base_client_gem.h"

namespace tarvo {

class GemMotion;

/// The view of one power gem: a single stone, with a glowing border if it can charge a skill. Its
/// `GemManager` makes it when the power gem forms and destroys it when that is gone.
class ClientPowerGem : public BaseClientGem {
 public:
  /// One of the effects that a power gem explodes in.
  struct Blast {
    int Size = 1;    ///< Picks the 1 x 1, 2 x 2 or 3 x 3 template.
    Vec2 Center{0};  ///< In cells from the power gem's bottom left corner.
    float Scale = 1;

    bool operator==(const Blast&) const = default;
  };

  static constexpr float ROT_HORIZONTAL = 0;
  static constexpr float ROT_VERTICAL = 90;

  static std::vector<Blast> BlastsFor(int width, int height);

  void Describe(Fields& fields) override;

  void Init(ClientBoardReference& boardRef, tarvocore::PowerGemPtr gemData, int playerID);
  /// Follows the power gem's size, place and skills.
  void UpdatePowerMesh();
  /// Shows one of its gems as the board holds it now, which may be by another record of the power gem.
  void FollowPiece(const tarvocore::Gem& piece, bool isAtRest);
  Vec3 GetClientPowerGemCenterPosition() const;

  void Remove(Node& vfxContainer, bool playAudio) override;

  int PlayerID = 0;
  tarvocore::PowerGemPtr PowerGemData;

 private:
  Vec2 Corner() const { return {PowerGemData->X, PowerGemData->Y}; }
  Vec2 Cells() const { return {PowerGemData->Width, PowerGemData->Height}; }
  void ShowSize();
  void ShowSkillEffect(Node& effectTemplate);
  bool HasAffinityColor() const;
  void Stun(Node& vfxContainer) const;
  void Explode(Node& vfxContainer, bool playAudio) const;

  Handle<GemMotion> motion;

  Vec2 shownCells{0};
  Vec2 effectCells{0};
  Handle<Node> vfxInstance;
  bool isFalling = false;
};

}  // namespace tarvo
