#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/character_database_element.h"
#include "core/progression/player_character.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace tarvocore {
class PvpRank;
}

namespace tarvo {

class BadgeComponent;
class DragHandler;
class Image;
class Label;
class ParticleSystem;
class RankIcon;
class ScrollElementHandler;
class Sprite;

/// A character's definition, together with what the player has of it.
struct LoadoutCharacter {
  const tarvocore::CharacterDatabaseElement* databaseCharacter = nullptr;
  std::shared_ptr<tarvocore::PlayerCharacter> playerCharacter;
};

/// A character's card in the collection: portrait, name, level, fragments, affinity and rank lock. It is
/// dragged onto a loadout slot, and tapped to be selected or described.
class LoadoutElement : public Component,
                       public ParameterProvider,
                       public ClickListener,
                       public PressListener {
 public:
  /// What the card shows.
  struct LoadoutElementContent {
    std::string itemId;
    std::string itemName;
    std::string itemSkin;
    int itemColor = 0;  ///< Of the skin.
    std::shared_ptr<Sprite> loadoutIcon;
  };

  using Completion = std::function<void(bool)>;

  void Describe(Fields& fields) override;

  /// Reports false when the character has no definition, else true once the portrait has come.
  void Configure(const tarvocore::PlayerCharacter& character, Completion onConfigured);
  void ConfigureAsComingSoon(const std::string& iconId, Completion onConfigured);

  void Select();
  void Deselect();
  /// Dragging is possible only while the card is selected or leaves a slot, and for an owned character.
  void UpdateDraggableState(bool dragEnabled);
  void UpdateLockState(bool locked);
  /// Shows the portrait of that skin, with the name, level and selection.
  void UpdateItemData(const std::string& skin);
  void UpdateLevelInfo(const tarvocore::PlayerCharacter* character);
  void UpdateBadge();
  void SetVisualState(bool visible);
  void SetProgressElementsState(bool activate);
  void SetDragVisualState(bool dragged);
  void ChangeBackgroundAlpha(float alpha);

  /// True for a coming-soon card, and for a character that the player does not own.
  bool IsCharacterLocked() const;
  bool isSelected() const { return selected; }
  bool isDraggedFromSlot = false;
  const LoadoutElementContent& LoadedContent() const { return loadedContent; }
  DragHandler* GetDragHandler() const { return dragHandler.Get(); }

  void OnPointerClick(PointerEvent& pointer) override;
  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;
  /// "RANK": the name of the rank at which the character unlocks.
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void OnDragged(DragHandler& handler);
  void OnDragFinish(DragHandler& handler);

  Event<LoadoutElement&> onElementClick;
  /// Called after `onElementClick`, for the tutorial.
  std::function<void()> tutorialOnClickListener;
  bool IsClickable = true;
  bool IsComingSoonElement = false;
  /// Null until the card has been filled.
  std::shared_ptr<LoadoutCharacter> characterLoaded;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void TakeDragHandler();
  /// The portrait of a character or skin in one of its colours. `onGone` answers instead of `onLoaded` when
  /// the card went before the portrait came.
  void RequestPortrait(const std::string& iconId, int colorIndex,
                       std::function<void(std::shared_ptr<Sprite>)> onLoaded, Completion onGone = nullptr);
  void ShowSupportSkillIcons(const tarvocore::CharacterDatabaseElement& definition, int level);
  void ShowRankLock(const tarvocore::CharacterDatabaseElement& definition);
  const tarvocore::PlayerCharacter* PlayerRecord() const;

  Handle<Label> elementNameText;
  Handle<Image> iconImage;
  Handle<Image> backgroundImage;
  Handle<Image> affinityImage;
  std::vector<Handle<Image>> supportSkillTypeIcons;
  Handle<Node> supportInfoGroup;
  Handle<Node> highlightImage;
  /// A filled image.
  Handle<Image> fragmentsMeter;
  Handle<Label> fragmentsText;
  Handle<Node> levelText;
  Handle<Label> levelNumber;
  Handle<Node> lockIcon;
  Handle<Node> lockRankGroup;
  Handle<RankIcon> lockRankIcon;
  Handle<Label> lockRankMsgText;
  Color infoSelectedColor{1, 1, 1, 1};
  Handle<BadgeComponent> badgeComponent;
  float draggingAlpha = 1;
  Handle<Node> draggingEffectRoot;
  Handle<Node> draggingEffectPrefab;
  Handle<ParticleSystem> draggingEffectInstance;
  Handle<Node> clickEffectRoot;
  Handle<Node> clickEffectPrefab;
  Handle<ParticleSystem> clickEffectInstance;
  Handle<Node> holdEffectRoot;
  Handle<Node> holdEffectPrefab;
  Handle<ParticleSystem> holdEffectInstance;
  Handle<Node> comingSoonGroup;
  Handle<Image> comingSoonImage;
  std::vector<Handle<Node>> elementsToDisableOnComingSoon;

  bool elementLocked = false;
  Handle<DragHandler> dragHandler;
  bool selected = false;
  bool isDestroyed = false;
  LoadoutElementContent loadedContent;
  float backgroundAlpha = 1;
  Handle<ScrollElementHandler> ScrollHandler;
  float ScrollHandlerDelta = 1;
  int ScrollHandlerSign = 1;
  /// The rank at which the character unlocks, or null.
  const tarvocore::PvpRank* characterRank = nullptr;
};

}  // namespace tarvo
