/*
 * Sends scores to the boards of the player's games account. The base class loads the board keys
 * and the app's stream once, on construction; ReportScore then relies on the derived class for the
 * sign-in state and the board's key.
 */
#include "game/social/leaderboards/social_platform.h"

#include "core/data/constants.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/utils/console_log.h"
#include "services/games_sign_in.h"
#include "services/launch_settings.h"

namespace tarvo {

using Utils::LogLevel;

SocialPlatform::SocialPlatform()
    : LeaderboardKeys(
          PlayFabManager::instance()->GetTitleData<std::map<std::string, tarvocore::LeaderboardKeys>>(
              tarvocore::Constants::LEADERBOARD_KEYS_TITLE_DATA_NAME)) {
  const std::string& appId = LaunchSettings::Current().AppId;
  // Takes what follows the last dot: "com.example.game" gives "game". Without a dot, rfind returns
  // npos, adding 1 wraps to 0, and the whole id is used.
  Stream = appId.substr(appId.rfind('.') + 1);
}

void SocialPlatform::ReportScore(std::int64_t score, Leaderboards board) const {
  constexpr std::string_view LOG_TAG = "SocialPlatform";
  if (!Authenticated()) {
    // Playing without a games account is no fault.
    return ConsoleLog::PrintLine("Reporting Score for Leaderboard before Authentication", LogLevel::Warning,
                                 LOG_TAG);
  }
  GamesSignIn::Current().ReportScore(score, GetKeyForLeaderboard(board), [LOG_TAG](bool success) {
    ConsoleLog::PrintLine(success ? "Report Score Successful" : "Report Score Failed", LogLevel::Information,
                          LOG_TAG);
  });
}

bool AndroidSocialPlatform::Authenticated() const {
  return GamesSignIn::Current().IsAuthenticated();
}

std::string AndroidSocialPlatform::GetKeyForLeaderboard(Leaderboards board) const {
  if (!LeaderboardKeys) {
    ConsoleLog::PrintLine("LeaderboardKeys is Null", LogLevel::Error, "AndroidSocialPlatform");
    return {};
  }
  // Indexed by the enum's value, so the names must stay in the order of Leaderboards. A value past
  // the table, or a name missing from the title data, gives an empty key.
  constexpr const char* KEY_NAMES[] = {POINTS_LEADERBOARD_KEY, DAMAGE_LEADERBOARD_KEY, WINS_LEADERBOARD_KEY};
  const auto index = static_cast<std::size_t>(board);
  if (index >= std::size(KEY_NAMES)) return {};
  const auto keys = LeaderboardKeys->find(KEY_NAMES[index]);
  return keys == LeaderboardKeys->end() ? "" : keys->second.GetKeyByStream(Stream);
}

}  // namespace tarvo
