/*
 * Fills the localization with small sources made in code and checks lookup, replacement,
 * parameters and sorting. A lookup tries the current language, then English, and at last gives
 * back the term itself.
 */
#include "engine/localization/localization.h"

#include "engine/localization/localization_source.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class LocalizationTest : public EngineTest {
 protected:
  static void AddSource(std::string name, std::vector<LocalizationSource::Language> languages) {
    auto source = std::make_shared<LocalizationSource>();
    source->SetName(std::move(name));
    source->Languages = std::move(languages);
    Localization::AddSource(source);
  }
};

struct OneParameter final : ParameterProvider {
  std::string Name;
  std::string Value;

  OneParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
  // Answers for one name and gives nothing for others, which leaves those parameters unfilled or
  // to another provider.
  std::optional<std::string> GetParameterValue(const std::string& parameter) override {
    return parameter == Name ? std::optional(Value) : std::nullopt;
  }
};

TEST_F(LocalizationTest, FallsBackToEnglishAndThenToTheTermAndRemembersTheLanguage) {
  // Spanish lacks "NO" on purpose, so that the lookup has to fall back to English.
  AddSource("Text", {{"en", "English", {{"YES", "Yes"}, {"NO", "No!"}}}, {"es", "Spanish", {{"YES", "Sí"}}}});
  EXPECT_FALSE(Localization::SetLanguage("Klingon"));
  EXPECT_TRUE(Localization::SetLanguage("es"));
  EXPECT_EQ(Localization::Translate("YES"), "Sí");
  EXPECT_EQ(Localization::Translate("NO"), "No!");
  EXPECT_EQ(Localization::Translate("MAYBE"), "MAYBE");

  // The test does not choose the language again, so it must have been stored.
  RestartEngine();
  EXPECT_EQ(Localization::CurrentLanguage(), "Spanish");
}

TEST_F(LocalizationTest, ASourceReplacesItsNamesakeWhole) {
  AddSource("Text", {{"en", "English", {{"A", "old"}, {"B", "old"}}}});
  int changes = 0;
  Localization::OnChanged().Subscribe([&] { ++changes; });
  AddSource("Text", {{"en", "English", {{"A", "new"}}}});
  EXPECT_EQ(Localization::Find("A"), "new");
  EXPECT_EQ(Localization::Find("B"), std::nullopt);
  // The subscription comes after the first source, so just the replacement is counted, and as one
  // change.
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, ParametersAreFilledOnceAndUnknownOnesStay) {
  // The value looks like a parameter itself. It must come out as it is and not be filled in turn
  // with 50.
  OneParameter name("NAME", "{GOLD}");
  OneParameter gold("GOLD", "50");
  const std::string text = "} {NAME} wins {GOLD} {0} {";
  {
    const ParameterScope scope(gold);
    EXPECT_EQ(Localization::ApplyParameters(text, &name), "} {GOLD} wins 50 {0} {");
  }
  // The scope has ended and no provider is passed, so even {GOLD} stays.
  EXPECT_EQ(Localization::ApplyParameters(text), text);
}

TEST_F(LocalizationTest, TextsSortByTheRulesOfTheCurrentLanguage) {
  AddSource("Text", {{"en", "English", {}}, {"es", "Spanish", {}}});
  const auto sorted = [](std::vector<std::string> names) {
    std::ranges::sort(names, [](const auto& a, const auto& b) { return Localization::Compare(a, b) < 0; });
    return names;
  };
  Localization::SetLanguage("es");
  EXPECT_EQ(Localization::CurrentLanguageCode(), "es");
  // Sorting by bytes would put "Árbol" and "Ñandú" behind "zorro", as their first letters take two
  // high bytes in UTF-8. In Spanish Ñ is a letter of its own after N, so "Nube" comes before
  // "Ñandú".
  EXPECT_EQ(sorted({"Ñandú", "Oso", "Nube", "Árbol", "zorro"}),
            (std::vector<std::string>{"Árbol", "Nube", "Ñandú", "Oso", "zorro"}));
  EXPECT_EQ(Localization::Compare("abc", "abc"), 0);

  Localization::SetLanguage("en");
  EXPECT_EQ(sorted({"Zed", "éclair", "apple"}), (std::vector<std::string>{"apple", "éclair", "Zed"}));
  // With Ñ taken as N, the second letters decide, and "a" comes before "u".
  EXPECT_LT(Localization::Compare("Ñandú", "Nube"), 0) << "in English an Ñ is an N";
}

}  // namespace
}  // namespace tarvo
