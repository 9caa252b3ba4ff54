/*
 * Fills the skill cards of the loadout screen from the three slots of the loadout widget and
 * refills them whenever a slot reports a new element. `SlotChanged` does the work: it reads the
 * slot's character and hands a skill, or null, to `ConfigureSkill`, which shows or hides the card.
 * The support cards are compared with the skills that the main frames hold at that moment, so the
 * main frames must be filled first, and a change of the main slot refreshes both supports as well.
 * Selecting a slot only changes which cards are faded.
 */
#include "game/characters/loadout/loadout_skill_preview.h"

#include "core/data/character_database.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

const RegisterComponent<LoadoutSkillPreview> REGISTRATION("LoadoutSkillPreview");

void SetFaded(const Handle<SkillFrame>& frame, bool faded) {
  if (frame) frame->SetFadeState(faded);
}

}  // namespace

void LoadoutSkillPreview::Describe(Fields& fields) {
  // All three are optional, so the handles may be null and are checked wherever a frame is used.
  fields.Optional("MainCharacterSkills", MainCharacterSkills);
  fields.Optional("SupportSkill1", SupportSkill1);
  fields.Optional("SupportSkill2", SupportSkill2);
}

void LoadoutSkillPreview::Init() {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) return;
  for (auto* slot : {widget->mainCharacterSlot.Get(), widget->supportCharacter1Slot.Get(),
                     widget->supportCharacter2Slot.Get()}) {
    slot->onElementChanged.Subscribe(this, &LoadoutSkillPreview::SlotChanged);
  }
}

// The widget is kept across scenes and can outlive this preview, so its slots must let go of the
// preview here. When the widget went first, there is nothing left to unsubscribe from.
void LoadoutSkillPreview::OnDestroy() {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) return;
  for (auto* slot : {widget->mainCharacterSlot.Get(), widget->supportCharacter1Slot.Get(),
                     widget->supportCharacter2Slot.Get()}) {
    slot->onElementChanged.Unsubscribe(this);
  }
}

void LoadoutSkillPreview::SetActiveState(bool enable) {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (enable && widget) {
    // The main slot goes before the supports, because their cards read the skills configured on
    // the main frames. The view then opens with the main character selected and the support cards
    // faded.
    SlotChanged(*widget->mainCharacterSlot);
    SlotChanged(*widget->supportCharacter1Slot);
    SlotChanged(*widget->supportCharacter2Slot);
    SelectedSlot(*widget->mainCharacterSlot);
    GetNode().SetActive(true);
  } else {
    GetNode().SetActive(false);
  }
}

void LoadoutSkillPreview::SlotChanged(DropSlot& changed) {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  // The event passes the base slot type; a slot that holds no loadout element is ignored.
  auto* slot = dynamic_cast<LoadoutElementSlot*>(&changed);
  if (!widget || !slot) return;
  const LoadoutCharacter* character = slot->GetLoadoutCharacter();
  const auto* definition = character ? character->databaseCharacter : nullptr;
  const auto* record = character ? character->playerCharacter.get() : nullptr;
  // A character without a player record counts as level 1.
  const int level = record ? record->CharacterLevel : 1;

  if (widget->IsMainSlot(slot)) {
    // The first two frames show the skills cached in the player's record, so they need both the
    // definition and the record. A third frame, if present, is for the super.
    for (int i = 0; i < 2 && i < std::ssize(MainCharacterSkills); ++i) {
      SkillFrame* frame = MainCharacterSkills[i].Get();
      if (!frame) continue;
      if (!definition || !record) {
        ConfigureSkill(*frame, nullptr, "", 0, nullptr);
        continue;
      }
      // An index past the cached list reads as an empty id: with one cached skill, frame 0 shows
      // it and frame 1 is hidden.
      const std::string id = i < std::ssize(record->CachedSkillIds) ? record->CachedSkillIds[i] : "";
      if (id.empty()) {
        ConfigureSkill(*frame, nullptr, "", 0, nullptr);
      } else if (const auto* skill = definition->GetSkill(id)) {
        ConfigureSkill(*frame, skill, definition->ID, LoadoutWidget::PlayerSkillLevel(definition->ID, id),
                       nullptr);
      }
    }
    // The super needs only the definition, so it also shows for a character without a record, and
    // it takes the character's level instead of a skill level.
    if (std::ssize(MainCharacterSkills) > 2 && MainCharacterSkills[2]) {
      ConfigureSkill(*MainCharacterSkills[2], definition ? definition->GetSuper() : nullptr,
                     definition ? definition->ID : "", level, nullptr);
    }
    // Both support cards depend on the main skills just set. The recursion ends after one step,
    // since neither call passes the main slot.
    SlotChanged(*widget->supportCharacter1Slot);
    SlotChanged(*widget->supportCharacter2Slot);
    return;
  }

  const auto mainSkill = [&](size_t index) -> const tarvocore::AbilityDatabaseElement* {
    return index < MainCharacterSkills.size() && MainCharacterSkills[index]
               ? MainCharacterSkills[index]->ConfiguredSkill()
               : nullptr;
  };
  SkillFrame* card = nullptr;
  const tarvocore::AbilityDatabaseElement* relative = nullptr;
  // The first support is paired with main skill 0, the second with main skill 1. For a slot that
  // is none of the three, `card` stays null and nothing happens.
  if (widget->IsSupport1Slot(slot)) {
    card = SupportSkill1.Get();
    relative = mainSkill(0);
  } else if (widget->IsSupport2Slot(slot)) {
    card = SupportSkill2.Get();
    relative = mainSkill(1);
  }
  if (!card) return;
  ConfigureSkill(*card, definition ? definition->GetSupportSkill() : nullptr,
                 definition ? definition->ID : "", level, relative);
}

void LoadoutSkillPreview::RefreshSlot(LoadoutElementSlot& slot) {
  SlotChanged(slot);
}

void LoadoutSkillPreview::SelectedSlot(const LoadoutElementSlot& slot) {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) return;
  // The main frames all belong to the one main slot, so they fade together.
  for (const auto& frame : MainCharacterSkills)
    SetFaded(frame, !widget->IsMainSlot(&slot));
  SetFaded(SupportSkill1, !widget->IsSupport1Slot(&slot));
  SetFaded(SupportSkill2, !widget->IsSupport2Slot(&slot));
}

void LoadoutSkillPreview::ConfigureSkill(SkillFrame& frame, const tarvocore::AbilityDatabaseElement* skill,
                                         const std::string& ownerId, int level,
                                         const tarvocore::AbilityDatabaseElement* relativeSkill) {
  const auto* tutorial = TutorialState::instance().Get();
  const bool tutorialAllows =
      !tutorial || !tutorial->IsRunningTutorial() || tutorial->HasCompletedMainTutorial();
  if (skill && tutorialAllows) {
    // Levels count from 1 here but from 0 in the frame: level 5 is passed as 4, while 1 and 0 both
    // become 0.
    frame.Configure(*skill, ownerId, std::max(level - 1, 0), {.RelativeSkill = relativeSkill});
    frame.GetNode().SetActive(true);
  } else {
    frame.GetNode().SetActive(false);
  }
}

}  // namespace tarvo
