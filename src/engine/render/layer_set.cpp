/*
 * Builds a mask from a list of layer names and inverts it for the `except` form. An unknown name
 * throws before `layers` is touched.
 */
#include "engine/render/layer_set.h"

namespace tarvo {

void FieldTraits<LayerSet>::Read(LayerSet& layers, const Json& json, ReadContext&) {
  const bool isExclusion = json.IsObject();
  LayerSet named(0);
  for (const Json& name : (isExclusion ? json.At("except") : json).AsArray()) {
    const auto layer = Layers::Find(name.AsString());
    if (!layer) throw JsonError(fmt::format("there is no layer \"{}\"", name.AsString()));
    named.Add(*layer);
  }
  layers = isExclusion ? ~named.Mask : named.Mask;
}

}  // namespace tarvo
