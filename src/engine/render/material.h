#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace tarvo {

/// A shader with values for its properties. Setting a property that the shader lacks does nothing, and
/// reading one gives zero. In a file, a template or a model's extras it is written as:
///
///     {"shader": "unlit", "blend": "additive", "keywords": ["SPAWN_ON"], "_Color": "#FFC247",
///      "_MainTex": "effects/spark", "_MainTex_ST": [2, 2, 0, 0]}
class Material : public Asset {
 public:
  static constexpr std::string_view KIND = "material";
  static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

  /// One for each property of the shader, in its order.
  struct Value {
    Vec4 Numbers{0};  ///< For a texture: scale and offset.
    std::shared_ptr<tarvo::Texture> Texture = nullptr;
  };

  static std::shared_ptr<Material> Decode(const AssetData& data);
  /// Throws for an unknown shader, property or texture.
  static std::shared_ptr<Material> FromJson(const Json& description);
  /// A new material of the shader of that name.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  /// The one shared material with a shader's defaults, such as "ui" or "text". Keep it; do not change it.
  static std::shared_ptr<Material> Default(std::string_view shaderName);

  explicit Material(std::shared_ptr<Shader> materialShader);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  /// Takes the settings, keywords and properties of a description; the shader stays. Throws like `FromJson`.
  void Apply(const Json& description);
  /// Takes the values of the properties that both have.
  void CopyPropertiesFrom(const Material& other);

  const std::shared_ptr<Shader>& GetShader() const { return shader; }
  bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }

  float GetFloat(std::string_view property) const { return GetVector(property).x; }
  void SetFloat(std::string_view property, float value) { SetVector(property, {value, 0, 0, 0}); }
  void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value) { SetVector(property, value.ToVec4()); }
  Vec4 GetVector(std::string_view property) const;
  void SetVector(std::string_view property, Vec4 value);

  /// No texture draws as white.
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  Vec2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vec2 scale);
  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);

  bool IsKeywordEnabled(std::string_view keyword) const { return keywords.contains(keyword); }
  void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
  void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
  void SetKeyword(std::string_view keyword, bool enabled);

  /// In the mesh's own units; 0 when no outline is drawn.
  float OutlineWidth() const { return shader->HasOutline() ? GetFloat("_OutlineWidth") : 0; }

  const std::vector<Value>& Values() const { return values; }
  /// The keywords as `#define` lines.
  const std::string& Defines() const { return defines; }

  RenderState State;

 private:
  const Value* Find(std::string_view property) const;
  Value* Find(std::string_view property);
  void ReadProperty(std::string_view key, const Json& value);

  std::shared_ptr<Shader> shader;
  std::vector<Value> values;
  std::set<std::string, std::less<>> keywords;
  std::string defines;
};

/// A field takes a material's name, or its description in place.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static void Read(std::shared_ptr<Material>& material, const Json& json, ReadContext& context);
};

}  // namespace tarvo
