#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Sprite;

/// Shows the icon of the store that the game came from. Elsewhere the image stays as it is.
class PlatformIconChanger : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void Start() override;

 private:
  Handle<Image> imageToChange;
  std::shared_ptr<Sprite> androidIcon;
  std::shared_ptr<Sprite> iOSIcon;
};

}  // namespace tarvo
