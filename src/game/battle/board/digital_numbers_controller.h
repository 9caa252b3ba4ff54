#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Label;

/// The count on a counter gem, and the dark glass behind it.
class DigitalNumbersController : public Component {
 public:
  void Describe(Fields& fields) override;

  bool IsActive() const { return GetNode().IsActiveSelf(); }
  void Activate(bool active);
  void SetNumber(int number);

 private:
  Handle<Label> numberText;
  Handle<Node> GarbageCage;
};

}  // namespace tarvo
