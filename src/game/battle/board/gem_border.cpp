/*
 * Gives an outline its looks, as a foreshadow or as a pivot, from the shared definitions. Mesh and
 * material are set by separate calls, so a caller makes one of each.
 */
#include "game/battle/board/gem_border.h"

#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/hud/client_board_reference.h"

namespace tarvo {
namespace {

const RegisterComponent<GemBorder> REGISTRATION("GemBorder");

}  // namespace

// The board reference is stored first, so that it is in place when `SetParent` runs.
void GemBorder::Init(ClientBoardReference& boardRef) {
  boardReference = &boardRef;
  SetParent();
}

void GemBorder::SetForeshadowMesh(GemMeshType gemMeshType) {
  myRenderer->Mesh = PuzzleDefinition::Instance()->GetForeshadowMesh(gemMeshType);
}

void GemBorder::SetPivotMesh(GemMeshType gemMeshType) {
  myRenderer->Mesh = PuzzleDefinition::Instance()->GetPivotMesh(gemMeshType);
}

// The foreshadow's material depends on the colour, whereas the pivot's takes none.
void GemBorder::SetForeshadowMaterial(int colorIndex) {
  SetMaterial(AffinityDefinition::Instance()->GetForeshadowGemMaterial(colorIndex));
}

void GemBorder::SetPivotMaterial() {
  SetMaterial(PuzzleDefinition::Instance()->GetPivotGemMaterial());
}

void GemBorder::Remove(Node& /*vfxContainer*/, bool /*playAudio*/) {
  throw std::logic_error("Removing an outline is not implemented");
}

}  // namespace tarvo
