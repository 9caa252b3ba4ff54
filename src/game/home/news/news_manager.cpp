/*
 * Keeps the downloaded news in memory and the IDs of read items in the stored settings. Creation
 * hooks it up to the badge count and to the start-up task, which calls `Initialize`. The unread
 * count compares the two sets whenever it is asked for, so no counter has to be kept in step.
 */
#include "game/home/news/news_manager.h"

#include "base/strings.h"
#include "engine/os/stored_settings.h"
#include "game/backend/badges/badge_manager.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/content/download/startup_tasks.h"

namespace tarvo {

const RegisterComponent<NewsManager> REGISTRATION("NewsManager");

void NewsManager::OnCreate() {
  Singleton::OnCreate();
  const auto check = [this](const BadgeParameters&, const BadgeManager::ValueCallback& answer) {
    CallIfSet(answer, BadgeReturn{CheckNumberOfUnreadNews(), 0});
  };
  BadgeManager::instance()->AddBadge(BadgeTypes::NewsFeed, WhileAlive(this, check));
  StartupTasks::Current().InitializeNewsFeed = WhileAlive(this, [this](const StartupTasks::Done& done) {
    Initialize();
    // Start-up is told to go on as soon as the request is sent, without waiting for the news.
    done(false);
  });
}

void NewsManager::Initialize() {
  news.clear();
  PlayFabManager::instance()->GetTitleNews(
      WhileAlive(this, [this](const std::vector<tarvocore::TitleNewsItem>& items) { news = items; }));
}

// The stored list is replaced, not extended, so IDs of items no longer in the news drop out. An ID
// must not contain the delimiter.
void NewsManager::MarkNewsAsRead() const {
  std::vector<std::string> ids;
  for (const auto& item : news)
    ids.push_back(item.NewsId);
  StoredSettings::SetString(READ_NEWS_PLAYER_PREFS_KEY,
                            Join(ids, std::string(1, PLAYER_PREFS_LIST_DELIMITER)));
}

// With "a,b" stored and items b and c in the news, only c is missing from the list and the count
// is 1.
int NewsManager::CheckNumberOfUnreadNews() const {
  const auto read = Split(StoredSettings::GetString(READ_NEWS_PLAYER_PREFS_KEY), PLAYER_PREFS_LIST_DELIMITER);
  return static_cast<int>(std::ranges::count_if(
      news, [&](const auto& item) { return std::ranges::count(read, item.NewsId) == 0; }));
}

}  // namespace tarvo
