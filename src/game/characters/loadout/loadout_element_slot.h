/*
 * Declares a slot with two ways in: dropped cards, which pass through SetItem and the callbacks,
 * and direct model loads, which need no card. Both end in the LoadCharacterModel overload that
 * takes a skin and a colour. onElementConfigured reports that the current request is settled, also
 * when the loader brought no model; a request that was overtaken reports nothing.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/rules/gem_color_code.h"
#include "game/shell/widgets/drag/drop_slot.h"

namespace tarvocore {
class CharacterDatabaseElement;
}

namespace tarvo {

class Label;
class LoadoutElement;
class LoadoutWidget;
class ParticleSystem;
class SpawnEffectController;
struct LoadoutCharacter;

/// One slot of the loadout widget: takes a dragged character card and shows that character's model on its
/// anchor. The placed card (`Element`) and the model (`LoadedCharacterId`) are apart, because some screens
/// show models with no card.
class LoadoutElementSlot : public DropSlot, public ClickListener {
 public:
  enum class InteractionMode {
    Preview,     ///< No empty-slot effect, and nothing is dragged out.
    Assignment,  ///< For editing.
  };

  void Describe(Fields& fields) override;

  InteractionMode Mode() const { return mode; }
  void SetMode(InteractionMode value);

  LoadoutElement* Element() const { return element.Get(); }
  const std::optional<std::string>& LoadedCharacterId() const { return loadedCharID; }
  const std::string& LoadedCharSkinID() const { return loadedSkinId; }
  int LoadedCharColorIndex() const { return loadedColorIndex; }
  Node* UIAnchor() const { return uiAnchor.Get(); }
  Node* ModelAnchor() const { return modelAnchor.Get(); }
  void SetModelAnchor(Node& anchor) { modelAnchor = anchor; }
  Node* LoadedModel() const { return loadedCharacterModel.Get(); }
  // True from the start of a load until the newest request is answered, even if that answer is a
  // failure or the slot was emptied meanwhile.
  bool IsLoadingModel = false;

  // Returns false without taking the card when the slot is closed, a callback refuses, or the item
  // is not a loadout card.
  bool SetItem(DragHandler& item) override;
  bool ReleaseCurrentItem() override;
  void OnReleaseItem() { ReleaseCurrentItem(); }
  void OnDrag(PointerEvent& pointer) override;
  void OnPointerClick(PointerEvent& pointer) override;

  void LoadCharacterModel(LoadoutElement& card, bool force);
  // Takes skin and colour from the player's record of the character; without a record it uses the
  // base model in colour 0.
  void LoadCachedCharacterModel(const std::string& characterId, bool force, bool fromDescription);
  // With force, a look that is already loaded is loaded again. With fromDescription, the spawn
  // effect and its sound are left out.
  void LoadCharacterModel(const std::string& characterId, const std::string& skinId, int colorIndex,
                          bool force, bool fromDescription);
  /// An absent and an empty id differ.
  bool HasLoadedCharacter(const std::optional<std::string>& characterId, const std::string& skinId,
                          int colorIndex) const;
  static std::string GetModelId(const std::optional<std::string>& characterId, const std::string& skinId);
  /// Forgets the model without destroying it.
  void ClearLoadedCharacter();
  /// Destroys the model and its colour effects, and keeps what was loaded on record.
  void UnloadModel();

  LoadoutCharacter* GetLoadoutCharacter() const;
  const tarvocore::CharacterDatabaseElement* GetDatabaseCharacter() const;
  void LoadSlotEffects(tarvocore::GemColorCode color);

  void Select();
  void Deselect();
  void OnLoadoutWidgetActivated(bool state);

  Event<LoadoutElementSlot&> onSlotSelected;
  Event<> onElementConfigured;
  /// Installed by the widget.
  std::function<void(LoadoutElement*, const std::optional<std::string>&)> onElementDescriptionClick;
  // Returns the slot that the card comes from, or null if there is none; SetItem then releases
  // that slot or swaps with it.
  std::function<LoadoutElementSlot*(LoadoutElement&)> onItemDroppedValidate;
  // May stay empty, in which case it refuses no drop.
  std::function<bool()> canReceiveDrop;
  bool IsClickable = true;
  // Writing this field does not refresh the empty-slot effect by itself; that follows at the next
  // state update, such as a SetMode call.
  bool AllowDraggingIn = true;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  LoadoutWidget* Widget() const;
  void UpdateSlotState();
  // What a load was asked for, copied into the callback so that the answer can be compared with
  // the slot's state at arrival.
  struct ModelRequest {
    std::string CharacterId;
    std::string SkinId;
    int ColorIndex = 0;
    std::optional<std::string> PreviousId;
    bool FromDescription = false;
    int Number = 0;
  };
  void OnModelLoaded(Node* model, const ModelRequest& request);
  void ConfigureModel(Node& model);
  static void DisableProps(Node& model);
  void FixAnimationBug();
  void PlaySpawnEffect(bool fromDescription);
  static Routine PlaySpawnSound(Handle<LoadoutElementSlot> slot);

  Handle<Label> nameLabel;
  Handle<Node> modelAnchor;
  float modelScale = 1;
  // The node that UnloadModel destroys. It is kept apart from loadedCharacterModel so that
  // ClearLoadedCharacter can forget the character while the node can still be found and removed.
  Handle<Node> elementModel;
  Handle<Node> loadedCharacterModel;
  std::optional<std::string> loadedCharID;
  std::string loadedSkinId;
  // Stands at -1 while no model is on record.
  int loadedColorIndex = -1;
  bool isSelected = false;
  Handle<Node> emptySlotEffectPrefab;
  Handle<Node> spawnEffectPrefab;
  Handle<Node> baseSlotEffect;
  Handle<Node> mainSlotEffect;
  Handle<Node> emptySlotEffect;
  Handle<ParticleSystem> spawnEffect;
  std::string modelLayer = "UI";
  bool useShadow = true;
  float shadowScale = 1;
  Handle<Node> uiAnchor;
  Handle<SpawnEffectController> spawnEffectController;
  bool isDestroyed = false;
  InteractionMode mode = InteractionMode::Preview;
  Handle<LoadoutElement> element;
  // Number of the newest load; it only grows, and a release does not change it.
  int latestModelRequest = 0;
};

}  // namespace tarvo
