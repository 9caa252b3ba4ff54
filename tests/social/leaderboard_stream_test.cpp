/*
 * Checks how the app identifier decides which leaderboards the game reports to. The part after the
 * last dot becomes the stream, and a known stream gives a key for each of three boards.
 */
#include "game/social/leaderboards/social_platform.h"
#include "services/launch_settings.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using LeaderboardStream = GameTest;

/// An app identifier, and the boards of points, damage and wins that its build reports to.
struct Case {
  std::string appId;
  std::string stream;
  std::array<std::string, 3> boards;
};

TEST_F(LeaderboardStream, TheLastPartOfTheAppIdentifierChoosesTheBoards) {
  BootToHome();
  EXPECT_EQ(AndroidSocialPlatform().Stream, "retail") << "the released game";
  // An identifier without a dot counts whole, as "release" does. Case matters: "Retail" is kept as
  // the stream but has no boards, and neither has the empty stream after a final dot.
  const Case cases[] = {
      {"tarvo.game.retail", "retail", {"points_retail", "damage_retail", "wins_retail"}},
      {"org.example.tarvo.lkg", "lkg", {"points_lkg", "damage_lkg", "wins_lkg"}},
      {"tarvo.active", "active", {"points_active", "damage_active", "wins_active"}},
      {"release", "release", {"points_release", "damage_release", "wins_release"}},
      {"tarvo.game.Retail", "Retail", {"", "", ""}},
      {"tarvo.game.", "", {"", "", ""}},
  };
  // The settings are shared, so the original identifier is put back after the loop.
  const std::string released = LaunchSettings::Current().AppId;
  for (const auto& [appId, stream, boards] : cases) {
    SCOPED_TRACE(appId);
    LaunchSettings::Current().AppId = appId;
    // Built anew for each case, after the identifier is set.
    const AndroidSocialPlatform platform;
    EXPECT_EQ(platform.Stream, stream);
    EXPECT_EQ(platform.GetKeyForLeaderboard(Leaderboards::HighestScore), boards[0]);
    EXPECT_EQ(platform.GetKeyForLeaderboard(Leaderboards::DamagePerChain), boards[1]);
    EXPECT_EQ(platform.GetKeyForLeaderboard(Leaderboards::Wins), boards[2]);
    EXPECT_EQ(platform.GetKeyForLeaderboard(static_cast<Leaderboards>(3)), "") << "a board of no kind";
  }
  LaunchSettings::Current().AppId = released;
}

}  // namespace
}  // namespace tarvo
