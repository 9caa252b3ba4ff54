// From the world to pixels, and from pixels to canvas units.
#pragma once

#include "engine/scene/node.h"

namespace tarvo {

class Camera;

/// Canvas units to a pixel on the screen whose root that is; 1 when it has no scaler.
float ReferenceScale(const Node& screenRoot);

/// The camera given, else that of the node's canvas, else the main camera; null when there is none.
const Camera* CameraSeeing(const Node& node, const Camera* preferred);

}  // namespace tarvo
