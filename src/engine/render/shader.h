#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Program;

enum class BlendMode { Opaque, Alpha, Additive, Multiply };
enum class CullMode { Back, Front, Off };

/// How triangles meet the picture. A shader gives the defaults, and a material may change them.
struct RenderState {
  static constexpr int SOLID_QUEUE = 2000;
  static constexpr int LAST_SOLID_QUEUE = 2500;
  static constexpr int BLENDED_QUEUE = 3000;

  BlendMode Blend = BlendMode::Opaque;
  CullMode Cull = CullMode::Back;
  bool DepthTest = true;
  bool DepthWrite = true;
  int Queue = SOLID_QUEUE;

  /// Takes "blend", "cull", "depthTest", "depthWrite" and "queue" from an object. "blend" also sets the depth
  /// writing and queue that usually go with it.
  void Read(const Json& settings);
  static bool IsSetting(std::string_view key);
};

/// One GLSL file with both stages, told apart by `VERTEX` and `FRAGMENT`. What it declares is known without a
/// graphics context:
///
///     //! {"blend": "alpha", "cull": "off"}     the default `RenderState`, and the flags below
///     uniform vec4 _Color;  // = #FFFFFF        a material property (float, vec2, vec4) with its default
///     uniform sampler2D _MainTex;  // = white   a texture property; `_MainTex_ST` gets its scale and offset
///     uniform vec4 _CharAmbient;  // global #FFFFFF     one value for all materials: `SetGlobalColor`
///
/// A material's keywords are defined as macros, and `TEXTURED` when there is a `_MainTex`. Fragments leave
/// premultiplied by their alpha.
class Shader : public Asset {
 public:
  static constexpr std::string_view KIND = "text";

  enum class Type { Float, Vec2, Vec4, Texture };

  struct Property {
    std::string Name;
    Shader::Type Type = Type::Float;
    Vec4 Default{0};  ///< For a texture: scale and offset.
  };

  static std::shared_ptr<Shader> Decode(const AssetData& data);
  /// "toon" is the resource "shaders/toon"; a name with a folder or package is taken as it is. Throws
  /// `AssetError`.
  static std::shared_ptr<Shader> Find(std::string_view name);

  static void SetGlobalColor(std::string_view name, Color color);
  static std::optional<Color> GlobalColor(std::string_view name);
  /// Called when the engine ends.
  static void ResetGlobals();
  /// How elaborate a variant the device's quality tier allows. The game compares it to choose keywords.
  static inline int GlobalMaximumLod = std::numeric_limits<int>::max();

  /// A number, a list of two or four, or a colour.
  static Vec4 ReadNumbers(const Json& value);

  /// Throws for declarations that cannot be read. Mistakes in the GLSL show in the log at the first draw.
  explicit Shader(std::string glsl);
  ~Shader() override;

  const std::vector<Property>& Properties() const { return properties; }
  const std::vector<Property>& Globals() const { return globals; }
  const RenderState& DefaultState() const { return state; }
  /// "outline": while `_OutlineWidth` is positive, back faces are drawn in a second pass with `OUTLINE`
  /// defined.
  bool HasOutline() const { return hasOutline; }
  /// "sourceMipmaps": in a full-screen pass it samples smaller levels of its source.
  bool WantsSourceMipmaps() const { return wantsSourceMipmaps; }

  /// For the renderer: the variant with these `#define` lines, compiled on first use.
  const Program& Variant(const std::string& defines) const;

 private:
  void ReadDeclaration(std::string_view line);

  std::string source;
  std::vector<Property> properties;
  std::vector<Property> globals;
  RenderState state;
  bool hasOutline = false;
  bool wantsSourceMipmaps = false;
  mutable std::map<std::string, std::unique_ptr<Program>> variants;
};

/// A field takes what `Shader::Find` does.
template <>
struct FieldTraits<std::shared_ptr<Shader>> {
  static void Read(std::shared_ptr<Shader>& shader, const Json& json, ReadContext& context);
};

}  // namespace tarvo
