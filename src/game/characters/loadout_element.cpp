/*
 * Fills a character card from the game data and the player's record, and keeps its look in step
 * with selection, locking and dragging. Configure draws what is known at once and asks for the
 * portrait; when that arrives, UpdateItemData completes the card. Selection and drag callbacks
 * change the look through SetVisualState, and UpdateDraggableState works out whether the card may
 * be dragged. Level and lock displays read PlayerRecord, which first refreshes the card's copy
 * from the store. Coming-soon cards take a shorter path through ConfigureAsComingSoon.
 */
#include "game/characters/loadout_element.h"

#include <fmt/format.h>

#include "core/data/character_database.h"
#include "core/data/pvp_rank.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/widgets/badge_component.h"
#include "game/battle/widgets/rank_icon.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/shell/widgets/scrolling/scroll_element_handler.h"

namespace tarvo {
namespace {

const RegisterComponent<LoadoutElement> REGISTRATION("LoadoutElement");

void SetShown(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Handle<Node> fits both overloads, and the plain function wins over the template, so this one
// serves component handles and switches the node they sit on.
template <class T>
void SetShown(const Handle<T>& component, bool shown) {
  if (component) component->GetNode().SetActive(shown);
}

// Without a template the handle stays empty, and the play and stop helpers below then do nothing.
// The effect hangs under root, or under the card itself when no root is set, with its local
// position and rotation reset so that it sits exactly on its parent.
Handle<ParticleSystem> MakeEffect(const Handle<Node>& effectTemplate, const Handle<Node>& root, Node& card) {
  if (!effectTemplate) return {};
  Node& effect = Instantiate(*effectTemplate, root ? root.Get() : &card);
  effect.SetLocalPosition(Vec3(0));
  effect.SetLocalRotation(Quat(1, 0, 0, 0));
  return effect.Get<ParticleSystem>();
}

// An effect that is still playing is left to run on, so quick repeated taps do not restart it.
void PlayOnce(const Handle<ParticleSystem>& effect) {
  if (effect && !effect->IsPlaying()) effect->Play();
}

void StopAndClear(const Handle<ParticleSystem>& effect) {
  if (!effect) return;
  effect->Stop();
  effect->Clear();
}

}  // namespace

void LoadoutElement::Describe(Fields& fields) {
  // The name and the icon are required because the methods below use them without a null test; the
  // optional parts are tested where they are used.
  fields.Required("elementNameText", elementNameText);
  fields.Required("iconImage", iconImage);
  fields.Optional("backgroundImage", backgroundImage);
  fields.Optional("affinityImage", affinityImage);
  fields.Optional("supportSkillTypeIcons", supportSkillTypeIcons);
  fields.Optional("supportInfoGroup", supportInfoGroup);
  fields.Optional("highlightImage", highlightImage);
  fields.Optional("fragmentsMeter", fragmentsMeter);
  fields.Optional("fragmentsText", fragmentsText);
  fields.Optional("levelText", levelText);
  fields.Optional("levelNumber", levelNumber);
  fields.Optional("lockIcon", lockIcon);
  fields.Optional("lockRankGroup", lockRankGroup);
  fields.Optional("lockRankIcon", lockRankIcon);
  fields.Optional("lockRankMsgText", lockRankMsgText);
  fields.Optional("infoSelectedColor", infoSelectedColor);
  fields.Optional("badgeComponent", badgeComponent);
  fields.Optional("draggingAlpha", draggingAlpha);
  fields.Optional("draggingEffectRoot", draggingEffectRoot);
  fields.Optional("draggingEffectPrefab", draggingEffectPrefab);
  fields.Optional("clickEffectRoot", clickEffectRoot);
  fields.Optional("clickEffectPrefab", clickEffectPrefab);
  fields.Optional("holdEffectRoot", holdEffectRoot);
  fields.Optional("holdEffectPrefab", holdEffectPrefab);
  fields.Optional("comingSoonGroup", comingSoonGroup);
  fields.Optional("comingSoonImage", comingSoonImage);
  fields.Optional("elementsToDisableOnComingSoon", elementsToDisableOnComingSoon);
  fields.Optional("IsClickable", IsClickable);
}

void LoadoutElement::OnCreate() {
  draggingEffectInstance = MakeEffect(draggingEffectPrefab, draggingEffectRoot, GetNode());
  clickEffectInstance = MakeEffect(clickEffectPrefab, clickEffectRoot, GetNode());
  holdEffectInstance = MakeEffect(holdEffectPrefab, holdEffectRoot, GetNode());
  ScrollHandler = Get<ScrollElementHandler>();
  isDraggedFromSlot = false;
  // Remembered here, before any drag changes it, so that SetDragVisualState can put it back.
  if (backgroundImage) backgroundAlpha = backgroundImage->GetColor().a;
}

void LoadoutElement::OnDestroy() {
  // Read by the portrait callback in RequestPortrait, which may run after this point.
  isDestroyed = true;
}

void LoadoutElement::TakeDragHandler() {
  dragHandler = Get<DragHandler>();
  if (!dragHandler) return;
  // Configure may run again on the same card. Clearing first keeps one subscription for each
  // event, but it also drops listeners that others have added to this handler.
  dragHandler->onDragStarted.Clear();
  dragHandler->onDragFinished.Clear();
  dragHandler->onDragStarted.Subscribe(this, &LoadoutElement::OnDragged);
  dragHandler->onDragFinished.Subscribe(this, &LoadoutElement::OnDragFinish);
}

void LoadoutElement::RequestPortrait(const std::string& iconId, int colorIndex,
                                     std::function<void(std::shared_ptr<Sprite>)> onLoaded,
                                     Completion onGone) {
  // The onLoaded callbacks in this file capture a bare this, so they may run only while the card
  // lives. The handle and isDestroyed are both tested before onLoaded is called; otherwise onGone,
  // if given, gets true so that whoever waits for completion is still answered.
  const Handle<LoadoutElement> card(this);
  CharacterLoader::LoadPortraitOfLook(iconId, {}, colorIndex, IconType::CharacterPortrait,
                                      [card, onLoaded, onGone](std::shared_ptr<Sprite> sprite) {
                                        if (card && !card->isDestroyed) return onLoaded(std::move(sprite));
                                        if (onGone) onGone(true);
                                      });
}

void LoadoutElement::Configure(const tarvocore::PlayerCharacter& character, Completion onConfigured) {
  SetShown(comingSoonGroup, false);
  IsComingSoonElement = false;
  TakeDragHandler();

  const auto* definition = GameData::CharacterDB().GetCharacter(character.CharacterDatabaseID);
  // Has to be set before UpdateDraggableState, which reads it.
  elementLocked = !character.Unlocked();
  UpdateDraggableState(character.Unlocked());
  // The card keeps its earlier content and loaded character in this case; only the drag, lock and
  // coming-soon state has changed.
  if (!definition) {
    if (onConfigured) onConfigured(false);
    return;
  }

  if (affinityImage) {
    const auto affinities = AffinityDefinition::Instance();
    auto icon = affinities ? affinities->GetAffinityIcon(definition->GetPrimaryAffinity()) : nullptr;
    affinityImage->SetEnabled(icon != nullptr);
    affinityImage->SetSprite(std::move(icon));
  }
  ShowRankLock(*definition);
  ShowSupportSkillIcons(*definition, character.CharacterLevel);

  const std::string skin = PlayFabUserData::instance()->GetCachedSkinForCharacter(definition->ID);
  const int color = character.GetCachedColor(skin);
  // The skin and colour are recorded before the portrait is there, so that UpdateItemData finds
  // them equal and does not ask for the same portrait again. The icon stays empty until the
  // callback fills it.
  loadedContent = {
      .itemId = definition->ID, .itemName = definition->Name, .itemSkin = skin, .itemColor = color};
  GetNode().SetName("Character_" + definition->ID);
  // The card holds its own copy of the record, so when PlayerRecord overwrites it the caller's
  // object is untouched. It must be in place before the portrait arrives, as UpdateItemData reads
  // it.
  characterLoaded = std::make_shared<LoadoutCharacter>(
      LoadoutCharacter{definition, std::make_shared<tarvocore::PlayerCharacter>(character)});

  RequestPortrait(
      skin, color,
      [this, skin, onConfigured](std::shared_ptr<Sprite> portrait) {
        if (portrait) {
          loadedContent.loadoutIcon = std::move(portrait);
          UpdateItemData(skin);
        }
        // Also reached without a portrait: true means that the request has ended, not that an
        // image was found.
        if (onConfigured) onConfigured(true);
      },
      onConfigured);
  Deselect();
}

void LoadoutElement::ShowRankLock(const tarvocore::CharacterDatabaseElement& definition) {
  const tarvocore::PvpRank* rank = GameData::Ranks().GetById(definition.UnlockRankID);
  // Set before the message is translated, because the translation may ask GetParameterValue for
  // "RANK", which reads this field.
  characterRank = rank;
  if (lockRankIcon) {
    lockRankIcon->GetNode().SetActive(rank != nullptr);
    if (rank) lockRankIcon->Configure(rank, /*enableVFX=*/false);
  }
  if (lockRankMsgText) {
    lockRankMsgText->GetNode().SetActive(rank != nullptr);
    if (rank)
      lockRankMsgText->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_CHARACTER_UNLOCK_RANK", this));
  }
  // Depends on the player's current rank, whereas the icon and message above depend only on
  // whether the character has an unlock rank.
  SetShown(lockRankGroup, !definition.IsUnlockedAtRank(PlayFabUserData::instance()->CurrentRankData()));
}

void LoadoutElement::ShowSupportSkillIcons(const tarvocore::CharacterDatabaseElement& definition, int level) {
  // Skill levels count from 0 and character levels from 1: level 5 reads entry 4, and level 0, a
  // character not yet owned, reads entry 0 just like level 1.
  const auto* support = definition.GetSupportSkill();
  const auto infos = support ? support->GetSkillInfo(std::max(0, level - 1))
                             : std::vector<tarvocore::AbilityDatabaseElement::SkillInfo>();
  const auto& puzzle = PuzzleDefinition::Instance();
  for (size_t i = 0; i < supportSkillTypeIcons.size(); ++i) {
    const Handle<Image>& icon = supportSkillTypeIcons[i];
    if (!icon) continue;
    // Icons beyond the skill's entries get no sprite and are switched off: with two entries and
    // three icons, the third is disabled.
    auto sprite = i < infos.size() && puzzle ? puzzle->GetAbilityTypeIcon(infos[i].type) : nullptr;
    icon->SetEnabled(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
  }
}

void LoadoutElement::ConfigureAsComingSoon(const std::string& iconId, Completion onConfigured) {
  TakeDragHandler();
  if (dragHandler) dragHandler->DragEnabled = false;
  GetNode().SetName("Character_" + iconId);
  SetShown(comingSoonGroup, true);
  // From here on Select and Deselect only record the flag, and IsCharacterLocked answers true
  // without looking at a record.
  IsComingSoonElement = true;
  for (const auto& node : elementsToDisableOnComingSoon)
    SetShown(node, false);
  RequestPortrait(
      iconId, 0,
      [this, onConfigured](std::shared_ptr<Sprite> portrait) {
        if (comingSoonImage && portrait) comingSoonImage->SetSprite(std::move(portrait));
        if (onConfigured) onConfigured(true);
      },
      onConfigured);
}

// Returns the card's own copy, never the store's object. Although the method is const, it
// overwrites that shared copy, so other holders of characterLoaded see the new values too. When
// the store has no record, the copy made by Configure is used; before Configure the result is
// null.
const tarvocore::PlayerCharacter* LoadoutElement::PlayerRecord() const {
  if (!characterLoaded || !characterLoaded->playerCharacter) return nullptr;
  // The store's record, when it has one, so that a level won on another screen shows at once.
  const auto store = PlayFabUserData::instance();
  const auto* live =
      store ? store->GetPlayerCharacter(characterLoaded->playerCharacter->CharacterDatabaseID) : nullptr;
  if (live) *characterLoaded->playerCharacter = *live;
  return characterLoaded->playerCharacter.get();
}

void LoadoutElement::UpdateItemData(const std::string& skin) {
  // Shows the icon at hand first; a different skin or colour replaces it when its portrait
  // arrives.
  iconImage->SetSprite(loadedContent.loadoutIcon);
  const auto* record = PlayerRecord();
  const int color = record ? record->GetCachedColor(skin) : 0;
  if (loadedContent.itemSkin != skin || loadedContent.itemColor != color) {
    RequestPortrait(skin, color, [this, skin, color](std::shared_ptr<Sprite> portrait) {
      if (!portrait) return;
      // The content changes only once the portrait has come. After a failed load the old skin and
      // colour remain, so the next call sees the difference and asks again.
      loadedContent.itemSkin = skin;
      loadedContent.itemColor = color;
      loadedContent.loadoutIcon = portrait;
      iconImage->SetSprite(std::move(portrait));
    });
  }
  elementNameText->GetNode().SetActive(true);
  elementNameText->SetText(UIManager::TranslateTerm(loadedContent.itemName));
  SetShown(levelNumber, true);
  UpdateLevelInfo(PlayerRecord());
  // Runs the selection code again for the current state, which brings the highlight, the tint and
  // the drag permission back in line.
  selected ? Select() : Deselect();
}

void LoadoutElement::UpdateLevelInfo(const tarvocore::PlayerCharacter* character) {
  if (!character) return;
  const auto& levels = GameData::Levels();
  const bool isMax = levels.IsMaxCharacterLevel(*character);
  const auto* row = levels.GetCharacterLevelDefinition(*character);
  // Guards the division below. A missing level row or a need of 0 fills the meter, as the top
  // level does; otherwise 30 fragments of 120 fill it to 0.25 and the text reads "30/120".
  const bool needsNothing = !row || row->FragmentsNeeded <= 0;
  if (fragmentsMeter) {
    fragmentsMeter->GetNode().SetActive(true);
    fragmentsMeter->SetFillAmount(isMax || needsNothing ? 1.0f
                                                        : static_cast<float>(character->CharacterFragments) /
                                                              static_cast<float>(row->FragmentsNeeded));
  }
  if (fragmentsText) {
    fragmentsText->SetText(
        isMax ? UIManager::TranslateTerm("IDS_TARVO_D01_UI_CHARACTER_DESC_MAXLEVEL")
              : fmt::format("{}/{}", character->CharacterFragments, row ? row->FragmentsNeeded : 0));
  }
  // Level 0 stands for a character that is not owned: the lock shows and the number is blank.
  const bool owned = character->CharacterLevel > 0;
  SetShown(levelText, owned);
  if (levelNumber) levelNumber->SetText(owned ? std::to_string(character->CharacterLevel) : "");
  SetShown(lockIcon, !owned);
  UpdateBadge();
}

void LoadoutElement::UpdateBadge() {
  if (!badgeComponent || !characterLoaded || !characterLoaded->databaseCharacter) return;
  const std::string& id = characterLoaded->databaseCharacter->ID;
  badgeComponent->UpdateBadge({id, id, id});
}

void LoadoutElement::Select() {
  // Recorded before the coming-soon test, so isSelected is right for those cards too, and before
  // UpdateDraggableState, which reads it.
  selected = true;
  if (IsComingSoonElement) return;
  SetVisualState(true);
  SetShown(highlightImage, true);
  UpdateDraggableState(true);
}

void LoadoutElement::Deselect() {
  selected = false;
  if (IsComingSoonElement) return;
  SetVisualState(true);
  SetShown(highlightImage, false);
  UpdateLevelInfo(PlayerRecord());
  UpdateDraggableState(false);
}

// Passing true is only a request, while false always turns dragging off. The fields are read as
// they stand, so callers change selected, isDraggedFromSlot or elementLocked first and call this
// afterwards; a later change has no effect until the next call.
void LoadoutElement::UpdateDraggableState(bool dragEnabled) {
  if (dragHandler)
    dragHandler->DragEnabled = dragEnabled && (selected || isDraggedFromSlot) && !elementLocked;
}

// Changes only the flag that governs dragging. IsCharacterLocked goes by the record instead, so
// the two can differ.
void LoadoutElement::UpdateLockState(bool locked) {
  elementLocked = locked;
  UpdateDraggableState(!locked);
}

bool LoadoutElement::IsCharacterLocked() const {
  if (IsComingSoonElement) return true;
  const auto* record = PlayerRecord();
  return !record || !record->Unlocked();
}

void LoadoutElement::SetVisualState(bool visible) {
  SetProgressElementsState(visible);
  iconImage->SetColor(visible ? Color(1, 1, 1, 1) : infoSelectedColor);
}

void LoadoutElement::SetProgressElementsState(bool activate) {
  const auto* record = PlayerRecord();
  elementNameText->GetNode().SetActive(activate);
  SetShown(levelNumber, activate);
  // While activated, either the level text or the lock icon shows, never both, and a missing
  // record counts as locked. When deactivated, both are hidden.
  SetShown(levelText, activate && record && record->Unlocked());
  SetShown(fragmentsMeter, activate);
  SetShown(supportInfoGroup, activate);
  SetShown(lockIcon, activate && (!record || !record->Unlocked()));
}

// Calls must come in pairs, true and then false. A second true in a row would save the neutral
// scroll values 0 and 1 over the real ones, and the false that follows would restore those.
void LoadoutElement::SetDragVisualState(bool dragged) {
  SetVisualState(!dragged);
  iconImage->GetNode().SetActive(!dragged);
  // Selection does not change during the drag, so the highlight returns afterwards only on a card
  // that is still selected.
  SetShown(highlightImage, !dragged && selected);
  ChangeBackgroundAlpha(dragged ? draggingAlpha : backgroundAlpha);
  if (!ScrollHandler) return;
  if (dragged) {
    ScrollHandlerDelta = ScrollHandler->ScrollingDelta;
    ScrollHandlerSign = ScrollHandler->ScrollingSign;
    ScrollHandler->UpdateDelta(0, 1);
  } else {
    ScrollHandler->UpdateDelta(ScrollHandlerDelta, ScrollHandlerSign);
  }
}

void LoadoutElement::ChangeBackgroundAlpha(float alpha) {
  if (!backgroundImage) return;
  Color color = backgroundImage->GetColor();
  color.a = alpha;
  backgroundImage->SetColor(color);
}

void LoadoutElement::OnDragged(DragHandler&) {
  PlayOnce(draggingEffectInstance);
  SetDragVisualState(true);
}

void LoadoutElement::OnDragFinish(DragHandler&) {
  // Cleared before the permission is worked out again, so after the drop only a selected card can
  // be dragged once more.
  isDraggedFromSlot = false;
  UpdateDraggableState(true);
  StopAndClear(draggingEffectInstance);
  SetDragVisualState(false);
}

void LoadoutElement::OnPointerClick(PointerEvent&) {
  // A press that belongs to a drag, on this card or any other, must not count as a click.
  if ((dragHandler && dragHandler->IsManagingDragEvents()) || !IsClickable || DragHandler::ActiveItem())
    return;
  PlayOnce(clickEffectInstance);
  onElementClick.Raise(*this);
  // A copy: the listener may take itself off.
  if (const auto listener = tutorialOnClickListener) listener();
}

void LoadoutElement::OnPointerDown(PointerEvent&) {
  // With a drag under way the hold effect is removed at once; OnPointerUp only stops it, without
  // clearing.
  DragHandler::ActiveItem() ? StopAndClear(holdEffectInstance) : PlayOnce(holdEffectInstance);
}

void LoadoutElement::OnPointerUp(PointerEvent&) {
  if (holdEffectInstance) holdEffectInstance->Stop();
}

std::optional<std::string> LoadoutElement::GetParameterValue(const std::string& parameter) {
  // The rank comes from ShowRankLock, so there is no answer before Configure or for a character
  // without an unlock rank.
  if (parameter != "RANK" || !characterRank) return std::nullopt;
  return UIManager::TranslateTerm(characterRank->Name);
}

}  // namespace tarvo
