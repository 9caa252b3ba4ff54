#pragma once

#include "core/progression/shop.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Label;

/// One item's price, quantity and badges. It skips whatever its template leaves out.
class ShopPriceTag : public Component {
 public:
  void Describe(Fields& fields) override;

  void InitializeLabel();
  /// `purchaseAmount` purchases at once, after `purchaseCount` made before.
  void Configure(const tarvocore::CatalogItem& catalogItem, int purchaseAmount, int purchaseCount,
                 bool showAmount);
  /// An empty price hides the price.
  void SetPrice(const std::string& price);

  /// What the tag shows for those purchases of the item.
  static std::string PriceText(const tarvocore::CatalogItem& catalogItem, int purchaseAmount,
                               int purchaseCount);

 protected:
  void OnCreate() override { InitializeLabel(); }

 private:
  Handle<Node> SaleItemObject;
  Handle<Node> SoldOutItemObject;
  Handle<Node> NewItemObject;
  Handle<Node> LockObject;
  Handle<Node> ItemPriceLabel;
  Handle<Label> ItemQuantityLabel;
  Handle<Label> ItemPriceLabelStyledText;
  bool LabelInitialized = false;
};

/// Counts down, in days, hours, minutes and seconds, to a moment of the server's clock, and calls back once.
class ShopOfferCountdown : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The minimum date changes nothing.
  void Configure(DateTime endDate, std::function<void()> onTimerExpired);
  /// "01:02:03:04" for a day, two hours, three minutes and four seconds.
  static std::string Format(TimeSpan remaining);

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  Handle<Label> LabelTimer;
  DateTime EndDate;
  std::function<void()> OnTimerExpired;
  /// It counts only between a valid `Configure` and the end.
  bool isRunning = false;
};

}  // namespace tarvo
