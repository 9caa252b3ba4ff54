#pragma once

#include <string>
#include <vector>

#include "engine/render/gl/gl_object.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Material;
class Shader;
class Texture;

/// The values that all draws of one camera share; `_common.glsl` declares them.
struct SceneUniforms {
  Mat4 View{1};
  Mat4 ViewProjection{1};
  Vec4 Eye{0, 0, -1, 0};  ///< The camera's position, or with w = 0 the direction towards it.
  Vec3 ToLight{0, 1, 0};
  Vec3 LightColor{1};
  Vec2 ScreenSize{1};
  float Time = 0;
};

/// One compiled variant of a `Shader`, which owns it.
class Program {
 public:
  /// A source that does not compile is logged, and its program draws nothing.
  Program(const Shader& shader, const std::string& source, const std::string& defines);

  /// False once the context that compiled it is gone.
  bool IsCurrent() const { return static_cast<bool>(object); }
  bool IsUsable() const { return isLinked; }

  void Use(const SceneUniforms& scene, const Mat4& toWorld, float opacity) const;
  /// `mainTexture`, when given, stands in for the material's.
  void SetMaterial(const Material& material, const Texture* mainTexture) const;

 private:
  struct PropertyLocation {
    int Value;
    int ScaleAndOffset;
  };

  bool Compile(const Shader& shader, unsigned stage, const std::string& text);
  void FindUniforms(const Shader& shader);

  GlObject object{GlObject::Kind::Program};
  bool isLinked = false;
  int model = -1;
  int alpha = -1;
  int view = -1;
  int viewProjection = -1;
  int eye = -1;
  int toLight = -1;
  int lightColor = -1;
  int screenSize = -1;
  int time = -1;
  std::vector<PropertyLocation> properties;
  std::vector<int> globals;
};

}  // namespace tarvo
