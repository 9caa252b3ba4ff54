/*
 * Lists an attachment's name and its two offsets as optional fields under their own names.
 */
#include "game/battle/definitions/effect_attachment.h"

namespace tarvo {

void EffectAttachment::Describe(Fields& fields) {
  fields.Optional("attachName", attachName);
  fields.Optional("positionOffset", positionOffset);
  fields.Optional("rotationOffset", rotationOffset);
}

}  // namespace tarvo
