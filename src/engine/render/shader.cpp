/*
 * Reads a shader's source for its properties, global uniforms and render settings, and builds a
 * program for each set of defines on demand. The constructor scans line by line: uniform
 * declarations go to ReadDeclaration, and lines with the settings mark are parsed as JSON into the
 * render state. Global colours live in one table outside the shaders.
 */
#include "engine/render/shader.h"

#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/render/gl/program.h"

namespace tarvo {
namespace {

constexpr std::string_view SETTINGS_MARK = "//!";
constexpr std::string_view UNIFORM = "uniform ";
constexpr std::string_view GLOBAL_MARK = "// global ";
constexpr std::string_view DEFAULT_MARK = "// = ";

// The transparent comparison allows lookup by string_view without building a string.
std::map<std::string, Color, std::less<>> globalColors;

/// Settings are written in lower case.
template <class Enum>
Enum ReadMode(const Json& json) {
  for (const EnumEntry& entry : EnumEntries<Enum>()) {
    if (EqualsIgnoreCase(entry.name, json.AsString())) return static_cast<Enum>(entry.value);
  }
  throw JsonError(fmt::format("there is no mode \"{}\"", json.AsString()));
}

Shader::Type ReadType(std::string_view name) {
  if (name == "float") return Shader::Type::Float;
  if (name == "vec2") return Shader::Type::Vec2;
  if (name == "vec4") return Shader::Type::Vec4;
  if (name == "sampler2D") return Shader::Type::Texture;
  throw AssetError(fmt::format("a property cannot be a {}", name));
}

}  // namespace

void RenderState::Read(const Json& settings) {
  // Blend comes first because it also sets depth writing and the queue, which the explicit keys
  // below may then override. With "blend": "additive" and "depthWrite": true, the queue is the
  // blended one but depth is still written.
  if (const Json* blend = settings.Find("blend")) {
    Blend = ReadMode<BlendMode>(*blend);
    DepthWrite = Blend == BlendMode::Opaque;
    Queue = DepthWrite ? SOLID_QUEUE : BLENDED_QUEUE;
  }
  if (const Json* cull = settings.Find("cull")) Cull = ReadMode<CullMode>(*cull);
  if (const Json* test = settings.Find("depthTest")) DepthTest = test->AsBool();
  if (const Json* write = settings.Find("depthWrite")) DepthWrite = write->AsBool();
  if (const Json* queue = settings.Find("queue")) Queue = queue->AsInt();
}

bool RenderState::IsSetting(std::string_view key) {
  // Must name the same keys that Read looks up.
  return key == "blend" || key == "cull" || key == "depthTest" || key == "depthWrite" || key == "queue";
}

std::shared_ptr<Shader> Shader::Decode(const AssetData& data) {
  return std::make_shared<Shader>(data.Bytes);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  // A bare "unlit" becomes "shaders/unlit", while a name with a slash or colon is taken as it
  // stands.
  const bool isPath = name.find_first_of("/:") != std::string_view::npos;
  return Resources::Require<Shader>(fmt::format("{}{}", isPath ? "" : "shaders/", name));
}

void Shader::SetGlobalColor(std::string_view name, Color color) {
  globalColors.insert_or_assign(std::string(name), color);
}

std::optional<Color> Shader::GlobalColor(std::string_view name) {
  const auto found = globalColors.find(name);
  return found == globalColors.end() ? std::nullopt : std::optional(found->second);
}

void Shader::ResetGlobals() {
  globalColors.clear();
  GlobalMaximumLod = std::numeric_limits<int>::max();
}

Vec4 Shader::ReadNumbers(const Json& value) {
  // A string is read as a colour, a number fills x alone, and two numbers such as [2, 3] become
  // (2, 3, 0, 0). Anything else is read as a full Vec4.
  if (value.IsString()) return FromJson<Color>(value).ToVec4();
  if (value.IsNumber()) return {value.AsFloat(), 0, 0, 0};
  if (value.Size() == 2) return {FromJson<Vec2>(value), 0, 0};
  return FromJson<Vec4>(value);
}

Shader::Shader(std::string glsl) : source(std::move(glsl)) {
  for (const std::string& line : Split(source, '\n')) {
    // Only declarations that start at the very beginning of a line are seen.
    if (line.starts_with(UNIFORM)) ReadDeclaration(line);
    if (!line.starts_with(SETTINGS_MARK)) continue;
    const Json settings = Json::Parse(line.substr(SETTINGS_MARK.size()));
    state.Read(settings);
    // Once one settings line turns this on, a later one cannot turn it off, unlike the render
    // state, where the last value wins.
    hasOutline |= settings["outline"] == true;
    wantsSourceMipmaps |= settings["sourceMipmaps"] == true;
  }
}

// Defined here, where Program is a complete type, as destroying the variants requires.
Shader::~Shader() = default;

void Shader::ReadDeclaration(std::string_view line) {
  // Without a comment, find gives npos, the minimum turns that into the line's length, and the
  // comment is empty. Such a uniform is skipped and does not become a property.
  const std::string_view comment = line.substr(std::min(line.find("//"), line.size()));
  const bool isGlobal = comment.starts_with(GLOBAL_MARK);
  if (!isGlobal && !comment.starts_with(DEFAULT_MARK)) return;

  // For "uniform vec4 _Color; // = #FFC247: tint" the words are uniform, vec4 and _Color, and the
  // value below is "#FFC247". If the semicolon is missing, the comment's words are counted too and
  // the declaration is refused.
  const std::vector<std::string> words = Split(line.substr(0, line.find(';')), ' ');
  if (words.size() != 3) throw AssetError(fmt::format("expected \"uniform TYPE NAME;\" in: {}", line));
  // The initial default is what a texture keeps: scale 1, 1 and offset 0, 0.
  Property property{.Name = words[2], .Type = ReadType(words[1]), .Default = {1, 1, 0, 0}};
  if (property.Type != Type::Texture) {
    // The value ends at a colon, where its explanation begins.
    const std::string_view rest = comment.substr(isGlobal ? GLOBAL_MARK.size() : DEFAULT_MARK.size());
    const std::string_view value = Trim(rest.substr(0, rest.find(':')));
    // A colour such as #FFC247 is not valid JSON by itself, so it is wrapped as a string instead
    // of being parsed.
    property.Default = ReadNumbers(value.starts_with('#') ? Json(value) : Json::Parse(value));
  }
  (isGlobal ? globals : properties).push_back(std::move(property));
}

const Program& Shader::Variant(const std::string& defines) const {
  // A first request inserts an empty entry, which is filled below. A program that is no longer
  // current is replaced in the same entry, so a reference from an earlier call must not be kept.
  auto& program = variants[defines];
  if (!program || !program->IsCurrent()) program = std::make_unique<Program>(*this, source, defines);
  return *program;
}

void FieldTraits<std::shared_ptr<Shader>>::Read(std::shared_ptr<Shader>& shader, const Json& json,
                                                ReadContext&) {
  shader = json.IsNull() ? nullptr : ReportingAsJsonError([&json] { return Shader::Find(json.AsString()); });
}

}  // namespace tarvo
