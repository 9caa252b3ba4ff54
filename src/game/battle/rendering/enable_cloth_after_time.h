#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Holds back the component "Cloth" beside it, if there is one, until the model has settled in its place.
class EnableClothAfterTime : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  Routine EnableAfterDelay(float delay);

  float delayBeforeEnable = 0.5f;
  bool initialState = false;
  Handle<Component> cloth;
};

}  // namespace tarvo
