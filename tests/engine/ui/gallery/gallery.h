#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace tarvo {

class RenderTexture;

/// Shows every shared part on a few small screens, described by the templates beside this file: a home screen
/// with a character and particles, pages of controls, and a popup over a blurred picture. Needs the built
/// content.
class Gallery : public Tracked {
 public:
  Gallery();

 private:
  Node& Open(std::string_view name, std::string_view cameraName);
  void OnClick(Node& screen, std::string_view buttonName, std::function<void()> action);
  void ShowControls();
  void ShowReward();
  std::shared_ptr<RenderTexture> BlurredScreen() const;

  Handle<Node> stage;
  Handle<Node> home;
};

}  // namespace tarvo
