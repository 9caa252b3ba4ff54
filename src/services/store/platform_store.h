#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace tarvo {

/// The platform's in-app store, as this game provides it for itself in place of a phone's: consumable
/// products with localised prices, and purchases that complete, fail, are cancelled or wait for approval.
/// No money is taken: a purchase is a line in the profile's settings and a signed receipt.
///
/// A completed purchase stays open, and is reported again at every start, until `ConfirmPendingPurchase`.
/// Its receipt names the account it was bought for and is signed with the key that the backend issued
/// for that account. Every answer comes from `Update`, on a later frame, as a phone's store answers.
///
/// Before it charges, the store asks the player on its own payment sheet, as a phone's store does; Cancel
/// there ends the purchase as cancelled by the user.
///
/// The setting `NEXT_OUTCOME_KEY` (or, for every purchase, the environment variable `OUTCOME_VARIABLE`)
/// says how the next purchase ends: "complete" (the default), "defer", "cancel", or the failures
/// "unavailable", "pending", "product", "declined", "duplicate" and "unknown".
class PlatformStore {
 public:
  static constexpr const char* NEXT_OUTCOME_KEY = "STORE_NEXT_OUTCOME";
  static constexpr const char* OUTCOME_VARIABLE = "TARVO_STORE_OUTCOME";
  /// Seconds until a deferred purchase is approved.
  static constexpr const char* APPROVAL_SECONDS_KEY = "STORE_APPROVAL_SECONDS";
  static constexpr const char* LEDGER_KEY = "PLATFORM_STORE_LEDGER";
  static constexpr double DEFAULT_APPROVAL_SECONDS = 5;
  /// How long the payment sheet takes.
  static constexpr double PAYMENT_SECONDS = 0.3;

  enum class FailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
  };

  struct ProductDefinition {
    std::string Id;
    /// By store name.
    std::map<std::string, std::string> StoreIds;
    /// In dollars; the store shows it in the player's currency.
    double Price = 0;
    /// A text key, or the text itself.
    std::string Title;
  };

  struct Product {
    ProductDefinition Definition;
    bool AvailableToPurchase = false;
    std::string LocalizedTitle;
    std::string LocalizedPriceString;
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
    /// Of the purchase being reported.
    std::string TransactionId;
    std::string Receipt;
  };

  struct Listener {
    std::function<void()> OnInitialized;
    std::function<void(const std::string& reason)> OnInitializeFailed;
    /// True when the purchase is delivered; false keeps it open until it is confirmed.
    std::function<bool(const Product&)> ProcessPurchase;
    std::function<void(const Product&, FailureReason)> OnPurchaseFailed;
    std::function<void(const Product&)> OnPurchaseDeferred;
    /// Shows the payment sheet for the product and answers whether the player chose to buy. Without it,
    /// every purchase goes ahead as though the player had.
    std::function<void(const Product&, std::function<void(bool buy)>)> ConfirmPayment;
  };

  /// Without a key, initialisation fails: the backend sells nothing through this store.
  void Initialize(std::vector<ProductDefinition> products, std::string account, std::string key,
                  Listener listener);
  bool IsInitialized() const { return initialized; }
  /// Null when there is no such product.
  const Product* FindProduct(std::string_view productId) const;
  const std::vector<Product>& Products() const { return products; }
  void InitiatePurchase(const std::string& productId);
  /// Closes the oldest open purchase of that product, which is then not reported again.
  void ConfirmPendingPurchase(const Product& product);
  /// Delivers what is due.
  void Update();

  /// Signs a receipt's text as the backend checks it.
  static std::string Sign(std::string_view key, std::string_view text);

 private:
  struct Transaction {
    std::string Id;
    std::string ProductId;
    std::string Account;
    std::string Receipt;
    /// Until it, the purchase awaits approval.
    DateTime ApprovedAt;

    void Describe(Fields& fields);
  };

  void Later(double seconds, std::function<void()> action);
  Product* Find(std::string_view productId);
  Product Reported(const Transaction& transaction) const;
  void Report(const Transaction& transaction);
  Transaction Complete(const Product& product, DateTime approvedAt);
  /// What follows the player's yes on the payment sheet.
  void Charge(const Product& product);
  void Fail(const std::string& productId, FailureReason reason);
  void LoadLedger();
  void SaveLedger() const;

  std::vector<Product> products;
  std::string account;
  std::string key;
  Listener listener;
  bool initialized = false;
  /// Every purchase not yet confirmed, of any account, as the settings keep it.
  std::vector<Transaction> ledger;
  std::deque<std::pair<double, std::function<void()>>> due;
};

}  // namespace tarvo
