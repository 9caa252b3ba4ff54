#pragma once

#include "game/shop/mobile_purchase_manager.h"

namespace tarvo {

/// The name by which the game knows its platform's purchase manager. `Store` owns the only one.
class PurchaseManager : public MobilePurchaseManager {
 public:
  using MobilePurchaseManager::MobilePurchaseManager;
};

}  // namespace tarvo
