// What code and data name must be in the built content.
#include "engine/assets/archive.h"
#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class References : public EngineTest {
 protected:
  References() : EngineTest({.Content = true}) {}
};

TEST_F(References, EveryTemplateLoadsStrictly) {
  int count = 0;
  for (const fs::path& file : fs::recursive_directory_iterator(Engine::DefaultContentFolder())) {
    const bool isPackage = file.extension() == Package::EXTENSION;
    if (!isPackage && file.filename() != Resources::FILE_NAME) continue;
    const std::string folder = isPackage ? fmt::format("packages/{}/", file.stem().string()) : "";
    for (const AssetData& asset : Archive::Read(ReadFile(file).value()).Entries) {
      // A part may leave handlers and references to the template that uses it, and is checked there.
      const bool standsAlone =
          isPackage || asset.Path.starts_with("screens/") || asset.Path.starts_with("scenes/");
      if (asset.Kind != Template::KIND || !standsAlone) continue;
      EXPECT_NO_THROW(Templates::Load(folder + asset.Path));
      ++count;
    }
  }
  EXPECT_GT(count, 0);
}

// The build checks that each English text has its translations.
TEST_F(References, EveryTextKeyInTheGameAndItsDataHasAText) {
  const auto texts = ReadTexts("en");
  // A key that is completed at run time ends with '_'.
  const auto isKnown = [&texts](const std::string& key) {
    const auto next = texts.lower_bound(key);
    return next != texts.end() && (key.ends_with('_') ? next->first.starts_with(key) : next->first == key);
  };

  for (const fs::path& folder : {AssetSources(), AssetSources().parent_path() / "src"}) {
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
      const std::string text = file.is_regular_file() ? ReadFile(file.path()).value() : "";
      for (std::size_t at = 0; (at = text.find("\"IDS_TARVO_", at)) != text.npos;) {
        ++at;
        const std::string key = text.substr(at, text.find_first_of("\"{$", at) - at);
        EXPECT_TRUE(isKnown(key)) << file.path() << " names " << key;
      }
    }
  }
}

}  // namespace
}  // namespace tarvo
