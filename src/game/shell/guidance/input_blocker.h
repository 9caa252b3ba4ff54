#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class RectTransform;

/// Stops every touch outside one rectangle, with four unseen ones that lie against the screen's edges.
class InputBlocker : public TarvoScreen {
 public:
  /// With no mask the whole screen is blocked. With no camera, that of the mask's canvas is taken.
  static void Show(RectTransform* mask, Camera* camera = nullptr, bool unscaledPos = true);
  static void Hide();

  void Describe(Fields& fields) override;

  void ShowBlockers(const RectTransform* mask, const Camera* camera, bool unscaledPos);
  void HideBlockers() { SetBlockersActive(false); }

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void SetBlockersActive(bool active);

  Handle<RectTransform> leftInputBlocker;
  Handle<RectTransform> rightInputBlocker;
  Handle<RectTransform> topInputBlocker;
  Handle<RectTransform> bottomInputBlocker;
};

}  // namespace tarvo
