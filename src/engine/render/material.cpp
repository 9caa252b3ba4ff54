/*
 * Stores a material's values in a list that runs parallel to the shader's properties: `values[i]`
 * belongs to `Properties()[i]`, and `Find` depends on that. A texture property also uses its four
 * numbers, x and y for the scale, z and w for the offset. In code an unknown property reads as
 * zero or null and setting it does nothing, whereas in JSON it throws.
 */
#include "engine/render/material.h"

#include "engine/assets/resources.h"

namespace tarvo {
namespace {

constexpr std::string_view SCALE_AND_OFFSET_SUFFIX = "_ST";

}  // namespace

std::shared_ptr<Material> Material::Decode(const AssetData& data) {
  return FromJson(Json::Parse(data.Bytes));
}

std::shared_ptr<Material> Material::FromJson(const Json& description) {
  auto material = Create(description.At("shader").AsString());
  material->Apply(description);
  return material;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  return std::make_shared<Material>(Shader::Find(shaderName));
}

// All callers that name the same shader share one material, so a change to it shows everywhere.
// The weak pointer lets it go once nobody holds it, and the next call makes a new one.
std::shared_ptr<Material> Material::Default(std::string_view shaderName) {
  static std::map<const Shader*, std::weak_ptr<Material>> defaults;
  const auto shader = Shader::Find(shaderName);
  auto material = defaults[shader.get()].lock();
  if (!material) defaults[shader.get()] = material = std::make_shared<Material>(shader);
  return material;
}

// Members are initialised in the order of their declaration, so `State` must be declared before
// `shader`, which moves the pointer away.
Material::Material(std::shared_ptr<Shader> materialShader)
    : State(materialShader->DefaultState()), shader(std::move(materialShader)) {
  for (const auto& property : shader->Properties())
    values.push_back({property.Default});
}

// Adds to what is there: keywords are switched on but none off, and properties that are not
// mentioned keep their values. The key `shader` is skipped because the shader is fixed at
// construction.
void Material::Apply(const Json& description) {
  State.Read(description);
  for (const auto& [key, value] : description.AsObject()) {
    if (key == "keywords") {
      for (const Json& keyword : value.AsArray())
        EnableKeyword(keyword.AsString());
    } else if (key != "shader" && !RenderState::IsSetting(key)) {
      ReadProperty(key, value);
    }
  }
}

void Material::ReadProperty(std::string_view key, const Json& value) {
  // `_MainTex_ST` finds the property `_MainTex` and sets its numbers, so [2, 2, 0.5, 0] means a
  // scale of 2 and an offset of 0.5 in x. Plain `_MainTex` names the texture itself.
  const bool isTiling = key.ends_with(SCALE_AND_OFFSET_SUFFIX);
  Value* target = Find(isTiling ? key.substr(0, key.size() - SCALE_AND_OFFSET_SUFFIX.size()) : key);
  if (!target) throw JsonError(fmt::format("shader {} has no property \"{}\"", shader->Name(), key));
  if (!isTiling && shader->Properties()[target - values.data()].Type == Shader::Type::Texture) {
    target->Texture = Resources::Require<Texture>(value.AsString());
  } else {
    target->Numbers = Shader::ReadNumbers(value);
  }
}

// Matches by name, as the two shaders may order their properties differently. Values that `other`
// lacks stay, and render state and keywords are not copied.
void Material::CopyPropertiesFrom(const Material& other) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (const Value* value = other.Find(shader->Properties()[i].Name)) values[i] = *value;
  }
}

const Material::Value* Material::Find(std::string_view property) const {
  const auto& properties = shader->Properties();
  const auto found = std::ranges::find(properties, property, &Shader::Property::Name);
  return found == properties.end() ? nullptr : &values[found - properties.begin()];
}

Material::Value* Material::Find(std::string_view property) {
  return const_cast<Value*>(std::as_const(*this).Find(property));
}

Color Material::GetColor(std::string_view property) const {
  const Vec4 value = GetVector(property);
  return {value.r, value.g, value.b, value.a};
}

Vec4 Material::GetVector(std::string_view property) const {
  const Value* value = Find(property);
  return value ? value->Numbers : Vec4(0);
}

void Material::SetVector(std::string_view property, Vec4 value) {
  if (Value* target = Find(property)) target->Numbers = value;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const Value* value = Find(property);
  return value ? value->Texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (Value* target = Find(property)) target->Texture = std::move(texture);
}

Vec2 Material::GetTextureScale(std::string_view property) const {
  return Vec2(GetVector(property));
}

// Scale and offset share one vector, so the other half is read and written back. From (1, 1, 0.5,
// 0), a scale of (2, 3) gives (2, 3, 0.5, 0).
void Material::SetTextureScale(std::string_view property, Vec2 scale) {
  SetVector(property, {scale, GetTextureOffset(property)});
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  const Vec4 value = GetVector(property);
  return {value.z, value.w};
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  SetVector(property, {GetTextureScale(property), offset});
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
  if (enabled) {
    keywords.emplace(keyword);
  } else {
    keywords.erase(std::string(keyword));
  }
  // Rebuilt from all keywords, with one `#define` line for each, so that a removed one leaves no
  // trace.
  defines.clear();
  for (const std::string& name : keywords)
    defines += fmt::format("#define {}\n", name);
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& material, const Json& json,
                                                  ReadContext&) {
  // An object describes a material of its own, created anew on each read; a string names a
  // resource.
  material = json.IsNull() ? nullptr : ReportingAsJsonError([&json] {
    return json.IsObject() ? Material::FromJson(json) : Resources::Require<Material>(json.AsString());
  });
}

}  // namespace tarvo
