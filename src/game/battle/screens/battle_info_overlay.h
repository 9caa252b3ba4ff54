#pragma once

#include <array>

#include "game/battle/setup/battle_parameters.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvocore {
class AbilityDatabaseElement;
}  // namespace tarvocore

namespace tarvo {

class DropGemDisplay;
class Grid;
class Image;
class Label;
class PlayerController;

/// What a peek adds to the opponent's board: both sides' support levels, affinities and counter-gem patterns,
/// and the power gems that set off the local player's skills. Its one option is a
/// `std::shared_ptr<const BattleParameters>`. It is filled when it first opens.
class BattleInfoOverlay : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  struct LevelInfo {
    void Describe(Fields& fields);

    Handle<Node> levelInfoContainer;
    Handle<Label> levelText;
  };

  struct SkillInfoContainer {
    void Describe(Fields& fields);

    Handle<Node> containerObject;
    Handle<Node> powerGemCellTemplate;
    Handle<Grid> powerGemPreviewLayout;
    Handle<Label> skillName;
  };

  struct Side {
    std::array<LevelInfo, 2> supportLevels;
    Handle<DropGemDisplay> dropPattern;
    Handle<Image> affinityImage;
  };

  /// The levels are those of the battle's own records: the opponent's loadout is bounded there, and an id
  /// that names no character gives no support.
  static void SetSupportLevelInfo(const BattleParameters::Characters& characters, const Side& side);
  static void SetAffinityInfo(const PlayerController* controller, const Side& side);
  static void SetDropGems(const PlayerController* controller, const Side& side);
  void SetAbilityInfo(const PlayerController* controller) const;
  static void SetupAbility(const tarvocore::AbilityDatabaseElement* skill,
                           const SkillInfoContainer& container);

  std::array<Side, 2> sides;
  SkillInfoContainer skillContainerP1A;
  SkillInfoContainer skillContainerP1B;
  bool isLoaded = false;
};

}  // namespace tarvo
