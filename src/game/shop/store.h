#pragma once

#include "engine/localization/localization.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The shop, as the other screens reach it. It lives in the boot scene for the whole run.
class Store : public Singleton<Store>, public ParameterProvider {
 public:
  using Action = std::function<void()>;

  enum class CatalogIndex { None = -1, Skills, Gems, Gold, Character, Gacha };

  /// An entry of the title data "ConversionRates": `Price` buys `Amount`, and of a pack only that much.
  struct ConversionRate {
    std::string Currency;
    int Amount = 0;
    int Price = 0;
    std::string PurchaseCurrency;
    bool IsPack = false;

    void Describe(Fields& fields);
  };

  /// The tab that the shop opens on.
  int InitialCatalog = 0;

  void OpenShop(int catalognumber);

  /// Offers to buy missing currency, and ends in exactly one of the three callbacks.
  void ShowConversionPopup(const std::string& conversionId, int conversionAmount, Action onSuccess,
                           Action onFail, Action onCancel);

  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

 private:
  Routine OfferConversion(std::string conversionId, ConversionRate rate, Action onSuccess, Action onFail,
                          Action onCancel);
  void ConvertCurrency(const std::string& conversionId, Action onSuccess, Action onFail);

  int ConvertAmount = 0;
  int ConvertPrice = 0;
};

}  // namespace tarvo
