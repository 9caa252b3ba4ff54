/*
 * Dresses the shop's stalls: a character on its stand, chests above their price tags, and tiles
 * that fade from one catalog item to the next. The scene manager loads the character
 * asynchronously, replaces the one standing there, and switches stand and chests with the selected
 * tab. Each tile is a small state machine: a new item waits as pending while the old one fades
 * out, is put in place at the moment the tile is hidden, and then fades in. Update advances the
 * fade, and SetCurrentFade both applies the alpha and makes the change of state.
 */
#include "game/shop/shop_scene_manager.h"

#include "engine/assets/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/rendering/character_shadow.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/content/resource_constants.h"
#include "game/shop/description_link.h"
#include "game/shop/shop_assets.h"
#include "game/shop/shop_price_tag.h"
#include "game/shop/shop_screen.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopSceneManager> MANAGER_REGISTRATION("ShopSceneManager");
const RegisterComponent<ShopSceneItem> ITEM_REGISTRATION("ShopSceneItem");

constexpr const char* CHARACTERS_LAYER = "Characters";

void PlayParticle(const Handle<ParticleSystem>& effect) {
  if (!effect) return;
  effect->GetNode().SetActive(true);
  effect->Play();
}

/// One of a tile's fade effects, from the shared pool; null without a template.
ParticleSystem* SpawnFadeEffect(const Handle<ParticleSystem>& effectTemplate, Node& tile) {
  // The pool belongs to the battle manager's effects, so without either of them the tile simply
  // fades without particles.
  if (!effectTemplate) return nullptr;
  const auto battle = BattleManager::instance();
  if (!battle || !battle->VFXManager) return nullptr;
  ParticleSystem& effect = battle->VFXManager->SpawnShopFadeParticleVFX(*effectTemplate, &tile);
  effect.GetNode().ResetLocalTransform();
  effect.GetNode().SetLayerRecursively(tile.Layer());
  return &effect;
}

/// Blob shadows under the model's joints, on the floor of the stand it stands on.
void AddShadow(Node& model) {
  const Node* shadowTemplate = Templates::Find(ResourceConstants::CHARACTER_SHADOW_PREFAB);
  if (!shadowTemplate) return;
  Node& shadow = Instantiate(*shadowTemplate, &model);
  shadow.ResetLocalTransform();
  shadow.SetLayerRecursively(model.Layer());
  if (auto* blobs = shadow.Get<CharacterShadow>()) blobs->Init(model, /*isLocal=*/true, 1.0F);
}

}  // namespace

void ShopSceneManager::Describe(Fields& fields) {
  fields.Optional("SceneCamera", SceneCamera);
  fields.Optional("CharacterPosition", CharacterPosition);
  fields.Optional("GachaContainer", GachaContainer);
  fields.Optional("GachaPriceTags", GachaPriceTags);
  fields.Optional("ChestScale", ChestScale);
  fields.Optional("ChestRotation", ChestRotation);
  fields.Optional("SwapShopEffect", SwapShopEffect);
  fields.Optional("CharacterTapArea", CharacterTapArea);
  fields.Handler("Exposed_OnCharacterClick", &ShopSceneManager::Exposed_OnCharacterClick);
}

// Records where each chest's price tag lies on the screen, in the order of GachaPriceTags. Without
// a camera of its own the manager borrows the canvas's; with neither, the list stays empty.
void ShopSceneManager::OnCreate() {
  if (!SceneCamera) {
    if (const auto* canvas = GetNode().GetInParent<Canvas>()) SceneCamera = canvas->GetCamera();
  }
  if (!SceneCamera) return;
  for (const Handle<ShopPriceTag>& tag : GachaPriceTags) {
    const Vec3 onScreen = SceneCamera->WorldToScreenPoint(tag->GetNode().Position());
    gachaScreenPositions.emplace_back(onScreen.x, onScreen.y);
  }
}

// Loads the character's model and stands it in the scene when it arrives. Until then
// LoadingCharacterModel keeps taps on the stand from opening a description.
void ShopSceneManager::SetCharacterInScene(const std::string& characterId, bool faded) {
  LoadingCharacterModel = true;
  CharacterLoader::LoadModelWithAnimator(
      characterId, AnimType::Select,
      [manager = Handle<ShopSceneManager>(this), characterId, faded](Node* model) {
        // The shop may have closed during the load. The model then has no owner, so it is
        // destroyed here.
        if (!manager) {
          if (model) model->Destroy();
          return;
        }
        // Cleared even when no model came, or taps would stay blocked. In that case the previous
        // character keeps its place.
        manager->LoadingCharacterModel = false;
        if (model) manager->Stand(*model, characterId, faded);
      });
}

// Takes over the loaded model. The previous one is destroyed and its id cleared first, so that the
// id never names a character that is no longer standing. Without a stand the new model is
// destroyed as well.
void ShopSceneManager::Stand(Node& model, const std::string& characterId, bool faded) {
  if (LoadedCharacterModel) LoadedCharacterModel->Destroy();
  LoadedCharacterModel = nullptr;
  loadedCharacterId.clear();
  if (!CharacterPosition) return model.Destroy();
  model.SetParent(&*CharacterPosition, Keep::Local);
  model.ResetLocalTransform();
  // The stand carries the canvas's units, so the start size of a battle applies in them.
  model.SetLocalScale(PuzzleDefinition::Instance()->Player1Position.StartScale);
  // Set before AddShadow, which copies the model's layer to the shadow.
  model.SetLayerRecursively(Layers::Named(CHARACTERS_LAYER));
  AddShadow(model);
  if (faded) CharacterLoader::AddFadeToCharacter(model);
  LoadedCharacterModel = &model;
  loadedCharacterId = characterId;
}

// Pairs items with price tags by index. With three tags and two items, the third tag is hidden;
// items beyond the last tag are not shown.
void ShopSceneManager::SetGachaCatalogInScene(const std::vector<tarvocore::CatalogItemPtr>& gachaItems,
                                              const std::vector<Handle<Node>>& chestTemplates) {
  for (std::size_t i = 0; i < GachaPriceTags.size(); ++i) {
    ShopPriceTag& tag = *GachaPriceTags[i];
    if (i >= gachaItems.size()) {
      tag.GetNode().SetActive(false);
      continue;
    }
    const tarvocore::CatalogItem& item = *gachaItems[i];
    // An item without a matching template still gets its price tag, just no chest.
    if (const Handle<Node> chest = ShopAssets::FindNamed(chestTemplates, item.IconOrPrefabName)) {
      Node& model = Instantiate(*chest, &tag.GetNode());
      model.ResetLocalTransform();
      model.SetLocalScale(Vec3(ChestScale));
      model.SetLocalEuler(ChestRotation);
      model.SetLayerRecursively(tag.GetNode().Layer());
      if (auto* shadow = model.Get<CharacterShadow>()) shadow->Init(model, /*isLocal=*/true, 1.0F);
    }
    tag.Configure(item, 1, 0, true);
  }
}

// Shows the stand and its tap area on the cards tab and the chests on theirs; another tab hides
// them all.
void ShopSceneManager::SetSceneState(int catalog) {
  if (CharacterPosition) CharacterPosition->SetActive(catalog == static_cast<int>(StoreTab::Cards));
  if (CharacterTapArea) CharacterTapArea->SetActive(catalog == static_cast<int>(StoreTab::Cards));
  if (GachaContainer) GachaContainer->SetActive(catalog == static_cast<int>(StoreTab::Chests));
}

void ShopSceneManager::PlaySwapShopEffect() {
  PlayParticle(SwapShopEffect);
}

// Opens the description of the standing character. Taps are ignored while a model loads, the store
// is busy, or rewards or the confirmation panel are in front.
void ShopSceneManager::Exposed_OnCharacterClick() {
  const auto shop = Store::instance()->Shop;
  if (LoadingCharacterModel || loadedCharacterId.empty() || Store::instance()->Busy()) return;
  if (shop && (shop->ShowingRewards() || shop->IsShowingConfirmPopup)) return;
  ShopDescriptions::Open(loadedCharacterId);
}

void ShopSceneItem::Describe(Fields& fields) {
  fields.Optional("SaleItemObject", SaleItemObject);
  fields.Optional("ItemPrizeLabel", ItemPrizeLabel);
  fields.Optional("FadeInTime", FadeInTime);
  fields.Optional("FadeOutTime", FadeOutTime);
  fields.Optional("FadeInParticlePrefab", FadeInParticlePrefab);
  fields.Optional("FadeOutParticlePrefab", FadeOutParticlePrefab);
  fields.Optional("ConfigurableItems", ConfigurableItems);
  fields.Optional("ItemNameLabel", ItemNameLabel);
  fields.Optional("BackgroundImage", BackgroundImage);
  fields.Optional("SkillProgressionBar", SkillProgressionBar);
}

void ShopSceneItem::OnCreate() {
  // Spawned once per tile and replayed for each fade.
  FadeInParticle = SpawnFadeEffect(FadeInParticlePrefab, GetNode());
  FadeOutParticle = SpawnFadeEffect(FadeOutParticlePrefab, GetNode());
  // Speeds are the share of a fade done per second: a time of 0.5 gives 2. A time of zero or less
  // would divide badly, so it falls back to 1, and FadeIn and FadeOut test for it themselves.
  FadeInSpeed = FadeInTime > 0 ? 1 / FadeInTime : 1;
  FadeOutSpeed = FadeOutTime > 0 ? 1 / FadeOutTime : 1;
  for (const Handle<Node>& visual : ConfigurableItems)
    visual->SetActive(false);
  // The template's own background and font are kept, because a tile is reused and must find its
  // way back from a skill's rarity look.
  if (BackgroundImage) DefaultBackground = BackgroundImage->GetSprite();
  if (ItemNameLabel) DefaultFont = ItemNameLabel->GetFont();
}

// Gives the tile an item. The first one is set directly; a later one waits until the old one has
// faded out. Calling again during that fade replaces the waiting item, so the latest call wins.
void ShopSceneItem::Configure(const tarvocore::CatalogItemPtr& catalogItem) {
  GetNode().SetActive(true);
  CurrentFadeTime = 1;
  if (currentState == ItemState::Created) {
    SetItem(*catalogItem);
    // Set after SetItem, whose FadeIn has already begun: the first item stands at full alpha at
    // once, while the fade's clock runs on and its particles play.
    currentFade = 1;
    return SetCurrentFade();
  }
  ItemPendingToConfigure = catalogItem;
  FadeOut();
}

void ShopSceneItem::Hide(bool instantHide) {
  // Dropping the pending item is what makes the fade-out end with the tile switched off instead of
  // with a new item.
  ItemPendingToConfigure = nullptr;
  CurrentFadeTime = 1;
  if (!instantHide) return FadeOut();
  currentFade = 0;
  SetCurrentFade();
}

// Puts an item on the tile: picks its visual, starts loading its icon, sets text and background,
// and begins the fade-in.
void ShopSceneItem::SetItem(const tarvocore::CatalogItem& item) {
  SetSkillProgressionBar("");
  if (SaleItemObject) SaleItemObject->SetActive(item.IsOffer);
  Handle<Node> visual;
  for (const Handle<Node>& candidate : ConfigurableItems) {
    // Visuals are matched by node name against the item's icon name. Without a match they all stay
    // off and the tile shows just its text and background.
    const bool matches = candidate->Name() == item.IconOrPrefabName;
    candidate->SetActive(matches);
    if (matches) visual = candidate;
  }
  Image* image = visual ? visual->Get<Image>() : nullptr;
  const auto& database = GameData::CharacterDB();
  // Runs when the icon has loaded. The image is held by handle because the tile may be gone by
  // then, and a missing sprite leaves the image disabled.
  const auto showIcon = [image = Handle<Image>(image)](std::shared_ptr<Sprite> sprite) {
    if (!image || !sprite) return;
    image->SetSprite(std::move(sprite));
    image->SetEnabled(true);
  };
  if (visual && database.ContainsCharacter(item.ItemID) && image) {
    // Emptied and disabled until the new portrait arrives, so that the previous item's picture is
    // not seen under the new name.
    image->SetSprite(nullptr);
    image->SetEnabled(false);
    CharacterLoader::LoadIcon(item.ItemID, IconType::CharacterPortrait, showIcon);
  }
  if (visual && database.ContainsAbility(item.ItemID)) {
    // An empty id hides the progress bar, so a skill that is sold out shows none.
    SetSkillProgressionBar(item.IsSoldOut() ? "" : item.ItemID);
    if (image) {
      image->SetSprite(nullptr);
      image->SetEnabled(false);
      CharacterLoader::LoadSkillIcon(tarvocore::Reward::GetCharacterIdFromSkillReward(item.ItemID),
                                     item.ItemID, SkillIconType::Mini, showIcon);
    }
  }
  SetText(item);
  SetBackgroundImage(item);
  CurrentSpriteRenderer = image;
  // The newly chosen image takes the tile's present alpha; otherwise it would flash at its old one
  // before the first update.
  if (image) image->SetAlpha(currentFade);
  if (ItemPrizeLabel) ItemPrizeLabel->SetText(fmt::format("{} {}", item.Price, item.Currency));
  FadeIn();
}

// Skills show their name in the font of their rarity, characters in the default font; an item that
// is neither shows no name.
void ShopSceneItem::SetText(const tarvocore::CatalogItem& item) {
  if (!ItemNameLabel) return;
  const auto& database = GameData::CharacterDB();
  const auto& looks = *PuzzleDefinition::Instance();
  if (const auto* skill = database.GetAbility(item.ItemID)) {
    if (skill->Rarity >= 0 && skill->Rarity < std::ssize(looks.RarityFonts))
      ItemNameLabel->SetFont(looks.RarityFonts[skill->Rarity]);
    ItemNameLabel->SetTerm(skill->DisplayName);
  } else if (const auto* character = database.GetCharacter(item.ItemID)) {
    ItemNameLabel->SetFont(DefaultFont);
    ItemNameLabel->SetTerm(character->Name);
  } else {
    ItemNameLabel->SetText("");
  }
}

void ShopSceneItem::SetBackgroundImage(const tarvocore::CatalogItem& item) {
  if (!BackgroundImage) return;
  const auto& backgrounds = PuzzleDefinition::Instance()->SkillRarityUIBackgrounds;
  const auto* skill = GameData::CharacterDB().GetAbility(item.ItemID);
  // A rarity outside the list falls back to the default. With four backgrounds, rarity 3 takes the
  // last one and rarity 4 the default.
  const bool hasOwn = skill && skill->Rarity >= 0 && skill->Rarity < std::ssize(backgrounds);
  BackgroundImage->SetSprite(hasOwn ? backgrounds[skill->Rarity] : DefaultBackground);
}

// Shows the bar only for a skill that the player has unlocked; an empty or unknown id hides it.
void ShopSceneItem::SetSkillProgressionBar(const std::string& skillId) {
  if (!SkillProgressionBar) return;
  const auto* skill = skillId.empty() ? nullptr : PlayFabUserData::instance()->GetPlayerSkill(skillId);
  const bool shows = skill && skill->Unlocked();
  SkillProgressionBar->GetNode().SetActive(shows);
  if (shows) SkillProgressionBar->Configure(skillId, RewardFrameTypeId::skill);
}

// Restarts the fade's clock. With no fade time the tile goes to full alpha at once, without
// particles or the FadingIn state.
void ShopSceneItem::FadeIn() {
  CurrentFadeTime = 1;
  if (FadeInTime <= 0) {
    currentFade = 1;
    return SetCurrentFade();
  }
  currentState = ItemState::FadingIn;
  PlayParticle(FadeInParticle);
}

void ShopSceneItem::FadeOut() {
  CurrentFadeTime = 1;
  if (FadeOutTime <= 0) {
    currentFade = 0;
    return SetCurrentFade();
  }
  // From here Update lowers the alpha, and when the clock runs out SetCurrentFade brings in the
  // pending item or switches the tile off.
  currentState = ItemState::FadingOut;
  PlayParticle(FadeOutParticle);
}

// Moves the clock and the alpha by the same step. With a fade-out time of 0.5 the speed is 2, so a
// frame of 0.1 seconds takes 0.2 off both, and the fade lasts about five frames. Tiles in other
// states cost nothing more than the test.
void ShopSceneItem::Update() {
  const float step = Time::DeltaTime();
  if (currentState == ItemState::FadingOut) {
    CurrentFadeTime -= step * FadeOutSpeed;
    currentFade -= step * FadeOutSpeed;
  } else if (currentState == ItemState::FadingIn) {
    CurrentFadeTime -= step * FadeInSpeed;
    currentFade += step * FadeInSpeed;
  } else {
    return;
  }
  SetCurrentFade();
}

// Applies the alpha, and once the clock has run out settles the tile as visible or hidden. A tile
// still in the Created state has no fade to finish.
void ShopSceneItem::SetCurrentFade() {
  if (CurrentFadeTime <= 0 && currentState != ItemState::Created) {
    currentState = currentFade >= 1 ? ItemState::Visible : ItemState::Hidden;
    // The last step may overshoot, for example to -0.1 or 1.1, so the alpha is brought back into
    // range before it is applied or a new fade starts from it.
    currentFade = std::clamp(currentFade, 0.0F, 1.0F);
    if (currentState == ItemState::Hidden) {
      // The pending item is taken out before SetItem, whose FadeIn restarts the clock and leaves
      // the Hidden state. The next fade-out therefore does not show the same item again.
      if (const auto pending = std::exchange(ItemPendingToConfigure, nullptr)) {
        SetItem(*pending);
      } else {
        GetNode().SetActive(false);
      }
    }
  }
  // Reads the image after a possible SetItem above, so the alpha goes to the new item's image and
  // not to the old one.
  if (CurrentSpriteRenderer) CurrentSpriteRenderer->SetAlpha(currentFade);
}

}  // namespace tarvo
