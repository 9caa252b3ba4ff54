#pragma once

#include "core/progression/backend_api.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The title's news, and which of it has been read on this device. It lives in the boot scene, counts the
/// news badge for the `BadgeManager` and asks for the news at start-up.
class NewsManager : public Singleton<NewsManager> {
 public:
  static constexpr const char* READ_NEWS_PLAYER_PREFS_KEY = "ReadNews";
  static constexpr char PLAYER_PREFS_LIST_DELIMITER = ',';

  /// Asks for the news, which is empty until the answer comes and after a failure.
  void Initialize();
  const std::vector<tarvocore::TitleNewsItem>& News() const { return news; }
  void MarkNewsAsRead() const;
  int CheckNumberOfUnreadNews() const;

 private:
  void OnCreate() override;

  std::vector<tarvocore::TitleNewsItem> news;
};

}  // namespace tarvo
