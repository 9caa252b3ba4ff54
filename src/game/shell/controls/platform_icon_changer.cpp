/*
 * Picks one of two icons by the device's platform, once at the start, and puts it on the chosen
 * image.
 */
#include "game/shell/controls/platform_icon_changer.h"

#include "engine/os/device.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<PlatformIconChanger> REGISTRATION("PlatformIconChanger");

}  // namespace

void PlatformIconChanger::Describe(Fields& fields) {
  fields.Optional("imageToChange", imageToChange);
  fields.Optional("androidIcon", androidIcon);
  fields.Optional("iOSIcon", iOSIcon);
}

void PlatformIconChanger::Start() {
  const Platform platform = Device::Facts().Platform;
  if (!imageToChange || platform == Platform::Desktop) return;
  // Whatever is neither desktop nor Android takes the iOS icon. An icon that was not set leaves
  // the image alone.
  if (const auto& icon = platform == Platform::Android ? androidIcon : iOSIcon)
    imageToChange->SetSprite(icon);
}

}  // namespace tarvo
