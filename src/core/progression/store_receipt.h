// What the platform store hands over for a completed purchase, and what the backend checks of it.
#pragma once

#include "core/progression/reward.h"

namespace tarvocore {

/// A receipt of the game's own platform store. It names the account that it was bought for, and its
/// `Signature` is made with the key that the backend issued to the store for that account, so the backend
/// can tell a receipt that it made possible from one that somebody wrote.
struct StoreReceipt {
  static constexpr const char* STORE_NAME = "TarvoStore";
  /// The largest receipt text that the backend reads.
  static constexpr std::size_t MAX_TEXT_SIZE = 2048;
  /// The longest transaction id that the backend redeems: it keeps every one for as long as the account.
  static constexpr std::size_t MAX_TRANSACTION_ID_SIZE = 64;

  std::string Store = STORE_NAME;
  std::string TransactionId;
  std::string ProductId;
  std::string Account;
  std::string PurchaseTime;
  std::string Signature;

  /// What the signature covers.
  std::string SignedText() const;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "redeemStoreReceipt": the backend holds the purchase, now or since an earlier call, so the
/// store may be told that it is delivered.
struct ReceiptRedemption {
  bool Redeemed = false;
  /// The receipt had been redeemed before, and granted nothing this time.
  bool AlreadyRedeemed = false;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "makePurchase" for an item that only the platform store sells: the product to buy there.
struct PurchasePreparation {
  std::string ProductId;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "checkRealMoneyPendingPurchases".
struct CheckPurchaseResult {
  /// The backend holds purchases that the game has not fetched.
  bool Result = false;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "getRealMoneyPendingPurchases": every purchase that was waiting, now granted.
struct DeliveredPurchases {
  /// A list for each content of each purchase, in the order they were bought.
  std::vector<std::vector<Reward>> NewItems;
  bool HasNext = false;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
