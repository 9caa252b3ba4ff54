/*
 * Checks how the build watermark reads its number from build information and its destination from
 * a mounted vendor table. Each case uses a new manager, so no value is left from the one before.
 */
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "game/content/build/watermark_manager.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

TEST_F(EngineTest, BuildInfoValuesRunToTheLastSemicolonOfTheirLine) {
  // The key is matched in any case, and of two such lines the last one counts.
  const std::pair<const char*, const char*> cases[] = {
      {"Stream = main;\r\nCL = 12 ;\r\n", "12"},
      {"cl = 12; old;", "12; old"},
      {"cl =;", ""},
      {"cl = 12\ncl = 13;", "13"},
  };
  for (const auto& [text, expected] : cases) {
    auto& build = Node::Create("Build").Add<WatermarkManager>();
    build.ParseBuildInfo(text);
    EXPECT_EQ(build.CL(), expected) << text;
  }
}

TEST_F(EngineTest, AVendorIsFoundByItsIdInAnyCase) {
  // The id ends at the first tab or space, and the rest of the line is trimmed.
  Resources::Mount({{.Path = "VendorDestinations",
                     .Kind = std::string(TextAsset::KIND),
                     .Extension = ".txt",
                     .Bytes = "shop-a\tThe first shop \nshop-b Second\n"}});
  const std::pair<const char*, const char*> cases[] = {
      {"SHOP-A", "The first shop"}, {"shop-b", "Second"}, {"shop-c", ""}};
  for (const auto& [vendor, destination] : cases) {
    auto& build = Node::Create("Build").Add<WatermarkManager>();
    build.ParseExternalInfo(vendor);
    EXPECT_EQ(build.Destination(), destination) << vendor;
  }
}

}  // namespace
}  // namespace tarvo
