/*
 * Reports wins, damage and points to the platform's boards when they pass the highest value noted
 * so far. OnCreate hands Initialize to the start-up tasks and subscribes UpdateLeaderboards to
 * stored damage records. Initialize sets the marks that later updates are compared with.
 */
#include "game/social/leaderboards/social_manager.h"

#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/director/battle_manager.h"
#include "game/content/download/startup_tasks.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

const RegisterComponent<SocialManager> REGISTRATION("SocialManager");

}  // namespace

void SocialManager::OnCreate() {
  Singleton::OnCreate();
  // The task may run after this object has gone, hence WhileAlive.
  StartupTasks::Current().InitializeSocial = WhileAlive(this, [this](const StartupTasks::Done& done) {
    Initialize();
    done(false);
  });
  BattleManager::OnDamageRecordStored().Subscribe(this, &SocialManager::UpdateLeaderboards);
}

void SocialManager::Initialize() {
  platform = std::make_unique<AndroidSocialPlatform>();
  const auto player = PlayFabUserData::instance();
  MaxWins = player->Wins;
  MaxDamage = player->MaxDamageDone;
  MaxPoints = player->Points;
}

void SocialManager::UpdateLeaderboards() {
  // `reported` refers to the member mark, so raising it here lasts. With MaxWins at 12, a 12 is
  // skipped; a 13 is sent and becomes the mark, so the next call with 13 sends nothing.
  const auto report = [this](std::string_view name, int value, int& reported, Leaderboards board) {
    if (value <= reported) return;
    reported = value;
    ConsoleLog::PrintLine(fmt::format("Updating {}: {}", name, value), Utils::LogLevel::Information,
                          "SocialManager");
    ReportProgress(value, board);
  };
  const auto player = PlayFabUserData::instance();
  report("Wins", player->Wins, MaxWins, Leaderboards::Wins);
  report("Damage", player->MaxDamageDone, MaxDamage, Leaderboards::DamagePerChain);
  report("Points", player->Points, MaxPoints, Leaderboards::HighestScore);
}

void SocialManager::ShowLeaderboardUI() {
  ConsoleLog::PrintLine("Showing Leaderboard UI", Utils::LogLevel::Information, "SocialManager");
  UIManager::instance()->ShowScreen(ScreenNames::Leaderboard);
}

void SocialManager::ReportProgress(std::int64_t score, Leaderboards board) {
  // There is no platform until Initialize has run; a score given earlier is dropped.
  if (platform) platform->ReportScore(score, board);
}

}  // namespace tarvo
