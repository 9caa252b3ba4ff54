/*
 * Sizes and places a board view by using its node's local scale as the size of one cell. The board
 * reference must be set before a view is fitted, and the view must be fitted before it is placed
 * or shows an effect, because both multiply cells by that scale.
 */
#include "game/battle/board/base_client_gem.h"

#include "core/data/constants.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/client_board_reference.h"

namespace tarvo {

void BaseClientGem::Describe(Fields& fields) {
  fields.Required("visualRoot", visualRoot);
  fields.Required("myRenderer", myRenderer);
  fields.Optional("overlayRenderer", overlayRenderer);
}

void BaseClientGem::TurnToStone() {
  SetMaterial(PuzzleDefinition::Instance()->GetGemRockMaterial());
}

void BaseClientGem::FitInto(RectTransform& parent, IVec2 cells) {
  // A parent of 300 by 600 split into 6 by 12 cells gives a cell of 50 by 50.
  Vec2 size = parent.LocalRect().Size() / Vec2(cells);
  // Uses the proportions the node has now, so it must run before the new scale is set.
  if (boardReference->KeepAspectRatio()) size.y = size.x * Height() / Width();
  Node& node = GetNode();
  node.SetParent(&parent.GetNode(), Keep::Local);
  node.SetLocalScale({size, size.x});
  node.SetLocalRotation(NO_ROTATION);
  node.SetLayerRecursively(parent.GetNode().Layer());
}

void BaseClientGem::FitIntoGrid() {
  FitInto(boardReference->BoardTransform(), {tarvocore::Constants::BX, tarvocore::Constants::BY});
}

void BaseClientGem::PlaceAt(Vec2 cell) {
  // With cells 50 wide, column 2 is centred at 2 * 50 + 25 = 125.
  GetNode().SetLocalPosition({cell.x * Width() + HalfWidth(), cell.y * Height() + HalfHeight(), 0});
}

void BaseClientGem::ShowEffect(Node& vfxContainer, Node* effect, Vec2 position, float scale) const {
  if (!effect) return;
  VFXManager& effects = *BattleManager::instance()->VFXManager;
  // The effects manager is shared, so container and layer are set anew before each effect.
  effects.BoardTransform = &vfxContainer;
  effects.Layer = GetNode().Layer();
  effects.CreateExplosionVFX(*effect, {position.x * Width(), position.y * Height(), 0}, Vec3(scale));
}

void BaseClientGem::SetMaterial(std::shared_ptr<Material> material) {
  if (!material) return;
  // The overlay comes first, since the next line moves the material away.
  if (overlayRenderer) overlayRenderer->SetSharedMaterial(material);
  myRenderer->SetSharedMaterial(std::move(material));
}

}  // namespace tarvo
