#pragma once

#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class AdvancedProgressBar;
class Label;

/// Under a support slot: an invitation to add a support while the slot is open and empty, and the battles
/// still needed while it is locked.
class SupportSlotInfoElement : public Component, public ParameterProvider {
 public:
  void Describe(Fields& fields) override;

  void UpdateSlotInfoState();
  /// "SUPPORT_1_UNLOCK" and "SUPPORT_2_UNLOCK": the battles that open each slot.
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

 private:
  bool isSupport1 = true;
  Handle<Node> addGroup;
  Handle<Node> lockGroup;
  Handle<AdvancedProgressBar> lockProgressBar;
  Handle<Label> lockProgressText;
  Handle<Label> lockDescriptionText;
};

}  // namespace tarvo
