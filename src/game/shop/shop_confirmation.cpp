/*
 * Shows one shop item in a panel with its texts, price and model, and lets the player browse on,
 * open a description or close. Configure opens the panel and hands over to ConfigurePanel, which
 * removes the last item's model, picks a Form and fills the panel for it; browsing and the return
 * from the description screen go straight to ConfigurePanel. Character, partner and currency
 * models arrive in asynchronous callbacks. The flags loadingModel and LoadingDummyModel hold back
 * input meanwhile and tell a late callback whether its model is still wanted. Closing runs through
 * TurnOffScreen to Cleanup, at once or after the closing animation.
 */
#include "game/shop/shop_confirmation.h"

#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"
#include "game/shop/description_link.h"
#include "game/shop/gacha_description.h"
#include "game/shop/shop_assets.h"
#include "game/shop/shop_price_tag.h"
#include "game/shop/shop_screen.h"
#include "game/shop/shop_skill_purchase_frame.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopConfirmation> REGISTRATION("ShopConfirmation");

constexpr const char* CHARACTERS_LAYER = "Characters";

/// The sparring partner of a skill card's animation, never seen.
constexpr const char* DUMMY_ID = "pelva_01";

// The flag picks the side in the battle manager's terms: the character on show is built as player
// 1, its sparring partner as player 2.
BattleCharacterParameters PanelParameters(bool isPlayer1, const std::string& characterId) {
  return BattleCharacterParameters(isPlayer1, characterId, 0, 1, {}, false);
}

/// At the model's anchor, in the pose and size that the panel gives it, lit as characters are. The anchor
/// carries the canvas's units, so the start size of a battle applies in them.
void PlaceOn(BattleCharacterController& controller, Node& anchor, float turn) {
  Node& node = controller.GetNode();
  node.SetParent(&anchor, Keep::Local);
  // The reset has to come before the scale and the turn, since it would wipe both out. The turn is
  // then multiplied onto the rotation the reset leaves, and a turn of 0 leaves that rotation
  // alone.
  node.ResetLocalTransform();
  node.SetLocalScale(PuzzleDefinition::Instance()->Player1Position.StartScale);
  if (turn != 0) node.SetLocalRotation(node.LocalRotation() * FromEuler({0, turn, 0}));
  node.SetLayerRecursively(Layers::Named(CHARACTERS_LAYER));
}

constexpr const char* UNLOCK_CHARACTER_TERM = "IDS_TARVO_D01_UI_STORE_POPUP_UNLOCK_CHARACTER";
constexpr const char* OFFER_DESCRIPTION_TERM = "IDS_TARVO_D01_UI_SYSTEMS_DESC_OFFER_PURCHASE";

void ShowIf(const auto& handle, bool shown) {
  if (handle) handle->GetNode().SetActive(shown);
}

void ShowNodeIf(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

/// "red", "green", "blue", "yellow" or "none", by the colour of the character's super; else empty.
std::string GetCharacterColorName(const std::string& characterId) {
  // An unknown character, or one whose super can't be found, leaves a null pointer here and ends
  // as the empty string. ConfigurePanel reads that as "light no icon".
  const auto& database = GameData::CharacterDB();
  const auto* character = database.GetCharacter(characterId);
  const auto* super = character ? character->GetSkill(character->Super) : nullptr;
  if (!super) return "";
  switch (super->Color) {
    case tarvocore::GemColorCode::R:
      return "red";
    case tarvocore::GemColorCode::G:
      return "green";
    case tarvocore::GemColorCode::B:
      return "blue";
    case tarvocore::GemColorCode::Y:
      return "yellow";
    case tarvocore::GemColorCode::N:
      return "none";
    default:
      return "";
  }
}

}  // namespace

void ShopConfirmation::Describe(Fields& fields) {
  fields.Optional("ItemNameLabel", ItemNameLabel);
  fields.Optional("ItemDescriptionLabel", ItemDescriptionLabel);
  fields.Optional("ItemAmountLabel", ItemAmountLabel);
  fields.Optional("FragmentAmountLabel", FragmentAmountLabel);
  fields.Optional("RemainingFragmentLabel", RemainingFragmentLabel);
  fields.Optional("CharacterFragmentGroup", CharacterFragmentGroup);
  fields.Optional("FragmentIconLabel", FragmentIconLabel);
  fields.Optional("PurchaseButton", PurchaseButton);
  fields.Optional("TapBackground", TapBackground);
  fields.Optional("ModelPosition", ModelPosition);
  fields.Optional("CurrencyModelPosition", CurrencyModelPosition);
  fields.Optional("CharacterRotation", CharacterRotation);
  fields.Optional("CurrencyModelRotation", CurrencyModelRotation);
  fields.Optional("ChestScale", ChestScale);
  fields.Optional("FragmentIcons", FragmentIcons);
  fields.Optional("InfoContainer", InfoContainer);
  fields.Optional("GachaInfoContainer", GachaInfoContainer);
  fields.Optional("OfferItems", OfferItems);
  fields.Optional("OfferContents", OfferContents);
  fields.Optional("OfferChestCaption", OfferChestCaption);
  fields.Optional("BrowseButtons", BrowseButtons);
  fields.Optional("SkillPurchaseFrame", SkillPurchaseFrame);
  fields.Optional("PurchaseEffectOrigin", PurchaseEffectOrigin);
  fields.Optional("FragmentsProgressBar", FragmentsProgressBar);
  fields.Optional("CharacterPurchaseEffectPrefab", CharacterPurchaseEffectPrefab);
  fields.Optional("CharacterPurchaseUIEffectPrefab", CharacterPurchaseUIEffectPrefab);
  fields.Optional("CharacterPurchaseEffectOrigin", CharacterPurchaseEffectOrigin);
  fields.Optional("CharacterPurchaseUIEffectOrigin", CharacterPurchaseUIEffectOrigin);
  fields.Optional("PriceTag", PriceTag);
  fields.Optional("ScreenAnimator", ScreenAnimator);
  fields.Optional("DelayBetweenAnimations", DelayBetweenAnimations);
  fields.Handler("OnPurchaseClick", &ShopConfirmation::OnPurchaseClick);
  fields.Handler("Exposed_Previous", &ShopConfirmation::Exposed_Previous);
  fields.Handler("Exposed_Next", &ShopConfirmation::Exposed_Next);
  fields.Handler("Exposed_OnModelAreaClick", &ShopConfirmation::Exposed_OnModelAreaClick);
  fields.Handler("Exposed_ScreenTap", &ShopConfirmation::Exposed_ScreenTap);
  fields.Handler("PlayCharacterEffects", &ShopConfirmation::PlayCharacterEffects);
  fields.Handler("Close", &ShopConfirmation::Close);
}

void ShopConfirmation::OnCreate() {
  Initialize();
}

void ShopConfirmation::OnDestroy() {
  // The screen is going: only what outlives it is let go.
  DestroyModel();
  // The handlers were subscribed with this object as their owner, so they must go before it does.
  // The store itself may already be gone at this point, hence the test.
  if (const auto store = Store::instance()) {
    store->OnPurchaseSucessful.Unsubscribe(this);
    store->OnPurchaseFailed.Unsubscribe(this);
    store->OnBusyStateChange.Unsubscribe(this);
  }
}

// Reached from both OnCreate and Configure, so whichever runs first does the work and the guard
// turns the other into a no-op. Without it the effects would be instantiated twice and the
// animator callback subscribed twice.
void ShopConfirmation::Initialize() {
  if (Initialized) return;
  if (!PriceTag) PriceTag = GetNode().GetInChildren<ShopPriceTag>(Search::IncludeInactive);
  if (!ScreenAnimator) ScreenAnimator = GetNode().Get<Animator>();
  // Gives an empty handle when either the prefab or its origin is missing. PlayCharacterEffects
  // tests the handles, so a layout may leave either effect out.
  const auto makeEffect = [](const Handle<ParticleSystem>& effect, const Handle<Node>& origin) {
    if (!effect || !origin) return Handle<ParticleSystem>();
    ParticleSystem& instance = Instantiate(*effect, &*origin);
    instance.GetNode().ResetLocalTransform();
    return Handle<ParticleSystem>(instance);
  };
  CharacterPurchaseEffectInstance = makeEffect(CharacterPurchaseEffectPrefab, CharacterPurchaseEffectOrigin);
  CharacterPurchaseUIEffectInstance =
      makeEffect(CharacterPurchaseUIEffectPrefab, CharacterPurchaseUIEffectOrigin);
  if (auto* callback = GetNode().Get<GenericAnimationCallback>())
    callback->onStateExit.Subscribe(this, &ShopConfirmation::AnimatorCallback);
  Initialized = true;
}

// The order of the tests decides. An offer is an Offer whatever its icon key says, a chest is
// known by its id alone, and an item that matches none of the tests counts as a currency pack. The
// store must exist when this is called.
ShopConfirmation::Form ShopConfirmation::FormOf(const tarvocore::CatalogItem& item) {
  if (item.IsOffer) return Form::Offer;
  if (Store::instance()->IsGacha(item.ItemID)) return Form::Gacha;
  if (item.IconOrPrefabName == CHARACTER_ICON_KEY) return Form::CharacterCards;
  if (item.IconOrPrefabName == SKILL_ICON_KEY) return Form::SkillCards;
  return Form::CurrencyPack;
}

void ShopConfirmation::Configure(const CatalogItemPtr& catalogItem, int itemIndex,
                                 const tarvocore::GachaDefinition* gachaDefinition) {
  // A panel closed earlier still has closing set, which would make InteractCondition refuse all
  // input, so it is cleared on each opening.
  closing = false;
  AnimateCharacter = false;
  reloadRetries = 0;
  Initialize();
  ConfiguredCatalogItemIndex = itemIndex;
  ConfiguredCatalogIndex = static_cast<int>(Store::instance()->GetCatalogIndexOfItem(catalogItem->ItemID));
  GetNode().SetActive(true);
  // ConfigurePanel is also called without this method when the item changes inside an open panel.
  // What belongs to the opening itself, such as activating the node and subscribing to the store,
  // therefore stays here.
  ConfigurePanel(catalogItem, gachaDefinition);
  Subscribe();
  // With an animator, the panel is ready once its opening has settled.
  if (!HasAnimator() && TutorialState::IsInMainTutorial()) TutorialState::instance()->ShopConfirmationReady();
}

bool ShopConfirmation::HasAnimator() const {
  return ScreenAnimator && ScreenAnimator->Controller();
}

// Called whenever the animator leaves a state. If the idle state is now current, the opening has
// just ended; any other current state is taken as the end of the closing, and the panel cleans up.
// The active test keeps a callback that comes after Cleanup from running it again.
void ShopConfirmation::AnimatorCallback(int, int) {
  if (!HasAnimator() || !GetNode().IsActiveSelf()) return;
  if (!ScreenAnimator->CurrentState().IsName(IDLE_STATE)) return Cleanup();
  if (TutorialState::IsInMainTutorial()) TutorialState::instance()->ShopConfirmationReady();
}

void ShopConfirmation::Subscribe() {
  // Configure may run several times before a Cleanup, and the flag keeps each handler registered
  // once. Cleanup unsubscribes and clears the flag, so the next Configure subscribes afresh.
  if (std::exchange(subscribed, true)) return;
  const auto store = Store::instance();
  store->OnPurchaseSucessful.Subscribe(this, &ShopConfirmation::OnPurchaseSuccess);
  store->OnPurchaseFailed.Subscribe(this, &ShopConfirmation::OnPurchaseFailed);
  store->OnBusyStateChange.Subscribe(this, &ShopConfirmation::OnStoreStateChange);
}

void ShopConfirmation::ConfigurePanel(const CatalogItemPtr& item,
                                      const tarvocore::GachaDefinition* gachaDefinition) {
  // The old model goes before the new item is stored and its form handled, since the loaders below
  // only add models. Hiding the icons, the chest caption and the chest info here as well means
  // that each case has only to turn on what it needs.
  DestroyModel();
  AnimateCharacter = false;
  ShowNodeIf(InfoContainer, true);
  // Must be set before UpdatePanel, which passes it to the skill frame, and before any text is
  // translated with this panel, as GetParameterValue answers from it.
  configuredCatalogItem = item;
  for (const Handle<Node>& icon : FragmentIcons)
    icon->SetActive(false);
  ShowNodeIf(TapBackground, false);
  if (PurchaseButton) PurchaseButton->SetInteractable(!item->IsSoldOut());
  const Form form = FormOf(*item);
  // This has to stay ahead of the switch: an offer that holds a chest turns the same container on
  // again in ShowOfferContents.
  if (form != Form::Gacha) ShowIf(GachaInfoContainer, false);
  ShowNodeIf(OfferContents, form == Form::Offer);
  ShowNodeIf(OfferChestCaption, false);
  // The shop has one offer, and the lists that the arrows go through hold no offer.
  for (const Handle<Node>& arrow : BrowseButtons)
    ShowNodeIf(arrow, form != Form::Offer);
  switch (form) {
    case Form::Offer:
      ShowOfferContents(*item);
      return UpdatePanel(*item, true, false, false, false);
    case Form::Gacha: {
      ShowChest(*item);
      UpdatePanel(*item, true, false, false, false);
      // A definition follows the chest, so that browsing never shows another chest's contents.
      const tarvocore::GachaDefinition* definition = gachaDefinition;
      // Browsing and the return from the description screen pass no definition, so it is looked up
      // in two steps: the item id gives the rarity, and the rarity gives the contents. If rarity
      // "2" maps to this item's id, the definition is the entry "2" of the contents. With no match
      // it stays null, and Initialize is given null.
      if (!definition) {
        const auto store = Store::instance();
        const auto* perRarity = store->GetGachaPerRarity();
        const auto* contents = store->GetGachaContents();
        // The conditional yields a temporary map, which lives until the loop ends. The definition
        // outlasts the loop because it points into the store's contents and not into this map.
        for (const auto& [rarity, itemId] : perRarity ? *perRarity : std::map<std::string, std::string>()) {
          if (itemId == item->ItemID && contents && contents->contains(rarity))
            definition = &contents->at(rarity);
        }
      }
      if (GachaInfoContainer) {
        GachaInfoContainer->GetNode().SetActive(true);
        GachaInfoContainer->Initialize(definition, false);
      }
      return;
    }
    case Form::CharacterCards: {
      UpdatePanel(*item, false, false, true, false);
      if (FragmentsProgressBar) FragmentsProgressBar->Configure(item->ItemID, RewardFrameTypeId::ch);
      const std::string color = GetCharacterColorName(item->ItemID);
      for (const Handle<Node>& icon : FragmentIcons) {
        // An icon node is matched by its name, so the nodes in the layout must be called exactly
        // as GetCharacterColorName spells the colours. For "red" only the icons named "red" come
        // on, the others having been hidden above.
        if (!color.empty() && icon->Name() == color) icon->SetActive(true);
      }
      LoadCharacterModel(item->ItemID, item->IsSoldOut());
      // The icon callback doesn't check which item it was requested for, so OnDirectionClick waits
      // for this flag. Otherwise a late portrait could land on the next character's card.
      loadingIcon = true;
      // Clears the portrait of the item shown before, which would otherwise stay visible until the
      // new one has loaded.
      if (FragmentIconLabel) FragmentIconLabel->SetSprite(nullptr);
      CharacterLoader::LoadIcon(item->ItemID, IconType::CharacterPortrait,
                                WhileAlive(this, [this](std::shared_ptr<Sprite> sprite) {
                                  loadingIcon = false;
                                  if (FragmentIconLabel) FragmentIconLabel->SetSprite(std::move(sprite));
                                }));
      return;
    }
    case Form::SkillCards:
      ShowNodeIf(InfoContainer, false);
      UpdatePanel(*item, false, false, false, true);
      // A skill card's item id names the skill, so the character to load is derived from it. The
      // two loads run independently and may finish in either order.
      LoadCharacterModel(tarvocore::Reward::GetCharacterIdFromSkillReward(item->ItemID), item->IsSoldOut());
      LoadDummyModel();
      AnimateCharacter = true;
      ElapsedTimeAfterAnimation = 0;
      return;
    case Form::CurrencyPack:
      UpdatePanel(*item, true, false, false, false);
      LoadCurrencyModel(item->IconOrPrefabName);
      return;
  }
}

void ShopConfirmation::UpdatePanel(const tarvocore::CatalogItem& item, bool showDescription, bool showAmount,
                                   bool showCharacterFragmentPanel, bool showSkillPanel) {
  if (PriceTag) PriceTag->Configure(item, 1, 0, true);
  if (ItemNameLabel) ItemNameLabel->SetText(UIManager::TranslateTerm(item.DisplayName, this));
  if (ItemDescriptionLabel) {
    ItemDescriptionLabel->GetNode().SetActive(showDescription);
    // The two branches differ in type, so the result is a temporary string, whose life the const
    // reference extends to the end of this block. An offer without a description gets the general
    // offer text; any other item keeps its own term, even an empty one.
    const std::string& term =
        item.Description.empty() && item.IsOffer ? OFFER_DESCRIPTION_TERM : item.Description;
    ItemDescriptionLabel->SetText(UIManager::TranslateTerm(term, this));
  }
  if (ItemAmountLabel) {
    ItemAmountLabel->GetNode().SetActive(showAmount);
    ItemAmountLabel->SetText(item.Amount.empty() ? "" : fmt::format("{}", item.Amount.front()));
  }
  ShowNodeIf(CharacterFragmentGroup, showCharacterFragmentPanel);
  ShowIf(FragmentsProgressBar, showCharacterFragmentPanel);
  ShowIf(FragmentAmountLabel, showCharacterFragmentPanel);
  ShowIf(SkillPurchaseFrame, showSkillPanel);
  if (showSkillPanel && SkillPurchaseFrame) {
    SkillPurchaseFrame->Configure(configuredCatalogItem, [this](int amount) { OnSkillPurchase(amount); });
  }
  // Must follow the name label above: for character cards ShowCardTexts replaces the item's
  // display name with a common header.
  if (showCharacterFragmentPanel) ShowCardTexts();
}

void ShopConfirmation::ShowCardTexts() {
  if (RemainingFragmentLabel)
    RemainingFragmentLabel->SetText(UIManager::TranslateTerm(CHARACTER_CARDS_AVAILABLE_LOC_KEY, this));
  if (FragmentAmountLabel)
    FragmentAmountLabel->SetText(UIManager::TranslateTerm(UNLOCK_CHARACTER_TERM, this));
  if (ItemNameLabel) ItemNameLabel->SetText(UIManager::TranslateTerm(CHARACTER_HEADER_LOC_KEY, this));
}

/// The chest stands in the panel as it does on the stall; it opens on a screen of its own once bought.
void ShopConfirmation::ShowChest(const tarvocore::CatalogItem& item) {
  // The chest is copied from a prefab that the shop already holds, so it appears at once and no
  // loading flag is raised. It has no controller; DestroyModel removes it through
  // InstantiatedModel.
  const auto shop = Store::instance()->Shop;
  if (!shop || !ModelPosition) return;
  const Handle<Node> chest = ShopAssets::FindNamed(shop->GetGachaPrefabs(), item.IconOrPrefabName);
  if (!chest) return;
  Node& model = Instantiate(*chest, &*ModelPosition);
  model.ResetLocalTransform();
  model.SetLocalScale(Vec3(ChestScale));
  model.SetLayerRecursively(ModelPosition->Layer());
  InstantiatedModel = &model;
}

void ShopConfirmation::ShowOfferContents(const tarvocore::CatalogItem& offer) {
  // The panel's own slots are filled by the same rules as the tile's. The first content id with an
  // offer chest definition then supplies the chest info; without one, the caption and the
  // container stay hidden as ConfigurePanel left them.
  ShopButton::ShowOfferContents(OfferItems, offer, /*showsCharacterChest=*/false);
  const auto store = Store::instance();
  const auto chestId = std::ranges::find_if(
      offer.ContentIDs, [&](const std::string& id) { return store->GetOfferGachaDefinition(id) != nullptr; });
  if (chestId == offer.ContentIDs.end() || !GachaInfoContainer) return;
  ShowNodeIf(OfferChestCaption, true);
  GachaInfoContainer->GetNode().SetActive(true);
  GachaInfoContainer->Initialize(store->GetOfferGachaDefinition(*chestId), false);
}

// Loads in two steps, first the battle definition and then the model, because BuildCharacter needs
// both. A failure at either step lowers loadingModel, without which the panel would refuse to
// browse or close. The callbacks hold a handle and not a bare pointer, since the panel may be
// destroyed while they wait.
void ShopConfirmation::LoadCharacterModel(const std::string& characterId, bool faded) {
  if (!ModelPosition) return;
  loadingModel = true;
  const Handle<ShopConfirmation> panel(this);
  CharacterLoader::LoadDefinition(
      characterId, CharacterLoader::DefinitionType::BattleDef,
      [panel, characterId, faded](std::shared_ptr<CharacterDefinition> definition) {
        if (!panel) return;
        if (!definition) {
          panel->loadingModel = false;
          return;
        }
        CharacterLoader::LoadModelWithAnimator(
            characterId, AnimType::Info, [panel, characterId, definition, faded](Node* model) {
              if (!model) {
                if (panel) panel->loadingModel = false;
                return;
              }
              // The panel cleaned up meanwhile.
              if (!panel || !panel->loadingModel) return model->Destroy();
              panel->loadingModel = false;
              panel->BuildCharacter(*model, characterId, definition, faded);
            });
      });
}

void ShopConfirmation::BuildCharacter(Node& model, const std::string& characterId,
                                      std::shared_ptr<CharacterDefinition> definition, bool faded) {
  // Only the character goes: the opponent may have arrived first.
  DestroyCharacterController();
  // DestroyCharacterController clears InstantiatedModel when there was a character, so what is
  // destroyed here can only be a model without a controller.
  if (InstantiatedModel) InstantiatedModel->Destroy();
  if (faded) CharacterLoader::AddFadeToCharacter(model);
  const auto battle = BattleManager::instance();
  BattleCharacterController& controller =
      battle->BuildCharacter(PanelParameters(true, characterId), std::move(definition), model, true, 0, true);
  PlaceOn(controller, *ModelPosition, CharacterRotation);
  // The character takes the battle manager's player 1 place, as the sparring partner takes that of
  // player 2 in LoadDummyModel.
  battle->Player1BattleController = controller;
  InstantiatedCharacterController = controller;
  InstantiatedModel = &model;
}

// Follows the same two steps as LoadCharacterModel but has a flag of its own, so that neither load
// can end the other's wait.
void ShopConfirmation::LoadDummyModel() {
  if (!ModelPosition) return;
  LoadingDummyModel = true;
  const Handle<ShopConfirmation> panel(this);
  CharacterLoader::LoadDefinition(
      DUMMY_ID, CharacterLoader::DefinitionType::BattleDef,
      [panel](std::shared_ptr<CharacterDefinition> definition) {
        if (!panel) return;
        if (!definition) {
          panel->LoadingDummyModel = false;
          return;
        }
        CharacterLoader::LoadModelWithAnimator(DUMMY_ID, AnimType::Battle, [panel, definition](Node* model) {
          if (!model) {
            if (panel) panel->LoadingDummyModel = false;
            return;
          }
          if (!panel || !panel->LoadingDummyModel) return model->Destroy();
          panel->LoadingDummyModel = false;
          if (panel->InstantiatedDummyModel) panel->InstantiatedDummyModel->Destroy();
          const auto battle = BattleManager::instance();
          BattleCharacterController& dummy =
              battle->BuildCharacter(PanelParameters(false, DUMMY_ID), definition, *model, true, 0, true);
          // The partner is turned 90 degrees less than the character at the same anchor: with a
          // CharacterRotation of 150 it stands at 60.
          PlaceOn(dummy, *panel->ModelPosition, panel->CharacterRotation - 90);
          dummy.SetVisibility(false);
          battle->Player2BattleController = dummy;
          panel->InstantiatedDummyController = dummy;
          panel->InstantiatedDummyModel = &dummy.GetNode();
          if (auto* events = model->GetInChildren<AnimationStateEventController>()) events->SetEnabled(false);
        });
      });
}

void ShopConfirmation::Update() {
  UpdateAnimation();
}

void ShopConfirmation::UpdateAnimation() {
  // The character may still be loading, or may have been removed for the description screen while
  // AnimateCharacter stays set, so its controller is tested on every frame.
  if (!AnimateCharacter || !InstantiatedCharacterController || !configuredCatalogItem) return;
  const auto* skill = GameData::CharacterDB().GetAbility(configuredCatalogItem->ItemID);
  if (!skill) return;
  const CharacterAnimType playing = InstantiatedCharacterController->GetCurrentAnimationType();
  if (playing != CharacterAnimType::Idle && playing != CharacterAnimType::None) return;
  // Time counts only while the character is idle, so the delay runs from the end of one move to
  // the start of the next. With a delay of 2 seconds and frames of 0.5, four idle frames bring the
  // count to 2.0 and the fifth plays the move.
  if (ElapsedTimeAfterAnimation < DelayBetweenAnimations) {
    ElapsedTimeAfterAnimation += Time::DeltaTime();
    return;
  }
  const CharacterAnimType move = CharacterAnimTypeExtension::Parse(skill->AnimType);
  if (move != CharacterAnimType::None) InstantiatedCharacterController->PlayAnimation(move);
  // Reset even when the skill has no move to play, so the next attempt comes after another full
  // delay and not on the next frame.
  ElapsedTimeAfterAnimation = 0;
}

void ShopConfirmation::LoadCurrencyModel(const std::string& name) {
  if (!CurrencyModelPosition) return;
  loadingModel = true;
  AssetBundleManager::LoadAssetFromBundleAsync<Template>(
      CURRENCY_MODELS_BUNDLE_NAME, name,
      [panel = Handle<ShopConfirmation>(this)](std::shared_ptr<Template> model) {
        // Not when the panel has cleaned up meanwhile.
        if (!panel || !std::exchange(panel->loadingModel, false) || !model) return;
        Node& shown = Instantiate(model->Root(), &*panel->CurrencyModelPosition);
        shown.ResetLocalTransform();
        shown.SetLocalRotation(FromEuler({0, panel->CurrencyModelRotation, 0}));
        panel->InstantiatedModel = &shown;
      });
}

void ShopConfirmation::DestroyCharacterController() {
  if (!InstantiatedCharacterController) return;
  // Gone already when the whole scene is being taken down.
  if (const auto battle = BattleManager::instance())
    battle->CleanupCinematicElements(InstantiatedCharacterController);
  // The battle manager gets to clean up its elements while the controller still exists. The model
  // goes with the controller's node, so InstantiatedModel is cleared too and DestroyModel won't
  // destroy it a second time.
  InstantiatedCharacterController->GetNode().Destroy();
  InstantiatedCharacterController = nullptr;
  InstantiatedModel = nullptr;
}

void ShopConfirmation::DestroyModel() {
  // Comes first because it clears InstantiatedModel for a character. Whatever that handle still
  // holds at the end is a chest or a currency model, which is destroyed directly. Calling this
  // with nothing on show does nothing.
  DestroyCharacterController();
  if (InstantiatedDummyModel) InstantiatedDummyModel->Destroy();
  InstantiatedDummyModel = nullptr;
  InstantiatedDummyController = nullptr;
  if (InstantiatedModel) InstantiatedModel->Destroy();
  InstantiatedModel = nullptr;
}

bool ShopConfirmation::InteractCondition() const {
  const auto store = Store::instance();
  return !closing && !store->Busy() && !store->HasPendingRequests() && !waitingForCatalogUpdate &&
         !ShowingRewards() && !loadingModel && !LoadingDummyModel;
}

bool ShopConfirmation::ShowingRewards() const {
  const auto shop = Store::instance()->Shop;
  return shop && shop->ShowingRewards();
}

void ShopConfirmation::OnDirectionClick(bool isRight) {
  const auto store = Store::instance();
  // Browsing also waits for the portrait, which InteractCondition does not look at.
  if (closing || store->Busy() || ShowingRewards() || loadingModel || loadingIcon || LoadingDummyModel ||
      !store->Shop)
    return;
  const CatalogItemPtr next = store->Shop->GetNextItem(isRight, configuredCatalogItem);
  if (!next || next == configuredCatalogItem) return;
  const auto catalog = store->GetCatalogIndexOfItem(next->ItemID);
  ConfiguredCatalogIndex = static_cast<int>(catalog);
  // The index is the item's position in its own catalogue, so the fourth entry gives 3. An item
  // that isn't found there falls back to 0.
  if (const auto* items = store->GetCatalog(catalog)) {
    const auto found = std::ranges::find(*items, next);
    ConfiguredCatalogItemIndex = found == items->end() ? 0 : static_cast<int>(found - items->begin());
  }
  ConfigurePanel(next, nullptr);
}

void ShopConfirmation::Exposed_OnModelAreaClick() {
  if (!configuredCatalogItem || !InteractCondition()) return;
  const Form form = FormOf(*configuredCatalogItem);
  if (form != Form::CharacterCards && form != Form::SkillCards) return;
  const std::string characterId =
      tarvocore::Reward::GetCharacterIdFromSkillReward(configuredCatalogItem->ItemID);
  // The models go only if the description did open; otherwise the panel stays as it is.
  // OnDescriptionScreenClose builds them again by configuring the same item anew.
  if (ShopDescriptions::Open(characterId)) DestroyModel();
}

void ShopConfirmation::OnDescriptionScreenClose() {
  if (GetNode().IsActiveSelf() && configuredCatalogItem) ConfigurePanel(configuredCatalogItem, nullptr);
}

void ShopConfirmation::Exposed_ScreenTap() {
  if (const auto shop = Store::instance()->Shop; shop && shop->ShowingRewards())
    shop->Exposed_OnTapGachaBackground();
}

void ShopConfirmation::PlayCharacterEffects() {
  if (CharacterPurchaseEffectInstance) CharacterPurchaseEffectInstance->Play();
  // The sound belongs to the UI effect: without that instance nothing is heard, even if the other
  // effect plays.
  if (!CharacterPurchaseUIEffectInstance) return;
  CharacterPurchaseUIEffectInstance->Play();
  AudioManager::instance()->PlayOneShot("event:/UI/UI_VFX_BlueFire");
}

void ShopConfirmation::OnStoreStateChange(bool busy) {
  // When the store is free again the button comes back only for an item that isn't sold out, the
  // same rule that ConfigurePanel applies. With no item configured, only the store's state counts.
  if (PurchaseButton)
    PurchaseButton->SetInteractable(!busy && (!configuredCatalogItem || !configuredCatalogItem->IsSoldOut()));
  if (SkillPurchaseFrame && SkillPurchaseFrame->GetNode().IsActiveInHierarchy()) {
    SkillPurchaseFrame->RefreshButtonInteractability(!busy);
  }
}

void ShopConfirmation::Close() {
  if (InteractCondition()) TurnOffScreen();
}

void ShopConfirmation::TurnOffScreen() {
  // With an animator, a second call during the closing stops here, so the trigger is set only
  // once. Without one, there is no animation to wait for and the call goes on to Cleanup.
  if (std::exchange(closing, true) && HasAnimator()) return;
  // The closing animation's end cleans up.
  if (HasAnimator()) return ScreenAnimator->SetTrigger(CLOSE_TRIGGER);
  Cleanup();
}

void ShopConfirmation::Cleanup() {
  DestroyModel();
  // Lowering the two flags also cancels the loads under way: their callbacks find the flag down
  // and discard the model they bring.
  loadingModel = false;
  LoadingDummyModel = false;
  AnimateCharacter = false;
  if (const auto store = Store::instance()) {
    store->OnPurchaseSucessful.Unsubscribe(this);
    store->OnPurchaseFailed.Unsubscribe(this);
    store->OnBusyStateChange.Unsubscribe(this);
  }
  subscribed = false;
  GetNode().SetActive(false);
  // The list is emptied before its actions run, so each runs once and one that adds another
  // doesn't disturb the loop; the new one waits for the next closing. They run after the panel is
  // switched off and unsubscribed, so an action may configure it again without having that undone
  // here.
  for (auto& action : std::exchange(oneShotCloseActions, {}))
    action();
  onCloseAction();
}

// Supplies the values for named parameters in translated texts, from the item now configured. An
// unknown name, or a value that can't be had, gives nullopt and not an empty string. AMOUNT uses
// only the first entry: amounts of 50 and 100 give "50".
std::optional<std::string> ShopConfirmation::GetParameterValue(const std::string& name) {
  if (!configuredCatalogItem) return std::nullopt;
  const tarvocore::CatalogItem& item = *configuredCatalogItem;
  if (name == "CHARACTERNAME") {
    const auto* character = GameData::CharacterDB().GetCharacter(item.ItemID);
    return character ? std::optional(UIManager::TranslateTerm(character->Name)) : std::nullopt;
  }
  if (name == "REMAINING") return fmt::format("{}", item.Remaining);
  if (name == "AMOUNT")
    return item.Amount.empty() ? std::nullopt : std::optional(fmt::format("{}", item.Amount.front()));
  if (name == "PLAYERLEAGUE") {
    const auto* rank = PlayFabUserData::instance()->CurrentRankData();
    return rank ? std::optional(UIManager::TranslateTerm(rank->Name)) : std::nullopt;
  }
  if (name == "OFFERNAME") return UIManager::TranslateTerm(item.DisplayName);
  return std::nullopt;
}

}  // namespace tarvo
