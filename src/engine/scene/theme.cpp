/*
 * Fills a map of styles and a map of colours from the theme folder's files when the service that
 * holds them is constructed, and answers lookups from those maps. A malformed colour or a repeated
 * style throws `TemplateError` out of that constructor.
 */
#include "engine/scene/theme.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/template.h"

namespace tarvo {
namespace {

struct LoadedTheme {
  std::map<std::string, Json, std::less<>> Styles;
  std::map<std::string, Color, std::less<>> Colors;

  LoadedTheme() {
    for (const auto& file : Resources::LoadAll<Template>(Theme::FOLDER)) {
      for (const auto& [name, value] : file->Description().AsObject()) {
        if (name == "colors") {
          AddColors(value, file->Source());
        } else if (name != "comment" && !Styles.emplace(name, value).second) {
          throw TemplateError(fmt::format("{}: the style '{}' exists already", file->Source(), name));
        }
      }
    }
  }

  void AddColors(const Json& colors, std::string_view source) {
    for (const auto& [name, value] : colors.AsObject()) {
      const auto color = value.IsString() ? Color::Parse(value.AsString()) : std::nullopt;
      if (!color)
        throw TemplateError(fmt::format("{}: the colour '{}' is not \"#RRGGBB[AA]\"", source, name));
      // A colour that is named again takes the later value, whereas a repeated style throws.
      Colors[name] = *color;
    }
  }
};

}  // namespace

const Json* Theme::FindStyle(std::string_view name) {
  const auto& styles = Engine::Service<LoadedTheme>().Styles;
  // The returned pointer leads into the service's own map, so it must not outlive that service.
  const auto found = styles.find(name);
  return found == styles.end() ? nullptr : &found->second;
}

std::optional<Color> Theme::FindColor(std::string_view name) {
  if (!Engine::Exists()) return std::nullopt;
  // For "ink/0.5" the slash is at 3, so "ink" is looked up and "0.5" is read as the alpha. Without
  // a slash, `npos` keeps the whole name. An alpha that does not parse makes the lookup fail.
  const std::size_t slash = name.find('/');
  const auto& colors = Engine::Service<LoadedTheme>().Colors;
  const auto found = colors.find(name.substr(0, slash));
  if (found == colors.end()) return std::nullopt;
  if (slash == std::string_view::npos) return found->second;
  const auto alpha = ParseFloat(name.substr(slash + 1));
  return alpha ? std::optional(found->second.WithAlpha(*alpha)) : std::nullopt;
}

Color Theme::GetColor(std::string_view name) {
  if (const auto color = FindColor(name)) return *color;
  throw std::invalid_argument(fmt::format("the theme has no colour '{}'", name));
}

}  // namespace tarvo
