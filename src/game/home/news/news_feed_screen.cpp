/*
 * Builds the news list when the screen opens, from the items that `NewsManager` holds at that
 * moment. `Init` fills the container while it is hidden, waits a frame and only then reveals it
 * and starts the slide. News that arrives later isn't added to an open list.
 */
#include "game/home/news/news_feed_screen.h"

#include "engine/anim/animator.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/home/news/mobile_news_component.h"
#include "game/home/news/news_manager.h"

namespace tarvo {

const RegisterComponent<NewsFeedScreen> REGISTRATION("NewsFeedScreen");

void NewsFeedScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("MainAnimator", MainAnimator);
  fields.Required("PlaceholderBox", PlaceholderBox);
  fields.Required("NewsContainer", NewsContainer);
  fields.Required("NewsComponentPrefab", NewsComponentPrefab);
}

Routine NewsFeedScreen::Init(ScreenOptions) {
  NewsContainer->SetActive(false);
  ProcessNews();
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::CheckNews);
  co_await NextFrame();
  NewsContainer->SetActive(true);
  ShowScreen(true);
}

void NewsFeedScreen::ShowScreen(bool show) {
  MainAnimator->SetBool("Show", show);
}

void NewsFeedScreen::ProcessNews() {
  // `newsList` is emptied as its entries are destroyed, so a further run starts afresh and doesn't
  // duplicate them.
  for (const auto& entry : std::exchange(newsList, {})) {
    entry->GetNode().Destroy();
  }
  const NewsManager& news = *NewsManager::instance();
  for (const auto& item : news.News()) {
    newsList.emplace_back(Instantiate(NewsComponentPrefab, NewsContainer))->Initialize("NEWS", item);
  }
  PlaceholderBox->SetActive(false);
  // Marking comes after the entries are made, and covers every item listed.
  news.MarkNewsAsRead();
}

}  // namespace tarvo
