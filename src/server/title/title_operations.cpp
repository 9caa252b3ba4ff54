// What is the same for every player: the time, title data and news.

#include <algorithm>

#include "server/api/operations.h"
#include "server/functions/cloud_functions.h"
#include "server/title/season_changes.h"

namespace tarvo {

using tarvocore::TitleNewsItem;

Json operations::GetTime(const Request& request) {
  return Json::Object({{"Time", request.Now.ToString()}});
}

Json operations::GetTitleData(Call& call) {
  const auto keys = call.Args.Get<std::set<std::string>>("Keys", {});
  Json data = Json::Object();
  call.Title.ForEachKey(call.Now, CurrentSeason(call.Db, call.Title, call.Now),
                        [&](const std::string& key, const TitleData::Published& value) {
                          if (keys.empty() || keys.contains(key)) data.Set(key, value.Text);
                        });
  return Json::Object({{"Data", data}});
}

Json functions::GetUpdatedTitleData(Call& call) {
  Json changed = Json::Object();
  call.Title.ForEachKey(call.Now, CurrentSeason(call.Db, call.Title, call.Now),
                        [&](const std::string& key, const TitleData::Published& value) {
                          if (call.Args.All()[key] != value.Hash)
                            changed.Set(key, Json::Array({value.Text, value.Hash}));
                        });
  return changed;
}

Json operations::GetTitleNews(Call& call) {
  std::vector<TitleNewsItem> news = call.Title.News;
  std::erase_if(news, [&](const TitleNewsItem& item) { return item.Timestamp > call.Now; });
  return Json::Object({{"News", ToJson(news)}});
}

}  // namespace tarvo
