#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/combat/player_loadout.h"
#include "core/rules/gem_color_code.h"
#include "engine/scene/behaviour.h"
#include "game/characters/loadout/loadout_element_slot.h"

namespace tarvo {

class Camera;
class CanvasScaler;
class LoadoutElement;
class RectTransform;
class TarvoScreen;
struct LoadoutCharacter;

/// What the character description screen offers to whoever opened it. That screen derives from this, and
/// the loadout widget fills both callbacks once the screen is set up.
class CharacterDescriptionLink {
 public:
  /// The skin and colour chosen when the player left.
  std::function<void(const std::string& skin, int color)> onExit;
  std::function<void(const LoadoutCharacter& character)> onCharacterLevelUp;

 protected:
  ~CharacterDescriptionLink() = default;
};

/// The three-slot loadout: a main character and two supports, each shown as a model. There is one at a time,
/// reached through `Instance`, which reads as null once it has been destroyed (an arena claimed for a match
/// destroys it). A host that finds none makes one with `CreateFromPrefab`, then calls `Initialize`.
///
/// It also opens the character description screen for the others (`ShowDescription`), and sends the edited
/// loadout to the backend (`SaveConfiguredLoadout`).
class LoadoutWidget : public Component {
 public:
  struct ColorBasedEffect {
    tarvocore::GemColorCode ColorCode = tarvocore::GemColorCode::N;
    Handle<Node> EffectPrefab;

    void Describe(Fields& fields);
  };

  struct SkinInfo {
    std::string Skin;
    std::optional<std::map<std::string, int>> Color;
  };

  using DescriptionExit = std::function<void(const std::optional<std::string>& skin, int color)>;
  using DescriptionLevelUp = std::function<void(const LoadoutCharacter& character)>;

  static LoadoutWidget* Instance();
  static LoadoutWidget& CreateFromPrefab(const LoadoutWidget& prefab);

  void Describe(Fields& fields) override;

  /// Shows the widget under the host's node named "LoadoutWidgetHolder", when it has one. An absent host
  /// keeps the earlier host and cache.
  void Initialize(TarvoScreen* parentScreen, bool interactable);
  void SetActive(bool state);
  void SetInteractable(bool interactable);
  void SetSlotsMode(LoadoutElementSlot::InteractionMode mode);
  /// The host has filled the slots from the player's own loadout, so that a save reads the supports from
  /// them. `Initialize` clears it.
  void SetSlotsShowOwnLoadout(bool value) { slotsShowOwnLoadout = value; }

  bool initialized() const { return isInitialized; }
  bool LoadingModels() const;
  bool IsShowingDescriptionScreen() const { return isShowingDescriptionScreen; }
  Camera* LoadoutCamera() const;
  Camera* characterCam() const { return characterCamera.Get(); }
  const std::map<std::string, SkinInfo>& InitialCharactersSkinInfo() const {
    return initialCharactersSkinInfo;
  }

  bool IsMainSlot(const LoadoutElementSlot* slot) const { return slot && slot == mainCharacterSlot.Get(); }
  bool IsSupport1Slot(const LoadoutElementSlot* slot) const {
    return slot && slot == supportCharacter1Slot.Get();
  }
  bool IsSupport2Slot(const LoadoutElementSlot* slot) const {
    return slot && slot == supportCharacter2Slot.Get();
  }
  static const Node* GetEffectFromColorCode(const std::vector<ColorBasedEffect>& effects,
                                            tarvocore::GemColorCode color);
  const Node* GetBaseEffect(tarvocore::GemColorCode color) const {
    return GetEffectFromColorCode(baseSlotEffects, color);
  }
  const Node* GetMainEffect(tarvocore::GemColorCode color) const {
    return GetEffectFromColorCode(mainSlotEffects, color);
  }
  bool CanDropIn() const { return !canDropIn || canDropIn(); }
  bool CanOpenDescription() const { return !canOpenDescription || canOpenDescription(); }
  /// Where that card's character is placed now, or null.
  LoadoutElementSlot* CurrentConfiguredSlot(const LoadoutElement& card) const;
  bool CharacterInCurrentLoadout(const std::string& characterId) const;

  void CacheCharacters();
  /// The player's level of a character's skill; 0 without a record.
  static int PlayerSkillLevel(const std::string& characterId, const std::string& skillId);
  /// Sends the loadout of the slots, unless nothing changed. True when it sent.
  bool SaveConfiguredLoadout();
  /// Pins a UI element over a slot's UI anchor.
  void AttachUIElement(RectTransform& element, const LoadoutElementSlot* slot,
                       const CanvasScaler* scaler) const;
  /// The factor by which `AttachUIElement` turns screen pixels into the scaler's units.
  static float ScaleFactor(const CanvasScaler* scaler, Vec2 screenPixels);

  void ShowDescription(LoadoutElement* card);
  void ShowDescription(LoadoutElement* card, const std::optional<std::string>& characterId);
  void ShowDescription(LoadoutElement* card, const std::optional<std::string>& characterId, bool force);
  void ShowDescription(const std::optional<std::string>& characterId, DescriptionExit onExit,
                       DescriptionLevelUp onLevelUp);

  Handle<LoadoutElementSlot> mainCharacterSlot;
  Handle<LoadoutElementSlot> supportCharacter1Slot;
  Handle<LoadoutElementSlot> supportCharacter2Slot;

  Event<const std::optional<std::string>&> onDescriptionOpened;
  Event<const std::optional<std::string>&> onDescriptionClosed;
  Event<bool> onActivate;
  std::function<bool()> canOpenDescription;
  std::function<bool()> canDropIn;

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<LoadoutElementSlot*> Slots() const;
  void CreatePlacementHooks();
  void HookSlots();
  void UnhookSlots();
  bool IsUnchangedSinceCaching(const tarvocore::PlayerLoadout& composed) const;
  void OnDescriptionExit(const std::string& characterId, const std::string& skinBefore, int colorBefore,
                         const std::optional<std::string>& skin, int color, const DescriptionExit& onExit);

  bool createCamera = true;
  std::vector<ColorBasedEffect> baseSlotEffects;
  std::vector<ColorBasedEffect> mainSlotEffects;
  std::map<std::string, SkinInfo> initialCharactersSkinInfo;
  bool isInitialized = false;
  Handle<Camera> characterCamera;
  std::vector<Handle<Node>> characterCameraHooks;
  Handle<Camera> loadoutCamera;
  Handle<TarvoScreen> parentScreen;
  Handle<Node> holder;
  bool isShowingDescriptionScreen = false;
  bool slotsShowOwnLoadout = false;
};

}  // namespace tarvo
