#include <gtest/gtest.h>

#include "base/files.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

// Test servers read the sources, so only this notices a key whose name the build changes, such as one with a
// dot.
TEST(TitleDataFiles, AreBuiltUnderTheirOwnNames) {
  const std::filesystem::path built = ProgramDirectory().parent_path() / "content";
  for (const auto& source : std::filesystem::recursive_directory_iterator(AssetSources() / "title_data")) {
    EXPECT_TRUE(exists(built / relative(source.path(), AssetSources()))) << source.path();
  }
}

}  // namespace
}  // namespace tarvo
