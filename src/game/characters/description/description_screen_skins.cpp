// The costumes and colours of the description screen: trying them on, buying and applying them.

#include "core/data/constants.h"
#include "core/progression/reward.h"
#include "engine/anim/animator.h"
#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/widgets/status_hud.h"
#include "game/characters/description/description_screen.h"
#include "game/characters/team_shop.h"
#include "game/characters/widgets/character_color_selector.h"
#include "game/characters/widgets/character_skin_lock.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

// Lets the player try on costumes and colours, then applies the choice or offers to sell what is
// not owned yet. ConfigureSkinsAndColors rebuilds the swatches and the lists of locked items from
// the player's record. Those locks, and the difference between the selected and the saved pair,
// decide what the one button offers. A click on it leads to SaveChanges or ShowPurchasePrompt, and
// a successful purchase updates both the player's data and the locks on display. Popup and shop
// callbacks may run after the screen is gone, so they hold a Handle and test it first.
constexpr const char* SHOW_SKINS_STATE = "ShowSkins";
constexpr const char* CLOSE_LABEL = "IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE";
constexpr const char* APPLY_LABEL = "IDS_TARVO_D01_UI_CHARACTER_INFO_APPLY";
constexpr const char* BUY_LABEL = "IDS_TARVO_D01_UI_CHARACTER_INFO_BUY";
constexpr const char* NOT_FOR_SALE_LABEL = "IDS_TARVO_D01_UI_CHARACTER_INFO_NOT_FOR_SALE";
constexpr const char* COSTUME_FIRST_LABEL = "IDS_TARVO_D01_UI_CHARACTER_INFO_COSTUME_FIRST";
constexpr std::size_t SWATCH_OVERRIDE_ITEM = 6;
constexpr const char* PLAIN_WHITE = "#FFFFFF";

bool Contains(const std::vector<int>& list, int value) {
  return std::ranges::count(list, value) > 0;
}

/// The colour that a swatch shows for an entry of "SkinColors".
const std::string& SwatchColor(const std::vector<std::string>& entry) {
  // Item 6 is the seventh, so shorter entries have no override. White there counts as none too:
  // with "#FFFFFF" at item 6 the swatch shows the first item, with "#20A0FF" it shows that. The
  // comparison is by exact text.
  if (entry.size() > SWATCH_OVERRIDE_ITEM && entry[SWATCH_OVERRIDE_ITEM] != PLAIN_WHITE)
    return entry[SWATCH_OVERRIDE_ITEM];
  // Needs a non-empty entry; ConfigureSkinsAndColors skips empty ones before it asks.
  return entry.front();
}

}  // namespace

// The base look can be selected as an empty string or as the character's own ID. Both give the
// same key here, which the colour table and lockedColors are searched by.
std::string DescriptionScreen::ColorKey() const {
  return selectedSkin.empty() ? CharacterId() : selectedSkin;
}

// A missing table, an unknown key and an empty list all give nullptr. A non-null result therefore
// has at least one colour, which the clamp and the wrap-around in the ChangeSelectedColor
// overloads rely on. The pointer leads into the loader's table; it is not a copy.
const std::vector<std::vector<std::string>>* DescriptionScreen::ColorsOf(const std::string& key) const {
  const auto* table = CharacterLoader::SkinColors();
  if (!table) return nullptr;
  const auto found = table->find(key);
  return found == table->end() || found->second.empty() ? nullptr : &found->second;
}

// The template itself is kept inactive, so each copy must be switched on. The template has to
// carry a CharacterColorSelector, as the result is dereferenced without a test.
CharacterColorSelector& DescriptionScreen::AddSwatch() {
  Node& copy = Instantiate(colorScrollItemTemplate->GetNode(), colorScrollContents);
  copy.ResetLocalTransform();
  copy.SetActive(true);
  return *copy.Get<CharacterColorSelector>();
}

// Definition() and Record() must both be available before this is called. It starts from scratch
// each time, so the lock lists and swatches describe only the costume passed in.
void DescriptionScreen::ConfigureSkinsAndColors(const std::string& skinId, int colorIndex) {
  const auto& definition = *Definition();
  const auto& record = *Record();
  const bool hasSkins = !definition.Skin_IDs.empty();
  for (const auto& button : skinCycleButtons) {
    if (button) button->SetInteractable(hasSkins);
  }

  selectedSkinIndex = 0;
  lockedSkins.clear();
  lockedColors.clear();
  for (std::size_t p = 0; p < definition.Skin_IDs.size(); ++p) {
    const std::string& skin = definition.Skin_IDs[p];
    // Position 0 is the base look and costume p sits at p + 1. With two costumes the positions are
    // 0, 1 and 2; an ID that is not in the list leaves 0.
    if (skin == skinId) selectedSkinIndex = static_cast<int>(p) + 1;
    // Owning colour 0 of a costume is what counts as owning the costume.
    if (!record.OwnsColor(skin, 0)) lockedSkins.push_back(skin);
  }
  selectedSkin = skinId;
  selectedColorIndex = colorIndex;
  // The saved pair is filled only while it still holds its placeholders. Later calls, made while
  // the player tries things on, must not overwrite it, or HasChanges would have nothing to compare
  // with.
  if (savedSkinSelection == UNASSIGNED_SKIN_KEY) savedSkinSelection = skinId;
  if (savedColorSelection == -1) savedColorSelection = colorIndex;

  for (Node* child : colorScrollContents->Children()) {
    // The template is spared because AddSwatch copies it for the new swatches.
    if (child != &colorScrollItemTemplate->GetNode()) child->DestroyNow();
  }
  colorSelectors.clear();
  colorScrollItemTemplate->GetNode().SetActive(false);

  const std::string key = ColorKey();
  const bool isBaseSkin = selectedSkin.empty() || selectedSkin == CharacterId();
  if (const auto* colors = ColorsOf(key)) {
    for (int i = 0; i < std::ssize(*colors); ++i) {
      const auto& entry = (*colors)[i];
      // A skipped entry still uses up its number. If entry 1 of three is empty, the swatches are
      // numbered 0 and 2, matching the table and the player's record.
      if (entry.empty()) continue;
      CharacterColorSelector& swatch = AddSwatch();
      swatch.SetColor(SwatchColor(entry), i);
      // Colour 0 comes with the costume: it is bought with it, never on its own.
      const bool locked = i != 0 && !record.OwnsColor(key, i);
      // Colour 0 of a locked costume looks locked but is left out of lockedColors. The button then
      // sees a locked costume with a free colour and offers the costume itself.
      swatch.SetLocked(locked || (i == 0 && !isBaseSkin && IsSelectedSkinLocked()));
      swatch.SetSelected(swatch.ColorIndex == selectedColorIndex);
      swatch.Button()->onClick.Subscribe(this, [this, i] {
        if (!Busy()) ChangeSelectedColor(i);
      });
      colorSelectors[i] = swatch;
      if (locked) lockedColors[key].push_back(i);
    }
  } else {
    // Without a colour list there is still one swatch, number 0, which carries the lock of the
    // costume.
    CharacterColorSelector& swatch = AddSwatch();
    swatch.SetLocked(IsSelectedSkinLocked());
    swatch.Button()->onClick.Subscribe(this, [this] {
      if (!Busy()) ChangeSelectedColor(0);
    });
    colorSelectors[0] = swatch;
  }
  if (characterSkinLock) characterSkinLock->SetSkinLocked(IsSelectedSkinLocked());
  RefreshApplyChangesButton();
}

// Steps through the base look and the costumes as a ring. With two costumes, next from position 2
// gives 3 and wraps to 0, and previous from 0 gives -1 and wraps to 2. selectedSkinIndex is not
// changed here; ConfigureSkinsAndColors works it out from the ID.
void DescriptionScreen::ChangeSelectedSkin(bool next) {
  const auto* definition = Definition();
  if (Busy() || !definition || definition->Skin_IDs.empty()) return;
  const int count = static_cast<int>(definition->Skin_IDs.size());
  int position = selectedSkinIndex + (next ? 1 : -1);
  if (position > count) position = 0;
  if (position < 0) position = count;
  const std::string skinId = position == 0 ? definition->ID : definition->Skin_IDs[position - 1];
  selectedSkin = skinId;
  // Each costume comes up in the colour cached for it, or in colour 0 if the player has no record
  // of the character.
  const auto* record = PlayFabUserData::instance()->GetPlayerCharacter(definition->ID);
  Configure(loadedCharacter, skinId, record ? record->GetCachedColor(skinId) : 0, false);
}

// The argument's type picks the overload: a bool steps, an int selects. With four colours, next
// from 3 wraps to 0 and previous from 0 wraps to 3.
void DescriptionScreen::ChangeSelectedColor(bool next) {
  if (Busy()) return;
  int index = selectedColorIndex + (next ? 1 : -1);
  if (const auto* colors = loadedCharacter ? ColorsOf(selectedSkin) : nullptr) {
    const int count = static_cast<int>(colors->size());
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
  }
  ChangeSelectedColor(index);
}

void DescriptionScreen::ChangeSelectedColor(int index) {
  // The choice is stored before the tests below. If the model is still loading,
  // OnCharacterModelLoaded reads it later and paints the new model with it.
  selectedColorIndex = index;
  const auto* colors = loadedCharacter ? ColorsOf(selectedSkin) : nullptr;
  if (!colors || !loadedCharacterModel) return;
  selectedColorIndex = std::clamp(selectedColorIndex, 0, static_cast<int>(colors->size()) - 1);
  CharacterLoader::UpdateModelColors(*loadedCharacterModel, (*colors)[selectedColorIndex]);
  RefreshApplyChangesButton();
  for (const auto& [colorIndex, swatch] : colorSelectors) {
    if (swatch) swatch->SetSelected(swatch->ColorIndex == selectedColorIndex);
  }
}

bool DescriptionScreen::IsSelectedSkinLocked() const {
  // An empty selection means the base look, which needs no purchase.
  return !selectedSkin.empty() && std::ranges::count(lockedSkins, selectedSkin) > 0;
}

bool DescriptionScreen::IsSelectedColorLocked() const {
  // Colour 0 never enters lockedColors, so this is false for it even when the costume is locked.
  const auto found = lockedColors.find(ColorKey());
  return found != lockedColors.end() && Contains(found->second, selectedColorIndex);
}

bool DescriptionScreen::HasChanges() const {
  return savedSkinSelection != selectedSkin || selectedColorIndex != savedColorSelection;
}

bool DescriptionScreen::CanApplyChanges() const {
  return HasChanges() && !IsSelectedSkinLocked() && !IsSelectedColorLocked();
}

void DescriptionScreen::RefreshApplyChangesButton() {
  const bool skinLocked = IsSelectedSkinLocked();
  const bool colorLocked = IsSelectedColorLocked();
  // Exactly one lock means something can be bought now. A locked costume in colour 0 offers the
  // costume, and an owned costume in an unowned colour 2 offers the colour. A locked costume in
  // colour 2 has both locks, so it is no purchase.
  const bool purchase = skinLocked != colorLocked;
  SetSkinChangesButtonAppearance(!purchase);
  // Without a purchase either both locks are on or neither is. Testing the costume's lock tells
  // them apart: both keep the button off, neither turns it on once something has changed.
  applySkinChangesButton->SetInteractable(purchase || (!skinLocked && HasChanges()));
  if (applySkinChangesLabel) applySkinChangesLabel->SetText(ApplyButtonText(skinLocked, colorLocked));
}

std::string DescriptionScreen::ApplyButtonText(bool skinLocked, bool colorLocked) const {
  // A colour of a costume that is not owned cannot be bought on its own.
  if (skinLocked && colorLocked) return UIManager::TranslateTerm(COSTUME_FIRST_LABEL);
  if (!skinLocked && !colorLocked) return UIManager::TranslateTerm(APPLY_LABEL);
  const auto shop = TeamShop::instance();
  // Exactly one lock is left at this point, so a free costume means that the colour is for sale.
  // Colours share one price, whichever costume they belong to.
  const auto price = skinLocked ? shop->GetCostumePricing(selectedSkin) : shop->GetColorPricing();
  if (!price) return UIManager::TranslateTerm(NOT_FOR_SALE_LABEL);
  return fmt::format("{} {}", UIManager::TranslateTerm(BUY_LABEL),
                     shop->PriceText(price->Price, price->Currency, false));
}

void DescriptionScreen::SetSkinChangesButtonAppearance(bool apply) {
  auto* image = applySkinChangesButton->GetNode().Get<Image>();
  const auto& sprite = apply ? applySkinChangesButtonSprite : purchaseSkinButtonSprite;
  if (image && sprite) image->SetSprite(sprite);
}

void DescriptionScreen::Exposed_OnApplyButtonClick(bool showDialog) {
  if (Busy()) return;
  if (CanApplyChanges()) return SaveChanges(showDialog);
  // ColorKey() turns an empty selection into the character's ID, so a colour of the base look also
  // gets a usable item ID.
  if (IsSelectedSkinLocked() || IsSelectedColorLocked()) ShowPurchasePrompt(ColorKey(), selectedColorIndex);
}

void DescriptionScreen::SaveChanges(bool showDialog) {
  if (!CanApplyChanges()) return;
  if (auto* record = PlayFabUserData::instance()->GetPlayerCharacter(CharacterId())) {
    record->SetCachedSkin(selectedSkin);
    record->SetCachedColor(selectedSkin, selectedColorIndex);
  }
  // From here on HasChanges is false, and leaving the costume view returns to this pair.
  savedSkinSelection = selectedSkin;
  savedColorSelection = selectedColorIndex;
  // The status bar's portrait wears it from now on, as the popup says.
  if (auto* hud = UIManager::instance()->StatusHudInstance()) hud->RefreshIcon();
  if (!showDialog) return;
  const auto self = Handle<DescriptionScreen>(this);
  UIManager::instance()->ShowMessagePopup("", "IDS_TARVO_D01_UI_CHARACTER_INFO_CUSTOMIZATION_CHANGES_SAVED",
                                          "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK", {}, [self] {
                                            if (!self) return;
                                            self->RefreshApplyChangesButton();
                                            self->ToggleShowSkinUI(true);
                                          });
}

void DescriptionScreen::ToggleShowSkinUI(bool revert) {
  if (!mainLayoutAnimator || Busy()) return;
  const bool shown = mainLayoutAnimator->GetBool(SHOW_SKINS_STATE);
  mainLayoutAnimator->SetBool(SHOW_SKINS_STATE, !shown);
  if (characterSkinLock) characterSkinLock->SetInCostumeMenu(!shown);
  // Closing drops a selection that is locked or unchanged, and with revert any change at all. An
  // owned costume tried on but not applied therefore survives a close without revert, while a
  // locked one does not.
  if (shown && (!CanApplyChanges() || (revert && HasChanges()))) {
    Configure(loadedCharacter, savedSkinSelection, savedColorSelection, false);
    // LoadCharacterModel leaves a model alone when its costume already matches, without repainting
    // it, so the saved colour is put on here.
    ChangeSelectedColor(savedColorSelection);
  }
}

void DescriptionScreen::ShowPurchasePrompt(const std::string& skinId, int colorIndex) {
  TarvoEvent::instance()->LogImpression(
      "SkinOrColor", skinId + std::string(tarvocore::Constants::COLOR_REWARD_SUFFIX), "CharacterScreen");
  // Any colour above 0 is bought as a colour; colour 0 means the costume itself.
  purchasingColor = colorIndex > 0;
  const std::string itemId =
      purchasingColor ? skinId + std::string(tarvocore::Constants::COLOR_REWARD_SUFFIX) : skinId;
  const std::string title = purchasingColor ? "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASE_COLOR"
                                            : "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASE_COSTUME";
  const auto shop = TeamShop::instance();
  // Doubles as the mark of a purchase in progress: OnSkinOrColorPurchaseSuccess ignores results
  // while it is empty and takes the amount to deduct from it.
  SkinOrColorPurchasingInfo = purchasingColor ? shop->GetColorPricing() : shop->GetCostumePricing(skinId);
  if (!SkinOrColorPurchasingInfo) {
    return UIManager::instance()->ShowMessagePopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASEUNAVAILABLE",
                                                   "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEUNAVAILABLE",
                                                   CLOSE_LABEL);
  }
  const auto price = *SkinOrColorPurchasingInfo;
  const bool isVirtual = price.Currency == tarvocore::HardCurrencyPlayFabKey ||
                         price.Currency == tarvocore::SoftCurrencyPlayFabKey;
  const std::string message =
      isVirtual ? UIManager::TranslateTerm(purchasingColor
                                               ? "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASE_COLOR_GEMS"
                                               : "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASE_COSTUME_GEMS",
                                           this)
                : fmt::format("{}", price.Price);
  const auto self = Handle<DescriptionScreen>(this);
  // The price is captured by value, so the purchase asks for what the popup showed. The status bar
  // stays off until the success or failure handler turns it on again.
  const auto buy = [self, itemId, price, colorIndex] {
    if (!self) return;
    self->SetStatusHudInteractability(false);
    TeamShop::instance()->PurchaseItem(itemId, price.Currency, static_cast<int>(price.Price), colorIndex,
                                       true, {});
  };
  UIManager::instance()->ShowPurchasePopup(title, message, price.Currency,
                                           shop->PriceText(price.Price, price.Currency, true), buy);
}

void DescriptionScreen::OnSkinOrColorPurchaseSuccess(const TeamShop::PurchaseItemResult& result) {
  // A success that no prompt here asked for is another screen's, and an empty one grants nothing.
  if (!SkinOrColorPurchasingInfo) return;
  if (result.ObtainedItems.empty() || result.ObtainedItems.front().empty()) {
    // Cleared here because the failure handler does not do it.
    SkinOrColorPurchasingInfo.reset();
    return OnSkinOrColorPurchaseFailed(
        {tarvocore::PURCHASE_UNAVAILABLE_MESSAGE, tarvocore::PURCHASE_UNAVAILABLE_HEADER});
  }
  const tarvocore::Reward& reward = result.ObtainedItems.front().front();
  auto& player = *PlayFabUserData::instance();
  const std::string characterId = tarvocore::Reward::GetCharacterIdFromSkinOrColorReward(reward.RewardId);
  if (reward.RewardId.find(tarvocore::Constants::COLOR_REWARD_SUFFIX) != std::string::npos) {
    const std::string skin = tarvocore::Reward::GetSkinIdForColorReward(reward.RewardId);
    // For a colour, Amount is the colour's number and not a quantity: 3 unlocks colour 3.
    player.UnlockColor(characterId, skin, reward.Amount, "Purchased");
    // lockedColors is rebuilt for the costume on display, so finding the skin here also shows that
    // the swatches belong to it. The swatch numbers alone would not tell, as each costume counts
    // from 0.
    if (const auto locked = lockedColors.find(skin); locked != lockedColors.end()) {
      std::erase(locked->second, reward.Amount);
      if (const auto swatch = colorSelectors.find(reward.Amount);
          swatch != colorSelectors.end() && swatch->second)
        swatch->second->UnlockWithAnimation();
    }
    SetStatusHudInteractability(true);
    RefreshApplyChangesButton();
  } else {
    player.UnlockCostume(characterId, reward.RewardId, "Purchased");
    const auto self = Handle<DescriptionScreen>(this);
    const std::string skin = reward.RewardId;
    // The player's data has the costume already; only the display waits for this callback. Swatch
    // 0 is freed along with the costume, while its other colours keep their locks because they are
    // sold separately.
    const auto showOwned = [self, skin](TarvoScreen&) {
      if (!self) return;
      self->SetStatusHudInteractability(true);
      std::erase(self->lockedSkins, skin);
      if (self->characterSkinLock) self->characterSkinLock->SetSkinLocked(false);
      if (const auto swatch = self->colorSelectors.find(0);
          swatch != self->colorSelectors.end() && swatch->second)
        swatch->second->SetLocked(false);
      self->RefreshApplyChangesButton();
    };
    // A game without the unlock celebration still shows the costume as owned.
    if (Templates::Find(ScreenTemplatePath(ScreenNames::CharacterUnlock))) {
      UIManager::instance()->ShowScreen(ScreenNames::CharacterUnlock, {skin}, showOwned);
    } else {
      showOwned(*this);
    }
  }
  // Takes the price and clears the mark in one step, so a repeated success is dropped at the top
  // and deducts nothing. A price of 500 is added as -500.
  const auto price = *std::exchange(SkinOrColorPurchasingInfo, std::nullopt);
  player.AddAmountOfCurrency(price.Currency, -static_cast<int>(price.Price), true);
}

void DescriptionScreen::OnSkinOrColorPurchaseFailed(const TeamShop::PurchaseError& error) {
  SetStatusHudInteractability(true);
  UIManager::instance()->ShowMessagePopup(error.errorHeader, error.error, CLOSE_LABEL);
}

void DescriptionScreen::SetStatusHudInteractability(bool state) {
  // The state is kept on the screen as well as set on the bar, which may not exist at the moment.
  HasStatusHud = state ? StatusHudState::ShowInteractable : StatusHudState::ShowNotInteractable;
  if (auto* hud = UIManager::instance()->StatusHudInstance()) hud->SetInteractable(state);
}

}  // namespace tarvo
