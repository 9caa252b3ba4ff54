// What only the platform store sells: preparing a purchase, redeeming its receipt once, and handing over
// what the receipts bought. Only a development server, which the game's own platform store speaks to,
// accepts any of it: a public one has no store whose receipts it could verify.

#include "base/strings.h"
#include "core/progression/store_receipt.h"
#include "server/accounts/secrets.h"
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/roster.h"
#include "server/shop/redeemed_transactions.h"
#include "server/shop/shelves.h"
#include "server/title/shop_table.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

constexpr const char* PURCHASES_KEY = "StorePurchases";
/// Enough for the store to deliver whatever it still holds; beyond it a receipt waits for a later start.
constexpr std::size_t MAX_PENDING_PURCHASES = 20;
constexpr const char* INVALID_RECEIPT = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_INVALIDRECEIPT";
constexpr const char* INVALID_RECEIPT_HEADER = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_INVALIDRECEIPT";

struct PendingContent {
  Reward Item;
  bool IsChest = false;

  void Describe(Fields& fields) {
    fields.Required("Item", Item);
    fields.Optional("IsChest", IsChest);
  }
};

/// The caller's purchases from the platform store that the game has not fetched, within one transaction. The
/// transactions redeemed are kept apart, every one of them.
struct StorePurchases {
  /// For each purchase, its contents.
  std::vector<std::vector<PendingContent>> Pending;

  void Describe(Fields& fields) { fields.Optional("Pending", Pending); }
};

void RequireStore(const Call& call) {
  RefuseUnless(call.Server.Settings.Development, NotAllowed, "This server sells nothing for real money");
}

/// The key with which the store signs this account's receipts.
std::string StoreKeyOf(const Call& call, const std::string& playerId) {
  return Sign(call.Server.StoreKey, "store:" + playerId);
}

/// What the platform's product holds, by the title's table, whatever is on the shelves today.
const CatalogItem* FindProduct(const ShopTable& shop, std::string_view productId) {
  for (const auto* items : {&shop.GemPacks, &shop.GoldPacks, &shop.Offers}) {
    const auto found = std::ranges::find(*items, productId, &CatalogItem::PurchaseID);
    if (found != items->end() && found->Currency == REAL_MONEY_CURRENCY) return &*found;
  }
  return nullptr;
}

/// C0, DEL and C1: a line break or an erasure in the logs and the records that keep the id.
bool IsControlCharacter(char32_t code) {
  constexpr char32_t FIRST_PRINTABLE = 0x20;
  constexpr char32_t DELETE = 0x7F;
  constexpr char32_t LAST_C1 = 0x9F;
  return code < FIRST_PRINTABLE || (code >= DELETE && code <= LAST_C1);
}

/// What a store names a transaction by, and the server keeps for ever: UTF-8 with no control characters.
bool IsTransactionId(std::string_view text) {
  if (text.empty() || text.size() > StoreReceipt::MAX_TRANSACTION_ID_SIZE) return false;
  const std::u32string codes = DecodeUtf8(text);
  // A malformed sequence decodes to a replacement, which encodes to other bytes.
  return EncodeUtf8(codes) == text && std::ranges::none_of(codes, IsControlCharacter);
}

Json Refusal(const char* message, const char* header) {
  return ToJson(PurchaseError{message, header});
}

}  // namespace

Json GetStoreKey(Call& call) {
  RequireStore(call);
  return Json::Object({{"Key", StoreKeyOf(call, call.Caller.Id())}});
}

Json RedeemStoreReceipt(Call& call) {
  RequireStore(call);
  const std::string text = call.Args.Text("Receipt");
  RefuseUnless(text.size() <= StoreReceipt::MAX_TEXT_SIZE, InvalidParams, "The receipt is too long");
  std::optional<StoreReceipt> receipt;
  try {
    receipt = FromJson<StoreReceipt>(Json::Parse(text));
  } catch (const JsonError&) {
    return Refusal(INVALID_RECEIPT, INVALID_RECEIPT_HEADER);
  }
  const bool isGenuine =
      receipt->Store == StoreReceipt::STORE_NAME && receipt->Account == call.Caller.Id() &&
      IsTransactionId(receipt->TransactionId) &&
      SecretsMatch(receipt->Signature, Sign(StoreKeyOf(call, call.Caller.Id()), receipt->SignedText()));
  const CatalogItem* product = FindProduct(call.Title.Shop, receipt->ProductId);
  if (!isGenuine || !product) return Refusal(INVALID_RECEIPT, INVALID_RECEIPT_HEADER);

  if (!RecordRedeemedTransaction(call.Db, call.Caller.Id(), receipt->TransactionId))
    return ToJson(ReceiptRedemption{.Redeemed = true, .AlreadyRedeemed = true});
  StorePurchases purchases = call.Caller.Load<StorePurchases>(DataScope::Internal, PURCHASES_KEY);
  // Refused whole, so that the receipt can be redeemed once these are fetched.
  RefuseUnless(purchases.Pending.size() < MAX_PENDING_PURCHASES, ServiceUnavailable,
               "Too many purchases wait to be fetched");

  std::vector<PendingContent> contents;
  for (std::size_t i = 0; i < product->ContentIDs.size() && i < product->Amount.size(); ++i)
    contents.push_back({{product->ContentIDs[i], product->Amount[i]}, IsChestContent(*product, i)});
  purchases.Pending.push_back(std::move(contents));
  call.Caller.Save(DataScope::Internal, PURCHASES_KEY, purchases);

  const std::vector<CatalogItem>& offers = call.Title.Shop.Offers;
  if (std::ranges::find(offers, product->ItemID, &CatalogItem::ItemID) != offers.end()) {
    Roster roster(call.Caller, call.Title);
    Shelves shelves(call, roster);
    const StoresData shop = shelves.Contents();
    if (shop.SpecialOffer && shop.SpecialOffer->ItemID == product->ItemID) {
      shelves.MarkOfferBought();
      shelves.Save();
    }
  }
  return ToJson(ReceiptRedemption{.Redeemed = true});
}

Json CheckRealMoneyPendingPurchases(Call& call) {
  RequireStore(call);
  const auto purchases = call.Caller.Load<StorePurchases>(DataScope::Internal, PURCHASES_KEY);
  return ToJson(CheckPurchaseResult{!purchases.Pending.empty()});
}

Json GetRealMoneyPendingPurchases(Call& call) {
  RequireStore(call);
  StorePurchases purchases = call.Caller.Load<StorePurchases>(DataScope::Internal, PURCHASES_KEY);
  DeliveredPurchases delivered;
  Roster roster(call.Caller, call.Title);
  for (const std::vector<PendingContent>& purchase : purchases.Pending) {
    for (const PendingContent& content : purchase) {
      if (!content.IsChest) roster.Grant(content.Item, call.Now);
    }
  }
  roster.Save();  // First, for a chest loads and saves the roster itself.
  for (const std::vector<PendingContent>& purchase : purchases.Pending) {
    for (const PendingContent& content : purchase) {
      delivered.NewItems.push_back(content.IsChest
                                       ? OpenChest(call, call.Title.Chests.at(content.Item.RewardId))
                                       : std::vector{content.Item});
    }
  }
  purchases.Pending.clear();
  call.Caller.Save(DataScope::Internal, PURCHASES_KEY, purchases);
  return ToJson(delivered);
}

}  // namespace tarvo::functions
