#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/reward.h"
#include "engine/ui/pointer_event.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Image;
class Label;
class SimpleSwipeComponent;
class SimpleSwipeContainer;
class UIGachaDescriptionComponent;

/// One character that a rank opens, on the season rewards popup; a tap shows its description. A drag over it
/// turns the page that it is on.
class SeasonRewardPopupCharacterCard : public Component, public DragListener {
 public:
  void Describe(Fields& fields) override;

  void SetCharacter(const std::string& characterId);
  void OnCardTapped();
  const std::string& CharacterId() const { return characterId; }

  void OnBeginDrag(PointerEvent& pointer) override;
  void OnEndDrag(PointerEvent& pointer) override;

 private:
  SimpleSwipeContainer* ParentContainer();

  Handle<Image> portraitImage;
  Handle<Label> nameText;
  std::string characterId;
  bool isDragging = false;
  Handle<SimpleSwipeContainer> parentContainer;
};

/// What a rank of the ladder brings: its season chest, the characters that it opens and the battle modifiers
/// that apply at it. Its options are the rank's chest definition and the rank.
class SeasonRewardsPopup : public TarvoScreen {
 public:
  static constexpr const char* HEADERLOCKEY = "IDS_TARVO_D01_UI_PVP_SEASON_CHEST_TITLE";
  static constexpr const char* DESCRIPTIONLOCKEY = "IDS_TARVO_D01_UI_PVP_SEASON_CHEST_DESCRIPTION";
  static constexpr float MODIFIER_ICON_FRACTION = 0.25f;
  static constexpr std::size_t CHARACTERS_PER_PAGE = 4;
  static constexpr const char* MODIFIER_MARKUP[] = {"", "<sprite=3>", "<sprite=4>", "<sprite=5>"};

  /// The markup of a modifier against its base: none just below it, up to three quarters of a pie.
  static std::string ModifierIcon(float modifier, float base);

  void Describe(Fields& fields) override;
  void Unload() override;

  int CharacterCount() const { return static_cast<int>(cards.size()); }
  int PageCount() const;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void LoadBattleModifiers(int rankPosition);
  void ShowCharacters(const tarvocore::PvpRank& rank);
  void ClearCharacters();

  Handle<Label> popupTitle;
  Handle<Label> popupDescription;
  /// What the rank's chest holds.
  Handle<UIGachaDescriptionComponent> gachaDescription;
  /// The arena of the rank, hidden until its picture has come.
  Handle<Image> arenaBg;
  Handle<Node> modifierGroup;
  Handle<Label> counterGemModifierText;
  Handle<Label> healthModifierText;
  Handle<Node> characterUnlockArea;
  Handle<SimpleSwipeContainer> characterSwipeContainer;
  Handle<SimpleSwipeComponent> characterPageTemplate;
  /// The dots of the pages, shown only when there is more than one.
  Handle<Node> characterNavArea;
  Handle<SeasonRewardPopupCharacterCard> characterCardTemplate;
  std::vector<Handle<SeasonRewardPopupCharacterCard>> cards;
};

}  // namespace tarvo
