#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Opens the generic popup with texts from a template. A button with no text is left out.
class ShowGenericPopupComponent : public Component {
 public:
  using Action = std::function<void()>;

  void Describe(Fields& fields) override;

  void ShowPopup() { ShowPopup({}, {}, {}); }
  void ShowPopup(Action onButton1, Action onButton2, Action onClose);

  std::string Title;
  std::string Body;
  std::string Button1Text;  ///< Accepts.
  std::string Button2Text;  ///< Cancels.
};

}  // namespace tarvo
