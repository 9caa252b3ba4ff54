/*
 * Assembles the gallery from template files: a stage that holds the cameras, and screens that are
 * opened on one of them. The home screen stays alive throughout and is hidden while the controls
 * are shown, whereas other screens are made on demand and destroyed by their own buttons. The
 * popup lies over a blurred picture that is taken before it opens.
 */
#include "gallery.h"

#include "base/files.h"
#include "engine/assets/resources.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"

namespace tarvo {
namespace {

// Reads straight from the gallery's directory, so these templates need not be mounted. The
// template is local and ends with the call; the instance goes on without it.
Node& InstantiateFile(std::string_view name) {
  const auto file = std::filesystem::path(TARVO_GALLERY_DIR) / fmt::format("{}.json", name);
  Template source(Json::Parse(ReadFile(file).value()), file.string());
  return Instantiate(source);
}

}  // namespace

// The stage must come first, because Open looks up its cameras there.
Gallery::Gallery() : stage(InstantiateFile("stage")) {
  home = Open("home", "UiCamera");
  OnClick(*home, "SettingsButton", [this] { ShowControls(); });
  OnClick(*home, "VersusButton", [this] { ShowReward(); });
}

// The camera name must belong to a stage node with a Camera, and the screen's root must have a
// Canvas.
Node& Gallery::Open(std::string_view name, std::string_view cameraName) {
  Node& screen = InstantiateFile(name);
  screen.Get<Canvas>()->SetCamera(stage->Find(cameraName)->Get<Camera>());
  return screen;
}

void Gallery::OnClick(Node& screen, std::string_view buttonName, std::function<void()> action) {
  screen.FindDescendant(buttonName)->Get<Button>()->onClick.Subscribe(this, std::move(action));
}

void Gallery::ShowControls() {
  home->SetActive(false);
  Node& screen = Open("controls", "UiCamera");
  for (const auto& icon : Resources::LoadAll<Sprite>("ui/icons")) {
    screen.FindDescendant("Icons")->CreateChild(icon->Name()).Add<Image>().SetSprite(icon);
  }
  // The capture refers to the node itself, so it outlasts this function. Destroy is used rather
  // than DestroyNow because the click is still being handled by a button of that screen.
  OnClick(screen, "BackButton", [this, &screen] {
    screen.Destroy();
    home->SetActive(true);
  });
}

void Gallery::ShowReward() {
  // Taken before the popup is opened, or the popup would be in its own background.
  const auto behind = BlurredScreen();
  Node& screen = Open("reward", "OverlayCamera");
  screen.GetInChildren<RawImage>()->SetTexture(behind);
  for (const char* button : {"CollectButton", "CloseButton"}) {
    OnClick(screen, button, [&screen] { screen.Destroy(); });
  }
}

std::shared_ptr<RenderTexture> Gallery::BlurredScreen() const {
  Camera& camera = *stage->Find("UiCamera")->Get<Camera>();
  const auto sharp = std::make_shared<RenderTexture>(Display::Width(), Display::Height());
  camera.TargetTexture = sharp;
  Graphics::SetDrawing(true);
  camera.Render();
  // Hands the camera back to the screen; otherwise it would go on drawing into the texture.
  camera.TargetTexture = nullptr;

  const auto blur =
      Material::FromJson(Json::Parse(R"({"shader": "blur", "keywords": ["GAUSS_ON"], "_Blur": 2.5})"));
  // Half the width and height, so 1080 by 1920 becomes 540 by 960, a quarter of the pixels to
  // fill.
  auto blurred = std::make_shared<RenderTexture>(Display::Width() / 2, Display::Height() / 2);
  Graphics::Blit(*sharp, *blurred, blur.get());
  return blurred;
}

}  // namespace tarvo
