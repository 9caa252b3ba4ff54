#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/event.h"

namespace tarvo {

class LocalizationSource;

/// Fills the named parameters of translations, which are written "{NAME}".
class ParameterProvider {
 public:
  /// Nothing for a parameter that this provider does not know.
  virtual std::optional<std::string> GetParameterValue(const std::string& parameter) = 0;

 protected:
  ~ParameterProvider() = default;
};

/// The texts in the player's language. Main thread only.
class Localization {
 public:
  /// Serves where the current language lacks a term.
  static constexpr std::string_view DEFAULT_LANGUAGE = "English";

  /// Replaces the source of the same name, if there is one. The source added last is asked first.
  static void AddSource(std::shared_ptr<const LocalizationSource> source);
  static void RemoveSource(std::string_view name);

  /// The names of the languages in all sources.
  static std::vector<std::string> Languages();
  static const std::string& CurrentLanguage();
  /// The code of the current language, "es"; empty when no source has it.
  static std::string CurrentLanguageCode();
  /// By name or code. The choice is kept in the stored settings. False when no source has that language.
  static bool SetLanguage(std::string_view language);
  /// Raised when the language or a source has changed.
  static Event<>& OnChanged();

  /// The translation as it stands in its source, or nothing.
  static std::optional<std::string> Find(std::string_view term);
  /// The translation with its parameters filled; the term itself when it has none or an empty one.
  static std::string Translate(std::string_view term, ParameterProvider* provider = nullptr);
  /// Asks `provider` and then those in scope, the latest first. What nobody answers stays as written, and
  /// values are not searched for further parameters.
  static std::string ApplyParameters(std::string_view text, ParameterProvider* provider = nullptr);

  /// Orders two texts as the current language sorts them, accents and letters such as "ñ" included: below 0
  /// when `a` comes first, 0 when they sort alike, above 0 after.
  static int Compare(std::string_view a, std::string_view b);
};

/// While it lives, its provider is asked for the parameters of every translation.
class ParameterScope {
 public:
  explicit ParameterScope(ParameterProvider& provider);
  ParameterScope(const ParameterScope&) = delete;
  ParameterScope& operator=(const ParameterScope&) = delete;
  ~ParameterScope();

 private:
  ParameterProvider& provider;
};

}  // namespace tarvo
