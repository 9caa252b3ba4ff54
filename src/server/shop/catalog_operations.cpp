// The backend's own catalogue, "server/Catalog": listing it, and buying from it at once or through an order.

#include <algorithm>

#include "server/accounts/secrets.h"
#include "server/api/operations.h"

namespace tarvo::operations {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

// For each line of an order, so 20 lines may ask for 2,000 units in all.
constexpr int MAX_ORDER_QUANTITY = 100;
constexpr std::size_t MAX_ORDER_LINES = 20;
constexpr int MAX_FAKE_MONEY = 1'000'000;
constexpr const char* ORDER_KEY = "Order";
constexpr const char* BALANCE_PROVIDER = "Balance";
constexpr const char* STORE_PROVIDER = "Store";

/// The player's one open order. Nothing is charged before it is confirmed, so a new one may replace it.
struct OpenOrder {
  PurchaseOrder Order;
  // The sum over all lines, worked out when the order starts, so that confirming it does not read
  // the catalogue again.
  CurrencyAmounts Grants;
  // Empty until `PayForPurchase` picks one of the order's options; its price is the one that
  // `ConfirmPurchase` charges.
  std::optional<PaymentOption> Payment;

  void Describe(Fields& fields) {
    fields.Required("Order", Order);
    fields.Required("Grants", Grants);
    fields.Optional("Payment", Payment);
  }
};

// A call that names no version gets "Main". The result refers into the call's title data and is
// not a copy.
const std::vector<BackendCatalogItem>& CatalogFor(const Call& call) {
  const auto catalog = call.Title.Catalogs.find(call.Args.Get<std::string>("CatalogVersion", "Main"));
  RefuseUnless(catalog != call.Title.Catalogs.end(), InvalidParams, "There is no such catalogue");
  return catalog->second;
}

const BackendCatalogItem& FindItem(const Call& call, const std::string& itemId) {
  const std::vector<BackendCatalogItem>& catalog = CatalogFor(call);
  const auto item = std::ranges::find(catalog, itemId, &BackendCatalogItem::ItemId);
  RefuseUnless(item != catalog.end(), InvalidParams, "There is no such item");
  return *item;
}

/// An item's custom data is the currency that buying it gives.
CurrencyAmounts GrantsOf(const BackendCatalogItem& item) {
  return FromJson<CurrencyAmounts>(Json::Parse(item.CustomData));
}

// Finds the open order only under the id that the game was given. The check for an empty id comes
// first, so that an empty "OrderId" in the request cannot match an order that has none.
OpenOrder FindOrder(const Call& call) {
  OpenOrder open = call.Caller.Load<OpenOrder>(DataScope::Internal, ORDER_KEY);
  RefuseUnless(!open.Order.OrderId.empty() && open.Order.OrderId == call.Args.Text("OrderId"), InvalidParams,
               "There is no such order");
  return open;
}

// A currency not yet in the totals starts from zero: 3 times an amount of 30 adds 90.
void AddTo(CurrencyAmounts& totals, const CurrencyAmounts& amounts, int times) {
  for (const auto& [currency, amount] : amounts)
    totals[currency] += amount * times;
}

/// Offers the currencies in which every item of the order has a price.
void AddPaymentOptions(PurchaseOrder& order, const CurrencyAmounts& totals,
                       CurrencyAmounts BackendCatalogItem::*prices, const char* provider) {
  // The totals also hold currencies that only some items are priced in. If one item costs 10 X or
  // 5 Y and another 20 X, the totals are X 30 and Y 5; Y is left out, as its 5 would not cover the
  // second item.
  for (const auto& total : totals) {
    const auto hasPrice = [&](const BackendCatalogItem& item) {
      return (item.*prices).contains(total.first);
    };
    if (std::ranges::all_of(order.Contents, hasPrice))
      order.PaymentOptions.push_back({total.first, provider, total.second});
  }
}

// Spends before it credits, so that a balance that is too low is refused before anything is
// granted.
void Exchange(Player& player, const std::string& currency, int price, const CurrencyAmounts& grants) {
  RefuseUnless(player.TrySpend(currency, price), InsufficientFunds, "The balance is too low");
  for (const auto& [code, amount] : grants)
    player.Credit(code, amount);
}

}  // namespace

Json GetCatalogItems(Call& call) {
  return Json::Object({{"Catalog", ToJson(CatalogFor(call))}});
}

// Buys one unit at once, with no order. The price that the game sends is merely compared with the
// catalogue's, so a game that shows an outdated price is refused instead of charged a different
// one.
Json PurchaseItem(Call& call) {
  const BackendCatalogItem& item = FindItem(call, call.Args.Text("ItemId"));
  const auto price = item.VirtualCurrencyPrices.find(call.Args.Text("VirtualCurrency"));
  RefuseUnless(price != item.VirtualCurrencyPrices.end() && price->second == call.Args.Get<int>("Price"),
               InvalidParams, "That is not the item's price");
  Exchange(call.Caller, price->first, price->second, GrantsOf(item));
  return Json::Object({{"Items", Json::Array({ToJson(item)})}});
}

Json StartPurchase(Call& call) {
  const auto lines = call.Args.Get<std::vector<Json>>("Items");
  RefuseUnless(!lines.empty() && lines.size() <= MAX_ORDER_LINES, InvalidParams,
               "An order has 1 to 20 items");

  // The balances are those at the start of the order, for the game to show; the charge is checked
  // against the balance at confirmation.
  OpenOrder open = {.Order = {.OrderId = NewId(), .VirtualCurrencyBalances = call.Caller.Balances()}};
  CurrencyAmounts virtualTotals;
  CurrencyAmounts realTotals;
  for (const Json& json : lines) {
    const Arguments line(json);
    const int quantity = line.Between("Quantity", 1, MAX_ORDER_QUANTITY);
    // The order keeps its own copy of the item, once per line whatever the quantity, which counts
    // in the totals and grants alone. The reference is good until the next line is added, as the
    // vector may then move its contents.
    const BackendCatalogItem& item = open.Order.Contents.emplace_back(FindItem(call, line.Text("ItemId")));
    AddTo(virtualTotals, item.VirtualCurrencyPrices, quantity);
    AddTo(realTotals, item.RealCurrencyPrices, quantity);
    AddTo(open.Grants, GrantsOf(item), quantity);
  }
  AddPaymentOptions(open.Order, realTotals, &BackendCatalogItem::RealCurrencyPrices, STORE_PROVIDER);
  AddPaymentOptions(open.Order, virtualTotals, &BackendCatalogItem::VirtualCurrencyPrices, BALANCE_PROVIDER);
  call.Caller.Save(DataScope::Internal, ORDER_KEY, open);
  return ToJson(open.Order);
}

// Records the choice and moves no money; `ConfirmPurchase` does that. It may be called again
// before then, and the latest choice counts.
Json PayForPurchase(Call& call) {
  OpenOrder open = FindOrder(call);
  const std::vector<PaymentOption>& options = open.Order.PaymentOptions;
  const auto option = std::ranges::find(options, call.Args.Text("Currency"), &PaymentOption::Currency);
  RefuseUnless(option != options.end() && option->ProviderName == call.Args.Text("ProviderName"),
               InvalidParams, "The order cannot be paid that way");
  // `StartPurchase` lists store options too, but choosing one is refused here, so a saved payment
  // is always from a balance.
  RefuseUnless(option->ProviderName == BALANCE_PROVIDER, NotAllowed, "An order is paid from a balance");
  open.Payment = *option;
  call.Caller.Save(DataScope::Internal, ORDER_KEY, open);
  return Json::Object();
}

// Charges the price saved with the order, even if the catalogue has changed since.
Json ConfirmPurchase(Call& call) {
  const OpenOrder open = FindOrder(call);
  RefuseUnless(open.Payment.has_value(), NotAllowed, "The order has not been paid");
  Exchange(call.Caller, open.Payment->Currency, open.Payment->Price, open.Grants);
  // Reached only once the exchange has gone through. With the order gone, confirming the same id
  // again finds none and cannot charge or grant twice.
  call.Caller.Erase(DataScope::Internal, ORDER_KEY);
  return Json::Object({{"Items", ToJson(open.Order.Contents)}});
}

// Needs all three: a development server, a title that allows fake purchases, and the fake currency
// itself. Any other currency is refused even in development.
Json AddUserVirtualCurrency(Call& call) {
  RefuseUnless(call.Server.Settings.Development && call.Title.Shop.AllowFakePurchases &&
                   call.Args.Text("VirtualCurrency") == FAKE_MONEY_CURRENCY,
               NotAllowed, "Players cannot grant themselves currency");
  // From 0 to 1,000,000 in one call; the bound is on the amount added, not on the balance that
  // results.
  call.Caller.Credit(FAKE_MONEY_CURRENCY, call.Args.Between("Amount", 0, MAX_FAKE_MONEY));
  return Json::Object({{"Balance", call.Caller.Balance(FAKE_MONEY_CURRENCY)}});
}

}  // namespace tarvo::operations
