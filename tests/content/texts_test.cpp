#include <gtest/gtest.h>

#include <regex>

#include "base/files.h"
#include "base/json.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

Json ReadTexts(const std::filesystem::path& file) {
  return Json::Parse(ReadFile(file).value());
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

}  // namespace
}  // namespace tarvo
