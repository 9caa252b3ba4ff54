// What is the same for every player: the time, title data and news.

#include <algorithm>

#include "server/api/operations.h"
#include "server/functions/cloud_functions.h"
#include "server/title/first_start.h"
#include "server/title/season_changes.h"

namespace tarvo {

// Answers the request's own Now instead of reading the clock again.
Json operations::GetTime(const Request& request) {
  return Json::Object({{"Time", request.Now.ToString()}});
}

Json operations::GetTitleData(Call& call) {
  const auto keys = call.Args.Get<std::set<std::string>>("Keys", {});
  Json data = Json::Object();
  call.Title.ForEachKey(call.Now, CurrentSeason(call.Db, call.Title, call.Now),
                        [&](const std::string& key, const TitleData::Published& value) {
                          // Without Keys, or with an empty list, every key is answered. A
                          // requested key that does not exist is left out without an error.
                          if (keys.empty() || keys.contains(key)) data.Set(key, value.Text);
                        });
  return Json::Object({{"Data", data}});
}

Json functions::GetUpdatedTitleData(Call& call) {
  Json changed = Json::Object();
  call.Title.ForEachKey(call.Now, CurrentSeason(call.Db, call.Title, call.Now),
                        [&](const std::string& key, const TitleData::Published& value) {
                          // The arguments give, by key, the hash that the caller already holds. A
                          // key whose hash still matches is left out; the others come back as text
                          // and new hash.
                          if (call.Args.All()[key] != value.Hash)
                            changed.Set(key, Json::Array({value.Text, value.Hash}));
                        });
  return changed;
}

Json operations::GetTitleNews(Call& call) {
  // Until a first start is recorded, the present time stands in for it. The season passed on is
  // the one at the first start, not the one at call.Now.
  const DateTime firstStart = FirstStart(call.Db).value_or(call.Now);
  const auto news = call.Title.News.At(call.Now, firstStart, CurrentSeason(call.Db, call.Title, firstStart));
  return Json::Object({{"News", ToJson(news)}});
}

}  // namespace tarvo
