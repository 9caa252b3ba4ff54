#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>

#include "base/files.h"
#include "base/json.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

Json ReadTexts(const std::filesystem::path& file) {
  return Json::Parse(ReadFile(file).value());
}

/// Lowers the letters of ASCII; the Spanish words looked for here have no others.
std::string Lowered(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return text;
}

/// Whether a text has words in it, once its parameters and markup are left out.
bool HasWords(const std::string& text) {
  static const std::regex codes(R"(\{[^}]*\}|<[^>]*>)");
  static const std::regex word("[A-Za-z]{3,}");
  return std::regex_search(std::regex_replace(text, codes, ""), word);
}

// The build warns of a text with no translation; this finds one whose translation was left in English, and a
// term written where its text belongs.
TEST(Texts, SpanishTablesHoldNoEnglishLeftOverAndNoTerms) {
  // Names, and words that Spanish writes alike.
  const std::set<std::string> shared = {"Arena", "Chat", "Eclipse", "English", "Error", "Español"};
  const std::filesystem::path sources = AssetSources() / "text";
  for (const auto& file : std::filesystem::directory_iterator(sources / "en")) {
    SCOPED_TRACE(file.path().filename().string());
    const Json english = ReadTexts(file.path());
    const Json spanish = ReadTexts(sources / "es" / file.path().filename());
    for (const auto& [term, text] : english.AsObject()) {
      const Json* translation = spanish.Find(term);
      if (!translation) continue;
      const std::string& shown = translation->AsString();
      EXPECT_FALSE(shown == text.AsString() && HasWords(shown) && !shared.contains(shown))
          << term << " is still in English: " << shown;
      for (const std::string& written : {text.AsString(), shown})
        EXPECT_EQ(written.find("IDS_"), std::string::npos) << term << " shows a term: " << written;
    }
  }
}

// A player learns a thing's name in one lesson and looks for it under that name on every other screen.
TEST(Texts, SpanishCallsEachThingOfTheGameByOneName) {
  struct Name {
    const char* thing;
    std::regex english;
    std::string spanish;
  };
  const auto words = [](const char* pattern) { return std::regex(pattern, std::regex::icase); };
  const Name names[] = {
      // To crash gems of a colour is what a player does to them.
      {"a crash gem", words(R"(\bcrash gems?\b(?! of))"), "gema explosiva"},
      {"a counter gem", words(R"(\bcounter gems?\b)"), "contragema"},
      {"the prize wheel", words(R"(\bwheel\b)"), "ruleta"},
      // A skill's numbered slot is another thing.
      {"a slot of the team", words(R"(\bslots?\b(?! \d))"), "casilla"},
      {"an arena", words(R"(\barenas?\b)"), "arena"},
  };
  const std::filesystem::path sources = AssetSources() / "text";
  for (const auto& file : std::filesystem::directory_iterator(sources / "en")) {
    const Json english = ReadTexts(file.path());
    const Json spanish = ReadTexts(sources / "es" / file.path().filename());
    for (const auto& [term, text] : english.AsObject()) {
      const Json* translation = spanish.Find(term);
      if (!translation) continue;
      for (const auto& [thing, inEnglish, inSpanish] : names) {
        if (!std::regex_search(text.AsString(), inEnglish)) continue;
        EXPECT_NE(Lowered(translation->AsString()).find(inSpanish), std::string::npos)
            << term << " names " << thing << " otherwise: " << translation->AsString();
      }
    }
  }
}

}  // namespace
}  // namespace tarvo
