// The affinity panel: each slot's gem colour, and the bonus that shared colours earn the team.

#include "core/data/character_database.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/characters/loadout/affinity_bonus_effect.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::GemColorCode;

constexpr std::string_view AFFINITY_MESSAGE = "IDS_TARVO_D01_UI_CHARACTER_SELECT_AFFINITY_MESSAGE";

// A null slot and a slot without a database character both come out as N, so callers can compare
// colours without checking for null.
GemColorCode PrimaryColorOf(const LoadoutElementSlot* slot) {
  const auto* definition = slot ? slot->GetDatabaseCharacter() : nullptr;
  return definition ? definition->GetPrimaryAffinity() : GemColorCode::N;
}

// Asks for more than PrimaryColorOf does, because EvaluateAffinityBonus dereferences both the
// database entry and the player's record once this has returned true.
bool HasPlayerData(const LoadoutElementSlot* slot) {
  const LoadoutCharacter* character = slot ? slot->GetLoadoutCharacter() : nullptr;
  return character && character->databaseCharacter && character->playerCharacter;
}

}  // namespace

// Dereferences loadoutWidget, which must be set before the call. Count names no slot and gives
// null.
LoadoutElementSlot* CharactersScreen::SlotOf(CharacterSlot slot) const {
  switch (slot) {
    case CharacterSlot::Main:
      return loadoutWidget->mainCharacterSlot.Get();
    case CharacterSlot::Support1:
      return loadoutWidget->supportCharacter1Slot.Get();
    case CharacterSlot::Support2:
      return loadoutWidget->supportCharacter2Slot.Get();
    case CharacterSlot::Count:
      break;
  }
  return nullptr;
}

// The reverse of SlotOf. A slot that is neither support falls through to the main widget, and the
// size check in UpdateSlotAffinity keeps the index in range.
AffinityWidget& CharactersScreen::WidgetOf(const LoadoutElementSlot* slot) {
  if (loadoutWidget->IsSupport1Slot(slot)) return affinityWidgets[static_cast<int>(CharacterSlot::Support1)];
  if (loadoutWidget->IsSupport2Slot(slot)) return affinityWidgets[static_cast<int>(CharacterSlot::Support2)];
  return affinityWidgets[static_cast<int>(CharacterSlot::Main)];
}

void CharactersScreen::UpdateSlotAffinity(LoadoutElementSlot* slot) {
  if (affinityWidgets.size() < static_cast<size_t>(CharacterSlot::Count)) return;
  const GemColorCode color = PrimaryColorOf(slot);
  const auto affinities = AffinityDefinition::Instance();
  auto icon = affinities ? affinities->GetAffinityIcon(color) : nullptr;
  Image& image = *WidgetOf(slot).affinityImage;
  if (icon && color != GemColorCode::N) {
    image.SetSprite(std::move(icon));
    // Switched off and on again so that the node is activated afresh even when a gem was already
    // visible.
    image.GetNode().SetActive(false);
    image.GetNode().SetActive(true);
  } else {
    image.GetNode().SetActive(false);
  }
  // One slot's colour can change the count of every other slot, so all three are worked out again.
  EvaluateAffinityBonus();
}

// Works out for each slot how many of the other two share its colour, then fills the cards. If
// main and the first support match and the second support differs, the counts are 1, 1, 0 and the
// cards show levels 2, 2, 1; three equal colours give 2 each and level 3.
void CharactersScreen::EvaluateAffinityBonus() {
  if (affinityWidgets.size() < static_cast<size_t>(CharacterSlot::Count)) return;
  LoadoutElementSlot* main = SlotOf(CharacterSlot::Main);
  LoadoutElementSlot* support1 = SlotOf(CharacterSlot::Support1);
  LoadoutElementSlot* support2 = SlotOf(CharacterSlot::Support2);
  const GemColorCode c0 = PrimaryColorOf(main);
  const GemColorCode c1 = PrimaryColorOf(support1);
  const GemColorCode c2 = PrimaryColorOf(support2);

  // The effect is made for the main character's colour, so it lasts only as long as that colour.
  // Clearing the handle here lets the next block make the new one in the same call.
  if (currentAffinityBonusEffect && currentAffinityBonusEffect->ColorCode() != c0) {
    currentAffinityBonusEffect->GetNode().Destroy();
    currentAffinityBonusEffect = nullptr;
  }
  if (!currentAffinityBonusEffect && affinityBonusEffectParent) {
    const auto affinities = AffinityDefinition::Instance();
    if (const Handle<Node> effect = affinities ? affinities->GetAffinityBonusEffect(c0) : Handle<Node>()) {
      Node& made = Instantiate(*effect, affinityBonusEffectParent.Get());
      made.ResetLocalTransform();
      currentAffinityBonusEffect = made.Get<AffinityBonusEffect>();
    }
  }
  // Indexed like affinityWidgets. The counts stay at zero while there is no bonus effect.
  int counts[3] = {0, 0, 0};
  if (currentAffinityBonusEffect) {
    currentAffinityBonusEffect->SetHasLeftBonus(c0 == c1);
    currentAffinityBonusEffect->SetHasRightBonus(c0 == c2);
    if (currentAffinityBonusEffect->HasLeftBonus()) ++counts[0], ++counts[1];
    if (currentAffinityBonusEffect->HasRightBonus()) ++counts[0], ++counts[2];
    // The supports can match each other without matching main, which raises their two counts but
    // not main's.
    if (c1 == c2) ++counts[1], ++counts[2];
  }

  if (!HasPlayerData(main)) return;
  const LoadoutCharacter& mainCharacter = *main->GetLoadoutCharacter();
  const int mainLevel = mainCharacter.playerCharacter->CharacterLevel;
  // CharacterLevel counts from 1 and the frame is given a level from 0: 5 becomes 4, while 1 and 0
  // both become 0.
  const int level = mainLevel > 0 ? mainLevel - 1 : 0;
  const auto& affinityCharacter = *mainCharacter.databaseCharacter;

  // Must be set before each ConfigureAffinityWidget call, since translating the message there
  // takes this screen as its parameter provider and GetParameterValue reads the slot from here.
  CurrentlyLocalizingCharacterSlot = CharacterSlot::Main;
  // Every card takes its skill from the main character. The second character is the one standing
  // in the slot, used to notice when it changes.
  ConfigureAffinityWidget(affinityWidgets[0], counts[0], affinityCharacter, affinityCharacter, level);
  for (const CharacterSlot which : {CharacterSlot::Support1, CharacterSlot::Support2}) {
    LoadoutElementSlot* slot = SlotOf(which);
    AffinityWidget& widget = affinityWidgets[static_cast<int>(which)];
    if (HasPlayerData(slot)) {
      CurrentlyLocalizingCharacterSlot = which;
      ConfigureAffinityWidget(widget, counts[static_cast<int>(which)], affinityCharacter,
                              *slot->GetDatabaseCharacter(), level);
    } else {
      UnconfigureAffinityWidget(widget);
    }
  }
}

void CharactersScreen::ConfigureAffinityWidget(AffinityWidget& widget, int bonusCount,
                                               const tarvocore::CharacterDatabaseElement& affinityCharacter,
                                               const tarvocore::CharacterDatabaseElement& character,
                                               int level) {
  widget.affinityBonusContainer->SetActive(true);
  // The level shown is one above the count, so a slot that matches nobody reads 1.
  widget.affinityBonusLevelText->SetText(std::to_string(bonusCount + 1));
  SkillFrame& frame = *widget.affinitySkillFrame;
  // A character without affinity skills leaves the card's place empty.
  if (const auto* skill = affinityCharacter.GetAffinitySkill(bonusCount)) {
    frame.GetNode().SetActive(true);
    frame.Configure(*skill, affinityCharacter.ID, level, {.UseRarityLabelColor = true});
    if (auto* name = frame.GetNode().FindDescendant("SkillName")) {
      if (auto* label = name->Get<Label>()) label->SetText(UIManager::TranslateTerm(AFFINITY_MESSAGE, this));
    }
  } else {
    frame.GetNode().SetActive(false);
  }

  // A count of -1 marks a card with no earlier count to differ from. The popup plays when the
  // slot's character is new or its count has moved, say from 1 to 2, but not while the player
  // holds the message open.
  const bool unchanged = widget.lastAffinityBonusCount == -1 || widget.lastAffinityBonusCount == bonusCount;
  if (!(unchanged && widget.lastCharacterId == character.ID) && widget.affinityBonusMsgAnimator &&
      !widget.affinityBonusMsgAnimator->GetBool(AFFINITY_MESSAGE_ANIMATOR_SHOW)) {
    widget.affinityBonusMsgAnimator->SetTrigger(AFFINITY_MESSAGE_ANIMATOR_POPUP);
  }
  // Stored even when no popup was played, so a change is weighed once and not again on the next
  // evaluation.
  widget.lastCharacterId = character.ID;
  widget.lastAffinityBonusCount = bonusCount;
}

// Closes an open message, hides the card and forgets what it showed, so the next character placed
// here counts as new and gets its popup, even if it is the same one.
void CharactersScreen::UnconfigureAffinityWidget(AffinityWidget& widget) {
  if (widget.affinityBonusMsgAnimator &&
      widget.affinityBonusMsgAnimator->GetBool(AFFINITY_MESSAGE_ANIMATOR_SHOW)) {
    widget.affinityBonusMsgAnimator->ResetTrigger(AFFINITY_MESSAGE_ANIMATOR_POPUP);
    widget.affinityBonusMsgAnimator->SetBool(AFFINITY_MESSAGE_ANIMATOR_SHOW, false);
  }
  widget.affinityBonusContainer->SetActive(false);
  widget.lastCharacterId.reset();
  widget.lastAffinityBonusCount = -1;
}

void CharactersScreen::Exposed_ShowAffinityBonusMessage(int slot) {
  ToggleAffinityMessage(slot);
}

// Opens the message or closes it. An index outside the widgets or a widget without an animator is
// ignored, and a popup still waiting is withdrawn so that it does not play on top of the toggle.
void CharactersScreen::ToggleAffinityMessage(int slot) {
  if (slot < 0 || slot >= std::ssize(affinityWidgets)) return;
  Animator* animator = affinityWidgets[slot].affinityBonusMsgAnimator.Get();
  if (!animator) return;
  animator->ResetTrigger(AFFINITY_MESSAGE_ANIMATOR_POPUP);
  animator->SetBool(AFFINITY_MESSAGE_ANIMATOR_SHOW, !animator->GetBool(AFFINITY_MESSAGE_ANIMATOR_SHOW));
}

// Returns nullopt for a parameter that is not this screen's, but an empty text for one that is
// when no slot is being localized.
std::optional<std::string> CharactersScreen::GetParameterValue(const std::string& parameter) {
  if (parameter != "COLOR" && parameter != "COLOR_FEM") return std::nullopt;
  if (!loadoutWidget || CurrentlyLocalizingCharacterSlot == CharacterSlot::Count) return std::string();
  const GemColorCode color = PrimaryColorOf(SlotOf(CurrentlyLocalizingCharacterSlot));
  return tarvocore::GemColorCodeExtension::GetColorName(
      color, parameter == "COLOR_FEM",
      [](const std::string& term) { return UIManager::TranslateTerm(term); });
}

}  // namespace tarvo
