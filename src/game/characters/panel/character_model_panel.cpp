/*
 * Shows the models of the active loadout, one main character and two supports, each at its own
 * anchor with a level label. UpdateCharacterModels starts one load for each filled slot and waits
 * until none is running. UpdateCharacterModel numbers its loads, so that of several for one slot
 * only the latest is shown, and its callback swaps the models through RemoveModel and ShowModel.
 * The same path serves the description screen, which can send back another skin or colour when it
 * closes.
 */
#include "game/characters/panel/character_model_panel.h"

#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/characters/description/description_screen.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterModelPanel> REGISTRATION("CharacterModelPanel");

constexpr const char* PROP_TAG = "CharacterProp";
// The order matters: OpenDescriptionScreen uses its index to pick from this array, so 0 is the
// main character, 1 the first support and 2 the second.
constexpr std::array SLOT_TYPES = {CharacterModelPanel::ModelType::MainCharacter,
                                   CharacterModelPanel::ModelType::Support1,
                                   CharacterModelPanel::ModelType::Support2};

/// The id, skin and colour of one slot of the team; empty for a slot that it lacks.
struct Member {
  std::string CharacterId;
  std::string SkinId;
  int ColorIndex = 0;
};

Member MemberOf(const tarvocore::PlayerLoadout& loadout, CharacterModelPanel::ModelType type) {
  if (type == CharacterModelPanel::ModelType::MainCharacter)
    return {loadout.MainCharacterID, loadout.MainCharacterSkinID, loadout.MainCharacterColorIndex};
  // The loadout counts its supports from 0, so Support1 is slot 0.
  const int slot = type == CharacterModelPanel::ModelType::Support1 ? 0 : 1;
  return {loadout.GetSupportCharacterID(slot), loadout.GetSupportSkinID(slot),
          loadout.GetSupportColorIndex(slot)};
}

}  // namespace

void CharacterModelPanel::Describe(Fields& fields) {
  fields.Optional("characterMainModelPosition", characterMainModelPosition);
  fields.Optional("characterSupport1ModelPosition", characterSupport1ModelPosition);
  fields.Optional("characterSupport2ModelPosition", characterSupport2ModelPosition);
  fields.Optional("characterMainModelScale", characterMainModelScale);
  fields.Optional("characterSupport1ModelScale", characterSupport1ModelScale);
  fields.Optional("characterSupport2ModelScale", characterSupport2ModelScale);
  fields.Optional("characterMainModelLevelContainer", characterMainModelLevelContainer);
  fields.Optional("characterSupport1LevelContainer", characterSupport1LevelContainer);
  fields.Optional("characterSupport2LevelContainer", characterSupport2LevelContainer);
  fields.Optional("characterMainModelLevelLabel", characterMainModelLevelLabel);
  fields.Optional("characterSupport1LevelLabel", characterSupport1LevelLabel);
  fields.Optional("characterSupport2LevelLabel", characterSupport2LevelLabel);
  fields.Optional("disableAutoUpdate", disableAutoUpdate);
  fields.Handler("OpenDescriptionScreen", &CharacterModelPanel::OpenDescriptionScreen);
}

CharacterModelPanel::Slot CharacterModelPanel::SlotOf(ModelType type) const {
  switch (type) {
    case ModelType::MainCharacter:
      return {characterMainModelPosition, characterMainModelScale, characterMainModelLevelContainer,
              characterMainModelLevelLabel};
    case ModelType::Support1:
      return {characterSupport1ModelPosition, characterSupport1ModelScale, characterSupport1LevelContainer,
              characterSupport1LevelLabel};
    default:
      return {characterSupport2ModelPosition, characterSupport2ModelScale, characterSupport2LevelContainer,
              characterSupport2LevelLabel};
  }
}

void CharacterModelPanel::OnEnable() {
  if (const auto player = PlayFabUserData::instance())
    player->onPlayerCharactersChanged.Subscribe(this, &CharacterModelPanel::OnCharactersChanged);
}

void CharacterModelPanel::OnDisable() {
  if (const auto player = PlayFabUserData::instance()) player->onPlayerCharactersChanged.Unsubscribe(this);
}

void CharacterModelPanel::OnDestroy() {
  // Covers the models already shown. A load still running is dealt with in its callback, which
  // finds the panel gone and destroys the new model.
  ClearLoadedModels();
}

void CharacterModelPanel::OnCharactersChanged() {
  if (!disableAutoUpdate) StartRoutine(UpdateCharacterModels());
}

Routine CharacterModelPanel::UpdateCharacterModels() {
  for (const ModelType type : SLOT_TYPES) {
    // Levels are hidden before any load starts, and ShowModel brings each one back once its model
    // is in place.
    if (Node* container = SlotOf(type).levelContainer) container->SetActive(false);
  }
  const auto* loadout = PlayFabUserData::instance()->ActiveLoadout();
  if (!loadout) co_return;
  for (const ModelType type : SLOT_TYPES) {
    const Member member = MemberOf(*loadout, type);
    const Slot slot = SlotOf(type);
    UpdateCharacterModel(member.CharacterId, member.SkinId, member.ColorIndex, slot.anchor, type, slot.scale);
  }
  // The counter covers the whole panel, so this also waits for loads that were started elsewhere,
  // such as by the description screen's onExit.
  co_await Until([this] { return modelsLoading == 0; });
}

void CharacterModelPanel::UpdateCharacterModel(const std::string& characterId, const std::string& skinId,
                                               int colorIndex, Node* anchor, ModelType type, float scale) {
  if (characterId.empty()) return RemoveModel(type);
  // Each load counted here is counted down once in the callback, even if it failed; otherwise the
  // wait in UpdateCharacterModels would never end.
  ++modelsLoading;
  const auto* record = PlayFabUserData::instance()->GetPlayerCharacter(characterId);
  const int level = record ? record->CharacterLevel : 0;
  // Numbers the loads of a slot. If load 3 is still running when load 4 starts, then 3 no longer
  // matches on arrival and its model is destroyed, whichever of them arrives first.
  const int load = ++latestLoad[type];
  // The panel and the anchor are held by handle, since either may be gone when the model arrives.
  // The level is the one read when the load began.
  const auto onModel = [self = Handle<CharacterModelPanel>(this), type, level, load,
                        anchor = Handle<Node>(anchor), scale](Node* model) {
    if (!self) return model ? model->Destroy() : void();
    --self->modelsLoading;
    // A failed load leaves the slot as it was, and a load that a newer one overtook is dropped.
    if (!model) return;
    if (load != self->latestLoad[type] || !anchor) return model->Destroy();
    // The old model goes only now that its successor is ready, so the slot does not stand empty
    // during the load. It must go before ShowModel, which overwrites the entry and with it the
    // handle needed to destroy it.
    self->RemoveModel(type);
    model->SetLayerRecursively(Layers::UI);
    model->SetLocalScale(Vec3(scale));
    for (Node* child : model->Children()) {
      // Only direct children are looked at; a tagged prop deeper in the model stays visible.
      if (child->Tag() == PROP_TAG) child->SetActive(false);
    }
    anchor->SetLocalRotation(Quat(1, 0, 0, 0));
    UIManager::Place3DModelInScreenPosition(*model, *anchor, anchor.Get(), /*mirrored=*/false);
    if (const Camera* camera = UIManager::UICamera()) FaceCamera(*anchor, *camera);
    self->ShowModel(*model, type, level);
  };
  CharacterLoader::LoadModelWithAnimator(characterId, CharacterLoader::AnimType::Select, onModel, skinId,
                                         colorIndex, /*mirrored=*/false);
}

void CharacterModelPanel::ShowModel(Node& model, ModelType type, int level) {
  LoadedModels[type] = model;
  const Slot slot = SlotOf(type);
  if (slot.levelContainer) slot.levelContainer->SetActive(true);
  if (slot.levelLabel) slot.levelLabel->SetText(std::to_string(level));
}

void CharacterModelPanel::RemoveModel(ModelType type) {
  const auto found = LoadedModels.find(type);
  if (found == LoadedModels.end()) return;
  // The handle may be empty if the model was destroyed elsewhere; the entry is erased all the
  // same.
  if (found->second) found->second->Destroy();
  LoadedModels.erase(found);
}

void CharacterModelPanel::ClearLoadedModels() {
  for (const ModelType type : SLOT_TYPES)
    RemoveModel(type);
}

Node* CharacterModelPanel::LoadedModel(ModelType type) const {
  const auto found = LoadedModels.find(type);
  return found == LoadedModels.end() ? nullptr : found->second.Get();
}

// Tilts the target up or down along the line of sight without turning it sideways. The rotation is
// reset first so that forward does not carry over an earlier tilt. With forward (0, 0, 1) and the
// target at (0, -3, 4) from the camera, toTarget is (0, -0.6, 0.8) and the target looks along (0,
// -0.6, 1).
void CharacterModelPanel::FaceCamera(Node& target, const Camera& camera) {
  target.SetLocalRotation(Quat(1, 0, 0, 0));
  const Vec3 forward = target.Forward();
  const Vec3 toTarget = Normalized(target.Position() - camera.GetNode().Position());
  target.SetRotation(LookRotation(Vec3(forward.x, toTarget.y, forward.z)));
}

void CharacterModelPanel::OpenDescriptionScreen(int index) {
  const auto* loadout = PlayFabUserData::instance()->ActiveLoadout();
  if (!loadout || index < 0 || index >= std::ssize(SLOT_TYPES)) return;
  const ModelType type = SLOT_TYPES[index];
  const std::string id = MemberOf(*loadout, type).CharacterId;
  const auto* record = PlayFabUserData::instance()->GetPlayerCharacter(id);
  const auto* definition = GameData::CharacterDB().GetCharacter(id);
  // An empty slot, a character without a record and an unknown id all leave the screen closed.
  if (id.empty() || !record || !definition) return;

  // The screen opens with the skin and colour cached in the record, not with those stored in the
  // loadout.
  const std::string skin = record->GetCachedSkin();
  const int color = record->GetCachedColor(skin);
  const LoadoutCharacter character{definition, std::make_shared<tarvocore::PlayerCharacter>(*record)};
  const auto self = Handle<CharacterModelPanel>(this);
  UIManager::instance()->ShowScreen(
      ScreenNames::CharacterDescription, {character, skin, color},
      [self, type, id, skin, color](TarvoScreen& screen) {
        auto* description = dynamic_cast<DescriptionScreen*>(&screen);
        // The panel may have gone before the screen is ready, and onExit can run later still, so
        // each callback tests the handle for itself.
        if (!self || !description) return;
        description->onExit = [self, type, id, skin, color](const std::string& newSkin, int newColor) {
          // The model is loaded again only if something changed: opened with colour 0 and left
          // with colour 2, it reloads; left with the same skin and colour, it stays. Only this
          // slot's model is replaced, and the loadout is not written here.
          if (!self || (newSkin == skin && newColor == color)) return;
          const Slot slot = self->SlotOf(type);
          self->UpdateCharacterModel(id, newSkin, newColor, slot.anchor, type, slot.scale);
        };
      });
}

}  // namespace tarvo
