/*
 * Reads one board's placement nodes from the scene's fields, and derives the size of a cell from
 * the grid's rectangle and the board constants.
 */
#include "game/battle/hud/client_board_reference.h"

#include "core/data/constants.h"

namespace tarvo {
namespace {

const RegisterComponent<ClientBoardReference> REGISTRATION("ClientBoardReference");

}  // namespace

void ClientBoardReference::Describe(Fields& fields) {
  fields.Required("nextGemPreviewPosition", nextGemPreviewPosition);
  // May be left out, in which case gems fill their rows.
  fields.Optional("keepAspectRatio", keepAspectRatio);
  fields.Required("boardGridPosition", boardGridPosition);
  fields.Required("vfxContainerTransform", vfxContainerTransform);
  fields.Required("boardGroup", boardGroup);
}

float ClientBoardReference::GemWidth() const {
  return boardGridPosition->LocalRect().width / tarvocore::Constants::BX;
}

float ClientBoardReference::RowHeight() const {
  return boardGridPosition->LocalRect().height / tarvocore::Constants::BY;
}

}  // namespace tarvo
