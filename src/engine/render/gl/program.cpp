/*
 * Builds one variant of a shader from its source and a set of defines, then feeds it uniforms for
 * each draw. Construction compiles both stages, links them and looks up the uniform locations; a
 * failure is logged and ends it before the lookup. When drawing, Use has to come before
 * SetMaterial, because uniforms go to the program in use. Locations are kept in the order of the
 * shader's properties, and the material's values are read by the same index.
 */
#include "engine/render/gl/program.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "base/log.h"
#include "engine/render/material.h"

namespace tarvo {
namespace {

constexpr GLsizei MAX_MESSAGE = 2048;

// Both stages share one source and are told apart by the first define. The version has to be the
// first line, and the defines must end in a line break because the line directive follows them
// directly. That directive makes the compiler's messages count from the start of the source.
std::string StageSource(std::string_view stage, const std::string& defines, const std::string& source) {
  return fmt::format("#version 300 es\nprecision highp float;\n#define {}\n{}#line 1\n{}", stage, defines,
                     source);
}

}  // namespace

Program::Program(const Shader& shader, const std::string& source, const std::string& defines) {
  object.Create();
  if (!Compile(shader, GL_VERTEX_SHADER, StageSource("VERTEX", defines, source))) return;
  if (!Compile(shader, GL_FRAGMENT_SHADER, StageSource("FRAGMENT", defines, source))) return;
  glLinkProgram(object.Name());
  GLint status = GL_FALSE;
  glGetProgramiv(object.Name(), GL_LINK_STATUS, &status);
  isLinked = status == GL_TRUE;
  if (isLinked) {
    FindUniforms(shader);
  } else {
    // Zeroed, so it reads as empty text if OpenGL writes nothing.
    char message[MAX_MESSAGE] = {};
    glGetProgramInfoLog(object.Name(), MAX_MESSAGE, nullptr, message);
    Log::Error("Shader {} does not link: {}", shader.Name(), message);
  }
}

bool Program::Compile(const Shader& shader, unsigned stage, const std::string& text) {
  const GLuint part = glCreateShader(stage);
  const char* characters = text.c_str();
  glShaderSource(part, 1, &characters, nullptr);
  glCompileShader(part);
  GLint status = GL_FALSE;
  glGetShaderiv(part, GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) {
    glAttachShader(object.Name(), part);
  } else {
    char message[MAX_MESSAGE] = {};
    glGetShaderInfoLog(part, MAX_MESSAGE, nullptr, message);
    Log::Error("Shader {} does not compile: {}", shader.Name(), message);
  }
  // An attached shader is only marked here and lives on as long as the program needs it; one that
  // failed to compile goes at once.
  glDeleteShader(part);
  return status == GL_TRUE;
}

void Program::FindUniforms(const Shader& shader) {
  const auto find = [this](const std::string& name) {
    return glGetUniformLocation(object.Name(), name.c_str());
  };
  // A uniform that this variant does not use gets location -1, which the glUniform calls silently
  // ignore, so Use can set them all.
  model = find("u_Model");
  alpha = find("u_Alpha");
  view = find("u_View");
  viewProjection = find("u_ViewProjection");
  eye = find("u_Eye");
  toLight = find("u_ToLight");
  lightColor = find("u_LightColor");
  screenSize = find("u_ScreenSize");
  time = find("u_Time");
  for (const auto& property : shader.Properties()) {
    // Added for every property, found or not, to keep the indices in step. For a texture such as
    // "_MainTex" the second name is "_MainTex_ST".
    properties.push_back({find(property.Name), find(property.Name + "_ST")});
  }
  for (const auto& global : shader.Globals())
    globals.push_back(find(global.Name));
}

void Program::Use(const SceneUniforms& scene, const Mat4& toWorld, float opacity) const {
  glUseProgram(object.Name());
  glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(toWorld));
  glUniform1f(alpha, opacity);
  glUniformMatrix4fv(view, 1, GL_FALSE, glm::value_ptr(scene.View));
  glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(scene.ViewProjection));
  glUniform4fv(eye, 1, glm::value_ptr(scene.Eye));
  glUniform3fv(toLight, 1, glm::value_ptr(scene.ToLight));
  glUniform3fv(lightColor, 1, glm::value_ptr(scene.LightColor));
  glUniform2fv(screenSize, 1, glm::value_ptr(scene.ScreenSize));
  glUniform1f(time, scene.Time);
}

void Program::SetMaterial(const Material& material, const Texture* mainTexture) const {
  const Shader& shader = *material.GetShader();
  GLint unit = 0;
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const Shader::Property& property = shader.Properties()[i];
    const Material::Value& value = material.Values()[i];
    const GLint location = properties[i].Value;
    // A texture that this variant does not use takes no unit: if the first of two is unused, the
    // second gets unit 0.
    if (location < 0) continue;
    const float* numbers = glm::value_ptr(value.Numbers);
    switch (property.Type) {
      case Shader::Type::Float:
        glUniform1fv(location, 1, numbers);
        break;
      case Shader::Type::Vec2:
        glUniform2fv(location, 1, numbers);
        break;
      case Shader::Type::Vec4:
        glUniform4fv(location, 1, numbers);
        break;
      case Shader::Type::Texture: {
        // Only the picture is replaced; scale and offset still come from the material's own value.
        const bool isReplaced = mainTexture && property.Name == Material::MAIN_TEXTURE;
        const Texture* texture = isReplaced ? mainTexture : value.Texture.get();
        // The unit is made active before binding, since a texture is bound to the active unit.
        // With no texture at all, white is bound.
        glActiveTexture(GL_TEXTURE0 + unit);
        (texture ? *texture : *Texture::White()).Bind();
        glUniform1i(location, unit++);
        glUniform4fv(properties[i].ScaleAndOffset, 1, numbers);
        break;
      }
    }
  }
  for (std::size_t i = 0; i < globals.size(); ++i) {
    const Shader::Property& global = shader.Globals()[i];
    // Looked up at every call, so a changed global shows in the next draw; one without a value
    // falls back to the shader's default.
    const auto color = Shader::GlobalColor(global.Name);
    const Vec4 value = color ? color->ToVec4() : global.Default;
    glUniform4fv(globals[i], 1, glm::value_ptr(value));
  }
}

}  // namespace tarvo
