#pragma once

#include "core/progression/shop.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Camera;
class CharacterProgressBar;
class Font;
class Image;
class Label;
class ParticleSystem;
class ShopPriceTag;
class Sprite;

/// The stall behind the shop's shelves: the featured character on its stand, a chest on each stand of the
/// shelf with its price, and an effect when the shelves are refilled. The shop makes a new one each time that
/// it opens. It lies in the shop's canvas, whose camera draws it unless its template names another.
class ShopSceneManager : public Component {
 public:
  enum class StoreTab { Cards, Chests, Currency };

  void Describe(Fields& fields) override;

  /// Where the chest stands are on the screen, in pixels, in the order of their tags.
  const std::vector<Vec2>& GachaScreenPositions() const { return gachaScreenPositions; }
  /// The last model to arrive stays on the stand.
  void SetCharacterInScene(const std::string& characterId, bool faded);
  void SetGachaCatalogInScene(const std::vector<tarvocore::CatalogItemPtr>& gachaItems,
                              const std::vector<Handle<Node>>& chestTemplates);
  void SetSceneState(int catalog);
  void PlaySwapShopEffect();
  void Exposed_OnCharacterClick();

  const std::string& LoadedCharacterId() const { return loadedCharacterId; }
  bool IsLoadingCharacterModel() const { return LoadingCharacterModel; }

 protected:
  void OnCreate() override;

 private:
  void Stand(Node& model, const std::string& characterId, bool faded);

  Handle<Camera> SceneCamera;
  Handle<Node> CharacterPosition;
  Handle<Node> GachaContainer;
  std::vector<Handle<ShopPriceTag>> GachaPriceTags;
  /// How a chest stands on its tag, whose own size the price keeps.
  float ChestScale = 1;
  Vec3 ChestRotation{};
  Handle<ParticleSystem> SwapShopEffect;
  /// Where a tap on the stand opens the character's description.
  Handle<Node> CharacterTapArea;
  Handle<Node> LoadedCharacterModel;
  std::string loadedCharacterId;
  bool LoadingCharacterModel = false;
  std::vector<Vec2> gachaScreenPositions;
};

/// The picture, name, background, badge and price of one shop tile, which fades from one item to the next.
class ShopSceneItem : public Component {
 public:
  enum class ItemState { Created, Visible, Hidden, FadingIn, FadingOut };

  void Describe(Fields& fields) override;

  /// At once the first time; later, once the item shown has faded out.
  void Configure(const tarvocore::CatalogItemPtr& catalogItem);
  Handle<ParticleSystem> FadeInEffect() const { return FadeInParticle; }
  Handle<ParticleSystem> FadeOutEffect() const { return FadeOutParticle; }
  void Hide(bool instantHide);
  ItemState CurrentState() const { return currentState; }
  float CurrentFade() const { return currentFade; }

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  void SetItem(const tarvocore::CatalogItem& item);
  void SetText(const tarvocore::CatalogItem& item);
  void SetBackgroundImage(const tarvocore::CatalogItem& item);
  void SetSkillProgressionBar(const std::string& skillId);
  void FadeIn();
  void FadeOut();
  void SetCurrentFade();

  Handle<Node> SaleItemObject;
  Handle<Label> ItemPrizeLabel;
  float FadeInTime = 0.15F;
  float FadeOutTime = 0.15F;
  Handle<ParticleSystem> FadeInParticlePrefab;
  Handle<ParticleSystem> FadeOutParticlePrefab;
  std::vector<Handle<Node>> ConfigurableItems;
  Handle<Label> ItemNameLabel;
  Handle<Image> BackgroundImage;
  Handle<CharacterProgressBar> SkillProgressionBar;
  /// Taken once from the effect pool, and played again at every fade.
  Handle<ParticleSystem> FadeInParticle;
  Handle<ParticleSystem> FadeOutParticle;

  float currentFade = 0;
  float CurrentFadeTime = 0;
  float FadeInSpeed = 1;
  float FadeOutSpeed = 1;
  tarvocore::CatalogItemPtr ItemPendingToConfigure;
  std::shared_ptr<Sprite> DefaultBackground;
  std::shared_ptr<Font> DefaultFont;
  ItemState currentState = ItemState::Created;
  Handle<Image> CurrentSpriteRenderer;
};

}  // namespace tarvo
