#pragma once

#include "engine/render/layer_set.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// A directional light that shines along its node's +Z. A camera uses one light; with none, it lights what it
/// sees from above its left shoulder.
class Light : public Component {
 public:
  /// The light enabled last among those that reach any of these layers, or null.
  static const Light* For(LayerMask layers);

  void Describe(Fields& fields) override;

  tarvo::Color Color;
  float Intensity = 1;
  LayerSet CullingMask;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarvo
