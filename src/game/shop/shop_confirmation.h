#pragma once

#include "core/progression/shop.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_button.h"

namespace tarvo {

class Animator;
class BattleCharacterController;
class CharacterDefinition;
class CharacterProgressBar;
class Image;
class Label;
class ParticleSystem;
class ShopPriceTag;
class ShopSkillPurchaseFrame;
class Sprite;
class TarvoButton;
class UIGachaDescriptionComponent;

/// The panel that the shop opens over its stall for one item, in one of five forms: an offer, a chest with
/// its odds, a character's cards, a skill's cards, or a currency pack. It buys the item, shows what the
/// purchase brought, and lets the player browse to the next item. Each topic below has its own source file.
class ShopConfirmation : public Component, public ParameterProvider {
 public:
  using CatalogItemPtr = tarvocore::CatalogItemPtr;
  using RewardLists = std::vector<std::vector<tarvocore::Reward>>;

  static constexpr const char* CLOSE_TRIGGER = "CloseShop";
  /// Where the panel's animator settles once the panel has opened.
  static constexpr const char* IDLE_STATE = "boardbreakerInfoIdle";
  static constexpr const char* CARD_PURCHASE_ANIMATION_STATE = "shop_card_purchase";
  /// The package whose templates, named as the packs' icons, show the currency packs.
  static constexpr const char* CURRENCY_MODELS_BUNDLE_NAME = "currency_models";
  static constexpr const char* CHARACTER_ICON_KEY = tarvocore::CatalogItem::CHARACTER_ICON_KEY;
  static constexpr const char* SKILL_ICON_KEY = tarvocore::CatalogItem::SKILL_ICON_KEY;
  static constexpr const char* CHARACTER_HEADER_LOC_KEY =
      "IDS_TARVO_D01_UI_STORE_POPUP_HEADER_PURCHASE_CARDS";
  static constexpr const char* CHARACTER_CARDS_AVAILABLE_LOC_KEY =
      "IDS_TARVO_D01_UI_STORE_POPUP_DESC_PURCHASE_CARDS_AVAILABLE";
  /// Reloads tried again after the service was unavailable, for one purchase.
  static constexpr int MAX_RELOAD_RETRIES = 5;

  enum class Form { Offer, Gacha, CharacterCards, SkillCards, CurrencyPack };

  void Describe(Fields& fields) override;

  void Configure(const CatalogItemPtr& catalogItem, int itemIndex,
                 const tarvocore::GachaDefinition* gachaDefinition);
  /// Only while interaction is allowed.
  void Close();
  bool InteractCondition() const;
  bool ShowingRewards() const;
  std::optional<std::string> GetParameterValue(const std::string& name) override;
  static Form FormOf(const tarvocore::CatalogItem& item);
  /// Shows the item again once the character's description has closed.
  void OnDescriptionScreenClose();

  const CatalogItemPtr& ConfiguredCatalogItem() const { return configuredCatalogItem; }
  /// Invoked each time that the panel has closed.
  Event<> onCloseAction;

  // Buying (shop_confirmation_purchase.cpp)

  void OnPurchaseClick();
  void OnSkillPurchase(int amount);
  bool SpendVirtualCurrencyUsed();
  bool SpendVirtualCurrencyUsed(int price);
  void ShowNotEnoughCurrencyPopup(const std::string& currencyId);
  void OnPurchaseItemDeferred(int purchaseQuantity);
  void UpdateCatalogItemAfterPurchase(int purchaseCount);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void ConfigurePanel(const CatalogItemPtr& item, const tarvocore::GachaDefinition* gachaDefinition);
  void UpdatePanel(const tarvocore::CatalogItem& item, bool showDescription, bool showAmount,
                   bool showCharacterFragmentPanel, bool showSkillPanel);
  void ShowCardTexts();
  void ShowChest(const tarvocore::CatalogItem& item);
  /// What an offer holds stands where a model would, and a chest in it tells its contents as a chest's
  /// panel does.
  void ShowOfferContents(const tarvocore::CatalogItem& offer);
  void LoadCharacterModel(const std::string& characterId, bool faded);
  /// Stands the loaded model on the panel as a battle character, so that it can play its skills.
  void BuildCharacter(Node& model, const std::string& characterId,
                      std::shared_ptr<CharacterDefinition> definition, bool faded);
  /// The unseen opponent that a skill's animation plays against.
  void LoadDummyModel();
  void DestroyCharacterController();
  void Update() override;
  /// Repeats the skill of a skill card's item on its owner, with a rest between plays.
  void UpdateAnimation();
  void LoadCurrencyModel(const std::string& name);
  void DestroyModel();
  void OnDirectionClick(bool isRight);
  void Exposed_Previous() { OnDirectionClick(false); }
  void Exposed_Next() { OnDirectionClick(true); }
  void Exposed_OnModelAreaClick();
  void Exposed_ScreenTap();
  void PlayCharacterEffects();
  void OnStoreStateChange(bool busy);
  void TurnOffScreen();
  bool HasAnimator() const;
  /// Each state that the panel's animator leaves: the opening settles, or the closing has played.
  void AnimatorCallback(int shortNameHash, int tagHash);
  void Cleanup();
  void Subscribe();

  void OnPurchaseSuccess(const PurchaseManager::PurchaseItemResult& purchaseResult);
  void OnPurchaseFailed(const PurchaseManager::PurchaseError& errorCode);
  void OpenGachaAnimation(const RewardLists& earnedRewards, bool apply);
  void ReloadCatalogAfterPurchase();
  Routine WaitForConnectionAndReload();
  /// Undoes what batched purchases showed at once, by reading the player's state again.
  void RevertLocalPurchases();

  // Set in the template
  Handle<Label> ItemNameLabel, ItemDescriptionLabel, ItemAmountLabel, FragmentAmountLabel,
      RemainingFragmentLabel;
  Handle<Node> CharacterFragmentGroup;
  Handle<Image> FragmentIconLabel;
  Handle<TarvoButton> PurchaseButton;
  Handle<Node> TapBackground;
  Handle<Node> ModelPosition;
  Handle<Node> CurrencyModelPosition;
  /// Degrees about the vertical axis.
  float CharacterRotation = 0;
  float CurrencyModelRotation = 0;
  /// A chest is smaller than a character, and stands larger in the panel.
  float ChestScale = 1;
  std::vector<Handle<Node>> FragmentIcons;
  Handle<Node> InfoContainer;
  Handle<UIGachaDescriptionComponent> GachaInfoContainer;
  /// The slots in which an offer shows its parts, in `OfferContents`.
  std::vector<ShopButton::OfferItem> OfferItems;
  Handle<Node> OfferContents;
  /// Says that the contents listed are those of the offer's chest.
  Handle<Node> OfferChestCaption;
  /// The arrows to the neighbouring items.
  std::vector<Handle<Node>> BrowseButtons;
  Handle<ShopSkillPurchaseFrame> SkillPurchaseFrame;
  Handle<Node> PurchaseEffectOrigin;
  Handle<CharacterProgressBar> FragmentsProgressBar;
  Handle<ParticleSystem> CharacterPurchaseEffectPrefab;
  Handle<ParticleSystem> CharacterPurchaseUIEffectPrefab;
  Handle<Node> CharacterPurchaseEffectOrigin;
  Handle<Node> CharacterPurchaseUIEffectOrigin;
  Handle<ShopPriceTag> PriceTag;
  Handle<Animator> ScreenAnimator;

  // Made once from the templates
  Handle<ParticleSystem> CharacterPurchaseEffectInstance;
  Handle<ParticleSystem> CharacterPurchaseUIEffectInstance;

  // While open
  CatalogItemPtr configuredCatalogItem;
  int ConfiguredCatalogItemIndex = 0;
  int ConfiguredCatalogIndex = -1;
  Handle<Node> InstantiatedModel;
  Handle<BattleCharacterController> InstantiatedCharacterController;
  Handle<Node> InstantiatedDummyModel;
  Handle<BattleCharacterController> InstantiatedDummyController;
  bool LoadingDummyModel = false;
  /// The skill's animation repeats, with `DelayBetweenAnimations` seconds of rest between plays.
  bool AnimateCharacter = false;
  float ElapsedTimeAfterAnimation = 0;
  float DelayBetweenAnimations = 1;
  bool loadingModel = false;
  bool loadingIcon = false;
  bool waitingForCatalogUpdate = false;
  int reloadRetries = 0;
  bool closing = false;
  bool subscribed = false;
  /// Batched purchases were shown at once, and the store has not answered for them yet.
  bool hasUnconfirmedPurchases = false;
  std::vector<std::function<void()>> oneShotCloseActions;
  bool Initialized = false;
};

}  // namespace tarvo
