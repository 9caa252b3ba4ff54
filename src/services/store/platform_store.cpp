/*
 * Runs an in-app shop without a payment provider: a purchase becomes a signed receipt in a ledger
 * kept in the stored settings. Initialize must come first, because purchases are refused until its
 * queued answer has run. InitiatePurchase then checks the request and asks the payment sheet if
 * there is one, after which Charge writes the ledger entry. The listener is answered from Update,
 * either out of the queue `due` or when a deferred entry's approval time has passed, so Update has
 * to be called regularly.
 */
#include "services/store/platform_store.h"

#include <openssl/hmac.h>

#include <cstdlib>

#include "base/encoding.h"
#include "base/log.h"
#include "base/strings.h"
#include "core/progression/store_receipt.h"
#include "engine/localization/localization.h"
#include "engine/os/stored_settings.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

using FailureReason = PlatformStore::FailureReason;

enum class Outcome { Complete, Defer, Fail };

// Reason counts only when Kind is Fail; Charge does not read it for the other two.
struct Choice {
  Outcome Kind = Outcome::Complete;
  FailureReason Reason = FailureReason::Unknown;
};

Choice ChoiceNamed(std::string_view name) {
  static const std::map<std::string, Choice, std::less<>> CHOICES = {
      {"complete", {}},
      {"defer", {Outcome::Defer}},
      {"cancel", {Outcome::Fail, FailureReason::UserCancelled}},
      {"unavailable", {Outcome::Fail, FailureReason::PurchasingUnavailable}},
      {"pending", {Outcome::Fail, FailureReason::ExistingPurchasePending}},
      {"product", {Outcome::Fail, FailureReason::ProductUnavailable}},
      {"declined", {Outcome::Fail, FailureReason::PaymentDeclined}},
      {"duplicate", {Outcome::Fail, FailureReason::DuplicateTransaction}},
      {"unknown", {Outcome::Fail, FailureReason::Unknown}},
  };
  // Case and surrounding blanks do not matter: " Defer " finds "defer".
  const auto found = CHOICES.find(ToLower(Trim(name)));
  if (found != CHOICES.end()) return found->second;
  if (!name.empty()) Log::Warning("The store knows no outcome \"{}\": the purchase completes", name);
  return {};
}

/// The setting, once; else the environment's, every time.
Choice NextChoice() {
  const std::string next = StoredSettings::GetString(PlatformStore::NEXT_OUTCOME_KEY);
  if (!next.empty()) {
    // Deleted before the name is looked up, so even an unknown word is used up by one purchase.
    StoredSettings::DeleteKey(PlatformStore::NEXT_OUTCOME_KEY);
    return ChoiceNamed(next);
  }
  const char* always = std::getenv(PlatformStore::OUTCOME_VARIABLE);
  return ChoiceNamed(always ? always : "");
}

/// Dollars for English, euros for Spanish, as a phone's store shows them.
void Localize(PlatformStore::Product& product) {
  // The amount is not converted, only written differently: 4.99 becomes "4,99 €" in Spanish and
  // "$4.99" otherwise. Initialize does this once per product, so a later change of language shows
  // only after another Initialize.
  const double price = product.Definition.Price;
  product.LocalizedPrice = price;
  product.LocalizedTitle = product.Definition.Title.empty()
                               ? product.Definition.Id
                               : Localization::Translate(product.Definition.Title);
  if (Localization::CurrentLanguage() == "Spanish") {
    std::string amount = fmt::format("{:.2f}", price);
    std::ranges::replace(amount, '.', ',');
    product.LocalizedPriceString = amount + " €";
    product.IsoCurrencyCode = "EUR";
  } else {
    product.LocalizedPriceString = fmt::format("${:.2f}", price);
    product.IsoCurrencyCode = "USD";
  }
}

}  // namespace

void PlatformStore::Transaction::Describe(Fields& fields) {
  fields.Required("Id", Id);
  fields.Required("ProductId", ProductId);
  fields.Required("Account", Account);
  fields.Required("Receipt", Receipt);
  fields.Optional("ApprovedAt", ApprovedAt);
}

void PlatformStore::Initialize(std::vector<ProductDefinition> definitions, std::string forAccount,
                               std::string issuedKey, Listener newListener) {
  // Replaced before the check, so that a failed start is reported to the new listener. The
  // account, key, products and ledger then stay as they were.
  listener = std::move(newListener);
  if (issuedKey.empty() || forAccount.empty()) {
    return Later(0, [this] {
      if (listener.OnInitializeFailed) listener.OnInitializeFailed("PurchasingUnavailable");
    });
  }
  account = std::move(forAccount);
  key = std::move(issuedKey);
  products.clear();
  for (ProductDefinition& definition : definitions) {
    Product product{.Definition = std::move(definition), .AvailableToPurchase = true};
    Localize(product);
    products.push_back(std::move(product));
  }
  LoadLedger();
  Later(0, [this] {
    initialized = true;
    if (listener.OnInitialized) listener.OnInitialized();
    // What was bought and never confirmed is reported again at every start.
    const std::vector<Transaction> open = ledger;
    // Goes over a copy, because Report can end in ConfirmPendingPurchase, which erases from
    // `ledger`. Entries still waiting for approval are left to Update.
    for (const Transaction& transaction : open) {
      if (transaction.Account == account && transaction.ApprovedAt == DateTime::MinValue())
        Report(transaction);
    }
  });
}

// The pointer leads into `products` and is good only until the next Initialize rebuilds that list.
const PlatformStore::Product* PlatformStore::FindProduct(std::string_view productId) const {
  const auto found = std::ranges::find(products, productId, [](const Product& p) { return p.Definition.Id; });
  return found == products.end() ? nullptr : &*found;
}

PlatformStore::Product* PlatformStore::Find(std::string_view productId) {
  return const_cast<Product*>(std::as_const(*this).FindProduct(productId));
}

void PlatformStore::InitiatePurchase(const std::string& productId) {
  const Product* product = FindProduct(productId);
  if (!initialized) return Fail(productId, FailureReason::PurchasingUnavailable);
  if (!product || !product->AvailableToPurchase) return Fail(productId, FailureReason::ProductUnavailable);
  // A deferred purchase counts as open too, so the same product cannot be bought again while it
  // awaits approval. Another account's entry does not block it.
  const bool isOpen = std::ranges::any_of(ledger, [&](const Transaction& transaction) {
    return transaction.ProductId == productId && transaction.Account == account;
  });
  if (isOpen) return Fail(productId, FailureReason::ExistingPurchasePending);
  if (!listener.ConfirmPayment) return Charge(*product);
  listener.ConfirmPayment(*product, [this, productId](bool buy) {
    // The sheet may answer after the store has been started again, with other products.
    const Product* asked = FindProduct(productId);
    if (!buy || !asked) return Fail(productId, FailureReason::UserCancelled);
    Charge(*asked);
  });
}

void PlatformStore::Charge(const Product& product) {
  // Read only here, so a purchase that was refused earlier or cancelled on the sheet does not use
  // up the setting.
  const Choice choice = NextChoice();
  if (choice.Kind == Outcome::Fail) return Fail(product.Definition.Id, choice.Reason);
  const double approval = StoredSettings::GetFloat(APPROVAL_SECONDS_KEY, DEFAULT_APPROVAL_SECONDS);
  const bool defers = choice.Kind == Outcome::Defer;
  // MinValue marks an entry that awaits no approval. With the default 5 seconds, a purchase
  // deferred at 12:00:00 is approved at 12:00:05; this is clock time, so it also passes while the
  // game is closed.
  const DateTime approvedAt = defers ? Time::UtcNow() + FromSeconds(approval) : DateTime::MinValue();
  const Transaction transaction = Complete(product, approvedAt);
  // Stored before the answer is queued, so a purchase whose answer was never given is still found
  // in the ledger at the next start.
  ledger.push_back(transaction);
  SaveLedger();
  Later(PAYMENT_SECONDS, [this, transaction, defers] {
    if (!defers) return Report(transaction);
    if (listener.OnPurchaseDeferred) listener.OnPurchaseDeferred(Reported(transaction));
  });
}

// A product that came from a report carries its transaction's id and closes exactly that entry.
// One from FindProduct carries none, so the first entry of that product is taken, which is the
// oldest because Charge appends.
void PlatformStore::ConfirmPendingPurchase(const Product& product) {
  const auto found = std::ranges::find_if(ledger, [&](const Transaction& transaction) {
    return transaction.Id == product.TransactionId ||
           (product.TransactionId.empty() && transaction.ProductId == product.Definition.Id);
  });
  // Finding nothing is normal: a listener may confirm inside ProcessPurchase and still return
  // true, which makes Report confirm a second time.
  if (found == ledger.end()) return;
  Log::Info("The store closes purchase {} of {}", found->Id, found->ProductId);
  ledger.erase(found);
  SaveLedger();
}

void PlatformStore::Update() {
  const double now = Time::RealElapsed();
  for (std::size_t i = 0; i < due.size();) {
    if (due[i].first > now) {
      ++i;
      continue;
    }
    // Taken out of the queue before it runs, since the action may itself call Later and change
    // `due`. For the same reason the search starts again from the front afterwards.
    auto action = std::move(due[i].second);
    due.erase(due.begin() + static_cast<std::ptrdiff_t>(i));
    action();
    i = 0;
  }
  if (!initialized) return;
  // A deferred purchase that was approved completes like any other.
  const DateTime today = Time::UtcNow();
  for (std::size_t i = 0; i < ledger.size(); ++i) {
    Transaction& transaction = ledger[i];
    // The test for MinValue is needed because that date also lies before today, and would
    // otherwise look like an approval that has just come.
    const bool waited = transaction.ApprovedAt != DateTime::MinValue();
    if (!waited || transaction.Account != account || transaction.ApprovedAt > today) continue;
    // Cleared and saved before the report: if the listener does not accept the purchase, it
    // remains as an ordinary open one and is reported again at the next start, not on every frame.
    transaction.ApprovedAt = DateTime::MinValue();
    SaveLedger();
    // Passes a copy, because the report may erase the entry that `transaction` refers to.
    Report(Transaction(transaction));
    break;  // The report may have changed the ledger; the next one comes on the next frame.
  }
}

// The HMAC-SHA256 key is the Sha256 of the signing key, not the key itself, so whoever checks a
// signature must hash it first too. The 32-byte tag comes back as 64 hex digits.
std::string PlatformStore::Sign(std::string_view signingKey, std::string_view text) {
  const std::string hashedKey = Sha256(signingKey);
  unsigned char tag[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), hashedKey.data(), static_cast<int>(hashedKey.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), tag, &length);
  return ToHex({reinterpret_cast<const char*>(tag), length});
}

void PlatformStore::Later(double seconds, std::function<void()> action) {
  due.emplace_back(Time::RealElapsed() + seconds, std::move(action));
}

PlatformStore::Product PlatformStore::Reported(const Transaction& transaction) const {
  const Product* known = FindProduct(transaction.ProductId);
  // A purchase of a product that is no longer offered is still reported, with little more than its
  // id, so that it can be delivered and closed.
  Product product = known ? *known : Product{.Definition = {.Id = transaction.ProductId}};
  product.TransactionId = transaction.Id;
  product.Receipt = transaction.Receipt;
  return product;
}

void PlatformStore::Report(const Transaction& transaction) {
  const Product product = Reported(transaction);
  // Without a handler, or when it answers false, the entry stays in the ledger.
  if (listener.ProcessPurchase && listener.ProcessPurchase(product)) ConfirmPendingPurchase(product);
}

// Builds the entry but does not store it. The id is 8 random bytes as 16 hex digits, and the
// signature is added last, once the fields it is to cover are filled in. A deferred purchase gets
// its receipt now, so PurchaseTime is the time of the charge, not of the approval.
PlatformStore::Transaction PlatformStore::Complete(const Product& product, DateTime approvedAt) {
  tarvocore::StoreReceipt receipt{.TransactionId = ToUpper(ToHex(SecureRandomBytes(8))),
                                  .ProductId = product.Definition.Id,
                                  .Account = account,
                                  .PurchaseTime = Time::UtcNow().ToString()};
  receipt.Signature = Sign(key, receipt.SignedText());
  return {receipt.TransactionId, receipt.ProductId, account, ToJson(receipt).Dump(), approvedAt};
}

void PlatformStore::Fail(const std::string& productId, FailureReason reason) {
  Later(PAYMENT_SECONDS, [this, productId, reason] {
    // Looked up when the answer is due, not when it is queued, as Initialize may have replaced the
    // products meanwhile. An unknown id yields a product with just that id.
    const Product* known = FindProduct(productId);
    const Product product = known ? *known : Product{.Definition = {.Id = productId}};
    if (listener.OnPurchaseFailed) listener.OnPurchaseFailed(product, reason);
  });
}

// A missing setting reads as an empty list. A damaged one gives an empty ledger instead of
// stopping the start, and its text stays in the settings until the next SaveLedger.
void PlatformStore::LoadLedger() {
  try {
    ledger = FromJson<std::vector<Transaction>>(Json::Parse(StoredSettings::GetString(LEDGER_KEY, "[]")));
  } catch (const JsonError& error) {
    Log::Warning("The store's ledger is damaged: {}", error.what());
    ledger.clear();
  }
}

// Writes the whole list, other accounts' entries included, so it must follow each change to
// `ledger` that is to outlast the session.
void PlatformStore::SaveLedger() const {
  StoredSettings::SetString(LEDGER_KEY, ToJson(ledger).Dump());
}

}  // namespace tarvo
