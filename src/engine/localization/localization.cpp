/*
 * Looks up terms in a list of sources and fills the parameters of what it finds. A lookup goes
 * from the newest source to the oldest, first in the current language and then in the default one;
 * `ApplyParameters` asks the providers in the same order. All of this shares one state, held as an
 * engine service. The change event is raised after the state has changed, so its handlers read the
 * new texts.
 */
#include "engine/localization/localization.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/localization/localization_source.h"
#include "engine/os/stored_settings.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr std::string_view LANGUAGE_SETTING = "Localization.Language";

struct LocalizationState {
  std::vector<std::shared_ptr<const LocalizationSource>> Sources;  // The latest first, as are the providers.
  std::vector<ParameterProvider*> Providers;
  // Not checked against the sources, as none are there yet; until one has this language, lookups
  // end at the default one.
  std::string Language = StoredSettings::GetString(LANGUAGE_SETTING, Localization::DEFAULT_LANGUAGE);
  Event<> onChanged;
};

LocalizationState& State() {
  return Engine::Service<LocalizationState>();
}

bool DropSource(std::string_view name) {
  return std::erase_if(State().Sources, [name](const auto& source) { return source->Name() == name; }) > 0;
}

const LocalizationSource::Language* FindLanguage(const LocalizationSource& source,
                                                 std::string_view nameOrCode) {
  const auto found = std::ranges::find_if(source.Languages, [nameOrCode](const auto& language) {
    return EqualsIgnoreCase(language.Name, nameOrCode) || EqualsIgnoreCase(language.Code, nameOrCode);
  });
  return found == source.Languages.end() ? nullptr : &*found;
}

// A source that has the language but lacks the term does not end the search, so a newer source may
// override just a few terms.
std::optional<std::string> FindIn(std::string_view languageName, std::string_view term) {
  for (const auto& source : State().Sources) {
    const auto* language = FindLanguage(*source, languageName);
    if (!language) continue;
    if (const auto found = language->Terms.find(term); found != language->Terms.end()) return found->second;
  }
  return std::nullopt;
}

std::optional<std::string> ValueOf(const std::string& parameter, ParameterProvider* first) {
  // A copy, because `first` must not stay in the shared list, and because a provider may open or
  // close a `ParameterScope` while it answers, which would change the list under the loop.
  std::vector<ParameterProvider*> providers = State().Providers;
  if (first) providers.insert(providers.begin(), first);
  for (ParameterProvider* provider : providers) {
    if (auto value = provider->GetParameterValue(parameter)) return value;
  }
  return std::nullopt;
}

}  // namespace

void Localization::AddSource(std::shared_ptr<const LocalizationSource> source) {
  if (!source) return;
  DropSource(source->Name());
  State().Sources.insert(State().Sources.begin(), std::move(source));
  State().onChanged();
}

void Localization::RemoveSource(std::string_view name) {
  // The copy matters: `name` may be a view into the very source that is dropped.
  if (DropSource(std::string(name))) State().onChanged();
}

std::vector<std::string> Localization::Languages() {
  std::vector<std::string> names;
  for (const auto& source : State().Sources) {
    for (const auto& language : source->Languages) {
      if (std::ranges::count(names, language.Name) == 0) names.push_back(language.Name);
    }
  }
  return names;
}

const std::string& Localization::CurrentLanguage() {
  return State().Language;
}

std::string Localization::CurrentLanguageCode() {
  for (const auto& source : State().Sources) {
    if (const auto* found = FindLanguage(*source, CurrentLanguage())) return found->Code;
  }
  return "";
}

// Keeps the name as the source spells it, even when asked by code. Asking for "es" while "Spanish"
// is current answers true but raises no event.
bool Localization::SetLanguage(std::string_view language) {
  for (const auto& source : State().Sources) {
    const auto* found = FindLanguage(*source, language);
    if (!found) continue;
    StoredSettings::SetString(LANGUAGE_SETTING, found->Name);
    if (std::exchange(State().Language, found->Name) != found->Name) State().onChanged();
    return true;
  }
  return false;
}

Event<>& Localization::OnChanged() {
  return State().onChanged;
}

std::optional<std::string> Localization::Find(std::string_view term) {
  auto translation = FindIn(CurrentLanguage(), term);
  return translation ? translation : FindIn(DEFAULT_LANGUAGE, term);
}

std::string Localization::Translate(std::string_view term, ParameterProvider* provider) {
  const auto translation = Find(term);
  return translation && !translation->empty() ? ApplyParameters(*translation, provider) : std::string(term);
}

// Works from each "}" back to the nearest "{" before it. In "Hi {NAME}!" they stand at 8 and 3, so
// the name is the 4 characters from 4. With the value "Ann" the result gets "Hi " and "Ann", and
// "!" follows at the end; without a value, "Hi {NAME}" is copied whole.
std::string Localization::ApplyParameters(std::string_view text, ParameterProvider* provider) {
  std::string result;
  for (std::size_t close = text.find('}'); close != std::string_view::npos; close = text.find('}')) {
    const std::size_t open = text.rfind('{', close);
    const auto value = open == std::string_view::npos
                           ? std::nullopt
                           : ValueOf(std::string(text.substr(open + 1, close - open - 1)), provider);
    result.append(text.substr(0, value ? open : close + 1)).append(value.value_or(""));
    text.remove_prefix(close + 1);
  }
  return result.append(text);
}

ParameterScope::ParameterScope(ParameterProvider& provider) : provider(provider) {
  State().Providers.insert(State().Providers.begin(), &provider);
}

ParameterScope::~ParameterScope() {
  // Takes out the newest entry of this provider, so scopes of the same one may nest.
  State().Providers.erase(std::ranges::find(State().Providers, &provider));
}

}  // namespace tarvo
