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

// A reader of a missing key gets an empty value and plays on with the defaults, most of which are 0.
TEST(TitleDataFiles, HoldEveryKeyThatTheGameReads) {
  const char* keys[] = {"AIList",
                        "ArenaData",
                        "AvailableLanguages",
                        "BannedCL",
                        "BattleServerBuildVersion",
                        "CharacterList",
                        "CharacterProgression",
                        "ComingSoonConfig",
                        "ConversionRates",
                        "CurrencyRates",
                        "CurrentSeasonData",
                        "EventList",
                        "GameplayConstants",
                        "GarbageDropSettings",
                        "HelpshiftData",
                        "InputConstantsTable",
                        "LeaderboardKeys",
                        "LocalyticsTutorialData",
                        "MatchmakeServerBuildVersion",
                        "NarrativeSequence",
                        "PlayerProgression",
                        "PromoEvents",
                        "PvpRanks2",
                        "QualityConfig",
                        "ScenesWithOnDemand",
                        "SeasonData",
                        "SkillList",
                        "SkillProgression",
                        "SkinColors",
                        "TouchInputConstants",
                        "Tutorial 2.0",
                        "TutorialAssetBundles",
                        "UpdateInfo",
                        "UserAcquisition",
                        "VisualDialog",
                        "WorldTourEvents2",
                        "WorldTourGlobalData"};
  for (const char* key : keys) {
    const std::optional<Json> value = ReadTitleData(key);
    ASSERT_TRUE(value) << key;
    EXPECT_TRUE(value->IsArray() || value->IsObject()) << key;
  }
}

}  // namespace
}  // namespace tarvo
