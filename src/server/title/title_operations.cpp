// What is the same for every player: the time, title data, news and the catalogue.

#include <algorithm>

#include "server/accounts/secrets.h"
#include "server/api/operations.h"
#include "server/functions/cloud_functions.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

constexpr int MAX_ORDER_QUANTITY = 100;
constexpr std::size_t MAX_ORDER_LINES = 20;

const std::vector<BackendCatalogItem>& CatalogFor(const Call& call) {
  const auto catalog = call.Title.Catalogs.find(call.Args.Get<std::string>("CatalogVersion", "Main"));
  RefuseUnless(catalog != call.Title.Catalogs.end(), InvalidParams, "There is no such catalogue");
  return catalog->second;
}

}  // namespace

Json operations::GetTime(const Request& request) {
  return Json::Object({{"Time", request.Now.ToString()}});
}

Json operations::GetTitleData(Call& call) {
  const auto keys = call.Args.Get<std::set<std::string>>("Keys", {});
  Json data = Json::Object();
  call.Title.ForEachKey(call.Now, [&](const std::string& key, const TitleData::Published& value) {
    if (keys.empty() || keys.contains(key)) data.Set(key, value.Text);
  });
  return Json::Object({{"Data", data}});
}

Json functions::GetUpdatedTitleData(Call& call) {
  Json changed = Json::Object();
  call.Title.ForEachKey(call.Now, [&](const std::string& key, const TitleData::Published& value) {
    if (call.Args.All()[key] != value.Hash) changed.Set(key, Json::Array({value.Text, value.Hash}));
  });
  return changed;
}

Json operations::GetTitleNews(Call& call) {
  std::vector<TitleNewsItem> news = call.Title.News;
  std::erase_if(news, [&](const TitleNewsItem& item) { return item.Timestamp > call.Now; });
  return Json::Object({{"News", ToJson(news)}});
}

Json operations::GetCatalogItems(Call& call) {
  return Json::Object({{"Catalog", ToJson(CatalogFor(call))}});
}

Json operations::StartPurchase(Call& call) {
  const std::vector<BackendCatalogItem>& catalog = CatalogFor(call);
  const auto lines = call.Args.Get<std::vector<Json>>("Items");
  RefuseUnless(!lines.empty() && lines.size() <= MAX_ORDER_LINES, InvalidParams,
               "An order has 1 to 20 items");

  PurchaseOrder order{.OrderId = NewId(), .VirtualCurrencyBalances = call.Caller.Balances()};
  CurrencyAmounts totals;
  for (const Json& json : lines) {
    const Arguments line(json);
    const int quantity = line.Between("Quantity", 1, MAX_ORDER_QUANTITY);
    const auto item = std::ranges::find(catalog, line.Text("ItemId"), &BackendCatalogItem::ItemId);
    RefuseUnless(item != catalog.end(), InvalidParams, "There is no such item");
    order.Contents.push_back(*item);
    for (const auto* prices : {&item->VirtualCurrencyPrices, &item->RealCurrencyPrices}) {
      for (const auto& [currency, price] : *prices)
        totals[currency] += price * quantity;
    }
  }
  for (const auto& [currency, total] : totals) {
    const bool isVirtual = order.VirtualCurrencyBalances.contains(currency);
    order.PaymentOptions.push_back(
        {.Currency = currency, .ProviderName = isVirtual ? "Balance" : "Store", .Price = total});
  }
  return ToJson(order);
}

}  // namespace tarvo
