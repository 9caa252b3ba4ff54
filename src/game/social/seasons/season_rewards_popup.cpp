/*
 * Fills a popup with what one ladder rank brings, and runs the character cards on it. Init takes
 * the rank from the options and derives the rest from it: the titles, the arena picture, the two
 * battle modifiers and the characters that unlock there. The `cards` list ties the character part
 * together, since its size decides where a new page starts and whether the unlock area and the
 * page dots show. It therefore has to be emptied, along with the old pages, before a rank's
 * characters are added. A card answers taps itself but hands its drags to the swipe container
 * around it.
 */
#include "game/social/seasons/season_rewards_popup.h"

#include <fmt/core.h>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/title/arenas.h"
#include "game/battle/character/character_loader.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/swipe/simple_swipe_container.h"
#include "game/shop/gacha_description.h"
#include "game/social/arenas/arena_picture.h"

namespace tarvo {
namespace {

// Nothing reads these two constants; constructing them at program start is what registers the
// component types under their names.
const RegisterComponent<SeasonRewardsPopup> REGISTRATION("SeasonRewardsPopup");
const RegisterComponent<SeasonRewardPopupCharacterCard> CARD("SeasonRewardPopupCharacterCard");

/// The entry at `position`, held to the list; the base when the list is empty.
float EntryAt(const std::vector<float>& list, int position, float base) {
  // The empty case must leave first: the upper bound would be -1, and std::clamp needs a low bound
  // no greater than the high one. In a list of five, position 7 reads entry 4 and position -1
  // reads entry 0.
  if (list.empty()) return base;
  return list[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void SeasonRewardPopupCharacterCard::Describe(Fields& fields) {
  fields.Required("portraitImage", portraitImage);
  fields.Optional("nameText", nameText);
  fields.Handler("OnCardTapped", &SeasonRewardPopupCharacterCard::OnCardTapped);
}

void SeasonRewardPopupCharacterCard::SetCharacter(const std::string& id) {
  characterId = id;
  // Until the icon arrives the portrait shows only if it already has a sprite, so no blank image
  // appears. The callback applies the same rule to an icon that comes back null.
  portraitImage->GetNode().SetActive(portraitImage->GetSprite() != nullptr);
  if (const auto* entry = GameData::CharacterDB().GetCharacter(id); entry && nameText) {
    nameText->SetText(UIManager::TranslateTerm(entry->Name));
  }
  CharacterLoader::LoadIcon(id, IconType::Selection,
                            WhileAlive(this, [this](const std::shared_ptr<Sprite>& icon) {
                              portraitImage->SetSprite(icon);
                              portraitImage->GetNode().SetActive(icon != nullptr);
                            }));
}

void SeasonRewardPopupCharacterCard::OnCardTapped() {
  // A press that turned a page is no tap.
  if (isDragging) return;
  if (LoadoutWidget* widget = LoadoutWidget::Instance()) widget->ShowDescription(nullptr, characterId, true);
}

SimpleSwipeContainer* SeasonRewardPopupCharacterCard::ParentContainer() {
  // Only a container that was found is kept, so a card asked before it sits under one searches
  // again next time. The search starts at the parent node.
  if (!parentContainer) {
    if (Node* parent = GetNode().Parent()) parentContainer = parent->GetInParent<SimpleSwipeContainer>();
  }
  return parentContainer.Get();
}

void SeasonRewardPopupCharacterCard::OnBeginDrag(PointerEvent& pointer) {
  // The flag stays set until OnEndDrag, and OnCardTapped ignores taps in between. The container
  // receives the drag as an ordinary press and release.
  isDragging = true;
  if (SimpleSwipeContainer* container = ParentContainer()) container->OnPointerDown(pointer);
}

void SeasonRewardPopupCharacterCard::OnEndDrag(PointerEvent& pointer) {
  isDragging = false;
  if (SimpleSwipeContainer* container = ParentContainer()) container->OnPointerUp(pointer);
}

std::string SeasonRewardsPopup::ModifierIcon(float modifier, float base) {
  const float divisor = base == 0 ? 1 : base;
  // Counts how many whole quarters of the base are missing. With base 1, a modifier of 0.9 gives 0
  // and no markup, 0.5 gives 2 and "<sprite=4>". A modifier of 0 gives 4, which the clamp brings
  // to 3, and one above the base gives a negative number, which it brings to 0.
  const int index = static_cast<int>((1 - modifier / divisor) / MODIFIER_ICON_FRACTION);
  return MODIFIER_MARKUP[std::clamp(index, 0, 3)];
}

void SeasonRewardsPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("popupTitle", popupTitle);
  fields.Required("popupDescription", popupDescription);
  fields.Optional("gachaDescription", gachaDescription);
  fields.Optional("arenaBg", arenaBg);
  fields.Required("modifierGroup", modifierGroup);
  fields.Required("counterGemModifierText", counterGemModifierText);
  fields.Required("healthModifierText", healthModifierText);
  fields.Optional("characterUnlockArea", characterUnlockArea);
  fields.Optional("characterSwipeContainer", characterSwipeContainer);
  fields.Optional("characterPageTemplate", characterPageTemplate);
  fields.Optional("characterNavArea", characterNavArea);
  fields.Optional("characterCardTemplate", characterCardTemplate);
}

Routine SeasonRewardsPopup::Init(ScreenOptions options) {
  // With fewer than two options, or without a rank, the popup keeps its texts as they are. A
  // missing chest only skips the chest's description.
  if (options.Count() < 2) co_return;
  const auto* chest = options.Find<tarvocore::GachaDefinition>(0);
  const auto* rank = options.Find<tarvocore::PvpRank>(1);
  if (!rank) co_return;
  if (gachaDescription && chest)
    gachaDescription->Initialize(chest, /*onlyShowCardsForDefinedRewards=*/false);
  const std::string rankName = UIManager::TranslateTerm(rank->Name);
  // The pattern comes from the translations at run time, so fmt::runtime is needed to get past the
  // compile-time format check.
  popupTitle->SetText(fmt::format(fmt::runtime(UIManager::TranslateTerm(HEADERLOCKEY)), rankName));
  popupDescription->SetText(fmt::format(fmt::runtime(UIManager::TranslateTerm(DESCRIPTIONLOCKEY)), rankName));
  const tarvocore::ArenaData* arena = Arenas::GetById(rank->Arena);
  // Runs as a routine of its own, so the modifiers and characters below do not wait for the
  // picture.
  StartRoutine(ShowArenaPicture(arena ? arena->ID : std::string(), arenaBg));
  LoadBattleModifiers(rank->index);
  ShowCharacters(*rank);
  co_await NextFrame();
}

void SeasonRewardsPopup::LoadBattleModifiers(int rankPosition) {
  const auto& battle = GameData::Battle();
  // A base of 0 counts as 1, as it does in ModifierIcon. It is also the fallback for an empty
  // list, which then reads as "not below the base" and hides the line.
  const float gemBase = battle.Garbage.PvpDropModBaseValue == 0 ? 1 : battle.Garbage.PvpDropModBaseValue;
  const float healthBase =
      battle.Gameplay.HealthModifierBaseValue == 0 ? 1 : battle.Gameplay.HealthModifierBaseValue;
  const float gems = EntryAt(battle.Garbage.PvPDropModByRank, rankPosition, gemBase);
  const float health = EntryAt(battle.Gameplay.HealthModifierByRank, rankPosition, healthBase);

  const bool gemsBelow = gems < gemBase;
  const bool healthBelow = health < healthBase;
  modifierGroup->SetActive(gemsBelow || healthBelow);
  counterGemModifierText->GetNode().SetActive(gemsBelow);
  if (gemsBelow) {
    // A modifier of exactly 0 has its own sentence without an icon; other values below the base
    // get the icon in front of the common text.
    counterGemModifierText->SetText(
        gems == 0 ? UIManager::TranslateTerm("IDS_TARVO_D01_UI_PVP_SEASON_TIMER_GEM_INFO_NONE")
                  : fmt::format("{} {}", ModifierIcon(gems, gemBase),
                                UIManager::TranslateTerm("IDS_TARVO_D01_UI_PVP_SEASON_TIMER_GEM_INFO")));
  }
  healthModifierText->GetNode().SetActive(healthBelow);
  if (healthBelow) {
    healthModifierText->SetText(
        fmt::format("{} {}", ModifierIcon(health, healthBase),
                    UIManager::TranslateTerm("IDS_TARVO_D01_UI_PVP_SEASON_HEALTH_INFO")));
  }
}

void SeasonRewardsPopup::ShowCharacters(const tarvocore::PvpRank& rank) {
  if (!characterUnlockArea || !characterSwipeContainer || !characterPageTemplate || !characterCardTemplate) {
    return;
  }
  // Emptying `cards` here makes the first character start a page, so `page` is set before it is
  // used.
  ClearCharacters();
  characterSwipeContainer->Setup(*this);
  std::vector<const tarvocore::CharacterDatabaseElement*> opened;
  for (const auto& entry : GameData::CharacterDB().GetAllCharacters()) {
    if (entry.Released && entry.UnlockRankID == rank.Id) opened.push_back(&entry);
  }
  // Sorting by ID makes the order of the cards independent of the order in the database.
  std::ranges::sort(opened, {}, &tarvocore::CharacterDatabaseElement::ID);
  SimpleSwipeComponent* page = nullptr;
  for (const auto* entry : opened) {
    // The size is read before the card is added, so pages start at cards 0, 4, 8 and so on. Five
    // characters give two pages, the second with one card.
    if (cards.size() % CHARACTERS_PER_PAGE == 0) {
      page = &characterSwipeContainer->AddDisplayFromTemplate(*characterPageTemplate);
    }
    auto& card = Instantiate(characterCardTemplate, &page->GetNode());
    // The copy is switched on explicitly, so the template itself can stay inactive.
    card.GetNode().SetActive(true);
    card.SetCharacter(entry->ID);
    cards.emplace_back(card);
  }
  characterUnlockArea->SetActive(!cards.empty());
  if (characterNavArea) characterNavArea->SetActive(cards.size() > CHARACTERS_PER_PAGE);
  if (!cards.empty()) characterSwipeContainer->ActivateFirst();
}

int SeasonRewardsPopup::PageCount() const {
  return characterSwipeContainer ? characterSwipeContainer->DisplayCount() : 0;
}

void SeasonRewardsPopup::ClearCharacters() {
  cards.clear();
  // At once, because the container finds its pages by their place among its children.
  if (characterSwipeContainer) {
    for (Node* page : characterSwipeContainer->GetNode().Children())
      page->DestroyNow();
    characterSwipeContainer->Setup(*this);
  }
  if (characterNavArea) {
    for (Node* dot : characterNavArea->Children())
      dot->DestroyNow();
  }
}

void SeasonRewardsPopup::Unload() {
  ClearCharacters();
  TarvoScreen::Unload();
}

}  // namespace tarvo
