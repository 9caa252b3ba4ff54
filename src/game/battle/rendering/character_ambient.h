#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Marks an arena's character light, and hands its ambient colour to every character's shader.
class CharacterAmbient : public Component {
 public:
  void Describe(Fields& fields) override;

  Color characterAmbientColor;

 private:
  void OnEnable() override { Publish(); }
  void Update() override;
  void Publish();

  Color lastColor;
};

}  // namespace tarvo
