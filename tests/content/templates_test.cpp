// What the build cannot see: whether the game's own components accept each template, and the texts exist.

#include "base/files.h"
#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "engine/ui/controls/button.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class Content : public EngineTest {
 protected:
  Content() : EngineTest({.Content = true}) {}

  static std::vector<std::shared_ptr<Package>> LoadEveryPackage() {
    std::vector<std::shared_ptr<Package>> packages;
    for (const auto& file : fs::directory_iterator(Resources::Folder() / Resources::PACKAGES_FOLDER)) {
      if (file.path().extension() != Package::EXTENSION) continue;
      Archive archive = Archive::Read(ReadFile(file.path()).value());
      packages.push_back(Package::FromEntries(archive.Name, std::move(archive.Entries)));
    }
    return packages;
  }
};

void CollectUses(const Json& json, std::set<std::string>& names) {
  if (json.IsArray()) {
    for (const Json& item : json.AsArray())
      CollectUses(item, names);
  } else if (json.IsObject()) {
    if (json.Contains("use")) names.insert(json["use"].AsString());
    for (const auto& [key, value] : json.AsObject())
      CollectUses(value, names);
  }
}

TEST_F(Content, EveryTemplateBuilds) {
  auto templates = Resources::LoadAll<Template>("");
  for (const auto& package : LoadEveryPackage()) {
    std::ranges::copy(package->LoadAll<Template>(), std::back_inserter(templates));
  }
  ASSERT_FALSE(templates.empty());

  // The theme and the parts are checked through those who use them, who may have to complete them.
  std::set<std::string> parts;
  for (const auto& each : templates)
    CollectUses(each->Description(), parts);
  for (const auto& each : templates) {
    const auto isThisOne = [&](const std::string& part) {
      return each->Source().ends_with("/" + part.substr(part.find(':') + 1) + ".json");
    };
    const bool isPart =
        each->Source().starts_with("assets/ui/theme/") || std::ranges::any_of(parts, isThisOne);
    if (!isPart || each->Source().starts_with("assets/screens/")) {
      EXPECT_NO_THROW(each->Root()) << each->Source();
    }
  }
}

// A walk through the screens, on a device or by a tester, presses these by name.
TEST_F(Content, TheControlsThatAreFoundByNameAreButtonsOnTheirScreens) {
  const std::pair<const char*, const char*> controls[] = {
      {"screens/accept_terms_of_conditions", "AcceptButton"},
      {"screens/home", "OptionsButton"},
      {"screens/home", "MultiPlayerLaunchButton"},
      {"screens/home", "ShopButton"},
      {"screens/settings", "CreditsBtn"},
      {"screens/settings", "close_button"},
      {"screens/connection_screen", "CloseButton"},
  };
  for (const auto& [screen, control] : controls) {
    SCOPED_TRACE(fmt::format("{} in {}", control, screen));
    const Node* root = Templates::Find(screen);
    ASSERT_NE(root, nullptr);
    const Node* node = root->FindDescendant(control);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->Get<Button>(), nullptr);
  }
}

TEST(Texts, EveryKeyInTheGameAndItsDataIsDefinedInEachLanguage) {
  const fs::path root = TARVO_SOURCE_DIR;
  // Keys by their prefix, and those that code hands to a translation as they stand.
  const std::string_view openings[] = {"\"IDS_", "\"term\": \"", "Term(\"", "Translate(\""};
  std::map<std::string, std::string> uses;
  for (const char* folder : {"src", "assets"}) {
    for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
      const std::string text = file.is_regular_file() ? ReadFile(file.path()).value() : "";
      for (const std::string_view opening : openings) {
        for (size_t at = 0; (at = text.find(opening, at)) != text.npos; at += opening.size()) {
          const size_t start = at + opening.rfind('"') + 1;
          const size_t end = text.find_first_of("\"{$", start);
          std::string key = text.substr(start, end - start);
          if (key.empty() || key.find_first_of(".:") != key.npos) continue;  // None, or where a slot leads.
          // A key that is completed at run time ends with '_', or goes on with a placeholder.
          if (key.ends_with('_') || text[end] != '"') key += '*';
          uses.try_emplace(key, file.path().lexically_relative(root).string());
        }
      }
    }
  }
  ASSERT_TRUE(uses.contains("WINS")) << "a key that code names as it stands";

  for (const std::string language : {"en", "es"}) {
    SCOPED_TRACE(language);
    const auto known = ReadTexts(language);
    for (const auto& [key, file] : uses) {
      const bool isStart = key.ends_with('*');
      const std::string name = isStart ? key.substr(0, key.size() - 1) : key;
      const auto next = known.lower_bound(name);
      const bool found =
          next != known.end() && (isStart ? next->first.starts_with(name) : next->first == name);
      EXPECT_TRUE(found) << file << " names " << name;
    }
  }
}

}  // namespace
}  // namespace tarvo
