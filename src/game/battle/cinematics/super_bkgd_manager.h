#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;
class SuperBackgroundData;
class Texture;

/// The vortex that takes the arena's place during a super: it drives the material of the renderer on or below
/// its node. The director owns the one instance.
class SuperBkgdManager : public Component {
 public:
  static constexpr std::string_view NOISE_TEXTURE = "_NoiseTexture";
  static constexpr std::string_view RAMP_TEXTURE = "_RampTexture";
  static constexpr std::string_view BRIGHT_COLOR = "_BkgdColorBright";
  static constexpr std::string_view DARK_COLOR = "_BkgdColorDark";
  static constexpr std::string_view U_TILE = "_U_Tile";
  static constexpr std::string_view V_TILE = "_V_Tile";
  static constexpr std::string_view VORTEX_SPEED = "_VortexSpeed";
  static constexpr std::string_view SPIN_SPEED = "_SpinSpeed";
  static constexpr std::string_view DARKEN_CENTER = "_DarkenCenter";
  static constexpr std::string_view CENTER_CONTRAST = "_CenterContrast";
  static constexpr std::string_view CENTER_X = "_CenterX";
  static constexpr std::string_view CENTER_Y = "_CenterY";

  void Describe(Fields& fields) override;

  /// Takes on that look, centred on the screen.
  void Enable(const SuperBackgroundData& data);
  /// In fractions of the screen, from its lower left corner.
  void UpdateCenter(float x, float y);
  void UpdateTexture(std::string_view property, std::shared_ptr<Texture> texture);
  void UpdateColor(std::string_view property, Color color);
  void UpdateFloat(std::string_view property, float value);
  /// Null without a renderer.
  const std::shared_ptr<Material>& GetMaterial() const { return material; }

  /// With the centre as the material has it: from -1 to 1.
  Event<float, float> OnCenterUpdated;

 private:
  void OnCreate() override;

  std::shared_ptr<Texture> defaultNoiseTexture;
  std::shared_ptr<Texture> defaultRampTexture;
  std::shared_ptr<Material> material;
};

}  // namespace tarvo
