/*
 * Builds the text that a receipt's signature covers and names the keys of the records exchanged
 * around a store purchase.
 */
#include "core/progression/store_receipt.h"

#include <fmt/core.h>

namespace tarvocore {

// Signer and checker must build the same text, so a change to the order, the separator or the set
// of fields invalidates signatures already made. The Signature itself cannot be part of it.
std::string StoreReceipt::SignedText() const {
  return fmt::format("{}|{}|{}|{}|{}", Store, TransactionId, ProductId, Account, PurchaseTime);
}

void StoreReceipt::Describe(tarvo::Fields& fields) {
  fields.Required("Store", Store);
  fields.Required("TransactionId", TransactionId);
  fields.Required("ProductId", ProductId);
  fields.Required("Account", Account);
  fields.Required("PurchaseTime", PurchaseTime);
  fields.Required("Signature", Signature);
}

void ReceiptRedemption::Describe(tarvo::Fields& fields) {
  fields.Optional("Redeemed", Redeemed);
  fields.Optional("AlreadyRedeemed", AlreadyRedeemed);
}

void PurchasePreparation::Describe(tarvo::Fields& fields) {
  fields.Required("ProductId", ProductId);
}

void CheckPurchaseResult::Describe(tarvo::Fields& fields) {
  fields.Required("Result", Result);
}

void DeliveredPurchases::Describe(tarvo::Fields& fields) {
  fields.Required("NewItems", NewItems);
  fields.Optional("HasNext", HasNext);
}

}  // namespace tarvocore
