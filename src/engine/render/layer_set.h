#pragma once

#include "base/fields.h"
#include "engine/scene/layers.h"

namespace tarvo {

/// A `LayerMask` that templates write by name: `["UI", "Default"]`, or `{"except": ["Characters"]}`.
struct LayerSet {
  LayerSet(LayerMask value = Layers::ALL) : Mask(value) {}
  operator LayerMask() const { return Mask; }

  bool Contains(int layer) const { return (Mask & Layers::Mask(layer)) != 0; }
  void Add(int layer) { Mask |= Layers::Mask(layer); }
  void Remove(int layer) { Mask &= ~Layers::Mask(layer); }

  LayerMask Mask;
};

template <>
struct FieldTraits<LayerSet> {
  static void Read(LayerSet& layers, const Json& json, ReadContext& context);
};

}  // namespace tarvo
