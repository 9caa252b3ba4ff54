#include "game/shop/store.h"

#include "game/shell/screens/ui_manager.h"

namespace tarvo {

const RegisterComponent<Store> REGISTRATION("Store");

void Store::OpenShop(int catalognumber) {
  InitialCatalog = catalognumber;
  if (!UIManager::instance()->IsShowing(ScreenNames::Shop))
    UIManager::instance()->ShowScreen(ScreenNames::Shop);
}

std::optional<std::string> Store::GetParameterValue(const std::string& parameter) {
  if (parameter == "BUYAMOUNT") return std::to_string(ConvertAmount);
  if (parameter == "PRICE") return std::to_string(ConvertPrice);
  return std::nullopt;
}

}  // namespace tarvo
