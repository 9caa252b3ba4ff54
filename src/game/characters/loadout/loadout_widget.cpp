/*
 * Keeps one three-slot loadout alive while screens come and go, moves it between hosts, saves what
 * the player changed and opens the character description. `CreateFromPrefab` registers the widget
 * in an engine service; `Initialize` then attaches it to the host's holder node, takes a snapshot
 * of the cached skins and installs the slot callbacks. `SaveConfiguredLoadout` builds a loadout
 * from the slots and the stored records, and compares it with the active loadout and that snapshot
 * before sending. The `ShowDescription` overloads for cards end in the one that takes callbacks,
 * and `OnDescriptionExit` carries the chosen skin and colour back.
 */
#include "game/characters/loadout/loadout_widget.h"

#include "base/log.h"
#include "core/combat/player_loadout.h"
#include "core/data/character_database.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/loadout_element.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/tarvo_screen.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::GemColorCode;
using tarvocore::PlayerLoadout;

const RegisterComponent<LoadoutWidget> REGISTRATION("LoadoutWidget");

constexpr std::string_view HOLDER_NAME = "LoadoutWidgetHolder";
// Also sizes the saved skill lists, which hold two skills of the main character.
constexpr int SUPPORTS = 2;

struct WidgetService {
  Handle<LoadoutWidget> instance;
};

PlayFabUserData& Store() {
  return *PlayFabUserData::instance();
}

const tarvocore::PlayerCharacter* RecordOf(const std::string& characterId) {
  return Store().GetPlayerCharacter(characterId);
}

// Without a record the character's own id serves as its skin id.
std::string CachedSkinOf(const std::string& characterId) {
  const auto* record = RecordOf(characterId);
  return record ? record->GetCachedSkin() : characterId;
}

int CachedColorOf(const std::string& characterId, const std::string& skin) {
  const auto* record = RecordOf(characterId);
  return record ? record->GetCachedColor(skin) : 0;
}

}  // namespace

// Looks up in two steps, character then skill, with `find`, so that asking for an unknown id adds
// no entry to the store. Either miss gives 0.
int LoadoutWidget::PlayerSkillLevel(const std::string& characterId, const std::string& skillId) {
  const auto character = Store().Skills.find(characterId);
  if (character == Store().Skills.end()) return 0;
  const auto skill = character->second.find(skillId);
  return skill == character->second.end() ? 0 : skill->second.SkillLevel;
}

void LoadoutWidget::ColorBasedEffect::Describe(Fields& fields) {
  fields.Required("ColorCode", ColorCode);
  fields.Required("EffectPrefab", EffectPrefab);
}

LoadoutWidget* LoadoutWidget::Instance() {
  return Engine::Service<WidgetService>().instance.Get();
}

// The new widget takes over the service's handle, and `Instance` returns it from then on. An
// earlier widget is not destroyed here.
LoadoutWidget& LoadoutWidget::CreateFromPrefab(const LoadoutWidget& prefab) {
  Node& made = Instantiate(prefab.GetNode());
  made.KeepAcrossScenes();
  auto* widget = made.Get<LoadoutWidget>();
  Engine::Service<WidgetService>().instance = widget;
  return *widget;
}

void LoadoutWidget::Describe(Fields& fields) {
  fields.Optional("createCamera", createCamera);
  fields.Optional("baseSlotEffects", baseSlotEffects);
  fields.Optional("mainSlotEffects", mainSlotEffects);
  fields.Required("mainCharacterSlot", mainCharacterSlot);
  fields.Required("supportCharacter1Slot", supportCharacter1Slot);
  fields.Required("supportCharacter2Slot", supportCharacter2Slot);
  fields.Optional("loadoutCamera", loadoutCamera);
}

void LoadoutWidget::OnCreate() {
  // Whatever stands in the menu's arena must go when a match claims it.
  SceneLoader::instance()->onArenaClaimedForMatch.Subscribe(this, [this] { GetNode().Destroy(); });
}

void LoadoutWidget::Start() {
  if (isInitialized) return;
  if (createCamera) CreatePlacementHooks();
  for (LoadoutElementSlot* slot : Slots())
    onActivate.Subscribe(slot, &LoadoutElementSlot::OnLoadoutWidgetActivated);
  isInitialized = true;
}

void LoadoutWidget::OnDestroy() {
  // The hooks are children of the UI camera, not of this widget, so they would stay behind if they
  // were not destroyed here.
  for (const auto& hook : characterCameraHooks) {
    if (hook) hook->Destroy();
  }
  auto& service = Engine::Service<WidgetService>();
  // A newer widget may have registered itself already; its entry must not be cleared by the old
  // one.
  if (service.instance.Get() == this) service.instance = nullptr;
}

std::vector<LoadoutElementSlot*> LoadoutWidget::Slots() const {
  return {mainCharacterSlot.Get(), supportCharacter1Slot.Get(), supportCharacter2Slot.Get()};
}

// Gives each slot a new model anchor that is a child of the UI camera, so the models move with the
// camera and not with the slot's own node. Without a UI camera the slots keep the anchors they
// have.
void LoadoutWidget::CreatePlacementHooks() {
  Camera* camera = UIManager::UICamera();
  characterCamera = camera;
  if (!camera) return;
  for (LoadoutElementSlot* slot : Slots()) {
    const Node& reference = slot->ModelAnchor() ? *slot->ModelAnchor() : slot->GetNode();
    Node& hook = Node::Create(reference.Name());
    hook.SetPosition(reference.Position());
    // The position is set before parenting and kept in world space, so the hook stays exactly
    // where the reference stands.
    hook.SetParent(&camera->GetNode(), Keep::World);
    // Identity rotation under the camera makes the hook's forward the camera's forward, which the
    // next steps then tilt.
    hook.SetLocalRotation(Quat(1, 0, 0, 0));
    const Vec3 forward = hook.Forward();
    const Vec3 toHook = hook.Position() - camera->GetNode().Position();
    // Takes the vertical part of the direction from camera to hook as the tilt. For a camera at
    // the origin, a hook at (0, 3, 4) and forward (0, 0, 1), `dy` is 3/5 = 0.6 and the hook looks
    // along (0, 0.6, 1). The length check avoids normalizing a zero vector when both share one
    // position.
    const float dy = glm::length(toHook) > 0 ? glm::normalize(toHook).y : 0;
    hook.LookAt(hook.Position() + Vec3(forward.x, dy, forward.z), hook.Up());
    slot->SetModelAnchor(hook);
    characterCameraHooks.emplace_back(hook);
  }
}

void LoadoutWidget::Initialize(TarvoScreen* screen, bool interactable) {
  if (screen) {
    parentScreen = screen;
    holder = screen->GetNode().FindDescendant(HOLDER_NAME);
    // Until the host says that it filled the slots from the player's own loadout, a save leaves
    // the stored supports alone.
    slotsShowOwnLoadout = false;
    // The snapshot is the baseline that a later save compares the cached skins and colours with.
    CacheCharacters();
  }
  // Must follow the assignment of `holder`, which `SetActive` uses to choose the new parent.
  SetActive(true);
  interactable ? HookSlots() : UnhookSlots();
  isShowingDescriptionScreen = false;
}

// Activation moves the widget under the current holder, unless it is there already or there is no
// holder; then it is only switched on. `onActivate` is raised on every call, even when the state
// stays the same.
void LoadoutWidget::SetActive(bool state) {
  if (state && holder && GetNode().Parent() != holder.Get()) {
    GetNode().SetParent(holder.Get(), Keep::Local);
    // Parenting keeps the local values from the previous place, so rotation and scale are reset
    // and the rectangle is stretched over the whole holder.
    GetNode().SetLocalRotation(Quat(1, 0, 0, 0));
    GetNode().SetLocalScale(Vec3(1));
    if (auto* rect = Get<RectTransform>()) {
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetOffsets({0, 0}, {0, 0});
    }
  } else if (!state && GetNode().Parent()) {
    // Out of the host's way, so that the host's teardown does not take the widget with it.
    GetNode().SetParent(nullptr, Keep::Local);
    GetNode().KeepAcrossScenes();
  }
  GetNode().SetActive(state);
  onActivate(state);
}

void LoadoutWidget::SetInteractable(bool interactable) {
  interactable ? HookSlots() : UnhookSlots();
}

void LoadoutWidget::SetSlotsMode(LoadoutElementSlot::InteractionMode mode) {
  for (LoadoutElementSlot* slot : Slots())
    slot->SetMode(mode);
}

void LoadoutWidget::HookSlots() {
  // The callbacks hold a handle instead of `this`, so a slot that calls one after the widget is
  // gone gets a harmless answer: no configured slot, no description, and drops allowed.
  const Handle<LoadoutWidget> self(this);
  for (LoadoutElementSlot* slot : Slots()) {
    slot->onItemDroppedValidate = [self](LoadoutElement& card) {
      return self ? self->CurrentConfiguredSlot(card) : nullptr;
    };
    slot->onElementDescriptionClick = [self](LoadoutElement* card, const std::optional<std::string>& id) {
      if (self) self->ShowDescription(card, id);
    };
    slot->canReceiveDrop = [self] { return !self || self->CanDropIn(); };
  }
}

void LoadoutWidget::UnhookSlots() {
  for (LoadoutElementSlot* slot : Slots()) {
    slot->onItemDroppedValidate = nullptr;
    slot->onElementDescriptionClick = nullptr;
    slot->canReceiveDrop = nullptr;
  }
}

bool LoadoutWidget::LoadingModels() const {
  const auto slots = Slots();
  return std::ranges::any_of(slots,
                             [](const LoadoutElementSlot* slot) { return slot && slot->IsLoadingModel; });
}

Camera* LoadoutWidget::LoadoutCamera() const {
  return loadoutCamera ? loadoutCamera.Get() : UIManager::UICamera();
}

const Node* LoadoutWidget::GetEffectFromColorCode(const std::vector<ColorBasedEffect>& effects,
                                                  GemColorCode color) {
  // With two entries for the same colour the first one wins; a colour without an entry gives null.
  const auto found = std::ranges::find(effects, color, &ColorBasedEffect::ColorCode);
  return found == effects.end() ? nullptr : found->EffectPrefab.Get();
}

LoadoutElementSlot* LoadoutWidget::CurrentConfiguredSlot(const LoadoutElement& card) const {
  for (LoadoutElementSlot* slot : Slots()) {
    // Compares item ids, not card objects, so a different card for the same character finds the
    // slot too. Empty slots are passed over.
    if (slot->Element() && slot->Element()->LoadedContent().itemId == card.LoadedContent().itemId)
      return slot;
  }
  return nullptr;
}

bool LoadoutWidget::CharacterInCurrentLoadout(const std::string& characterId) const {
  const auto slots = Slots();
  return std::ranges::any_of(slots, [&](const LoadoutElementSlot* slot) {
    return slot->Element() && slot->Element()->LoadedContent().itemId == characterId;
  });
}

void LoadoutWidget::CacheCharacters() {
  // Starts from nothing, so characters no longer in the store do not linger from an earlier
  // snapshot.
  initialCharactersSkinInfo.clear();
  for (const auto& [id, character] : Store().Characters) {
    SkinInfo info{.Skin = character.GetCachedSkin()};
    // `Color` stays unset when the character has no cached colours, which keeps "none" apart from
    // an actual map.
    if (!character.CachedColor.empty()) info.Color = character.CachedColor;
    initialCharactersSkinInfo[id] = std::move(info);
  }
}

// A true result makes the save skip sending, so doubtful cases answer false: no active loadout to
// compare with, or a character that joined the store after the snapshot.
bool LoadoutWidget::IsUnchangedSinceCaching(const PlayerLoadout& composed) const {
  const PlayerLoadout* active = Store().ActiveLoadout();
  if (!active || !composed.Equals(*active)) return false;
  for (const auto& [id, character] : Store().Characters) {
    const auto cached = initialCharactersSkinInfo.find(id);
    if (cached == initialCharactersSkinInfo.end()) return false;
    if (!character.CachedSkin || *character.CachedSkin != cached->second.Skin) return false;
    if (!character.CachedColor.empty() || cached->second.Color) return false;
  }
  return true;
}

bool LoadoutWidget::SaveConfiguredLoadout() {
  const PlayerLoadout* active = Store().ActiveLoadout();
  // Starting from a copy of the active loadout carries over whatever is not set below. An empty
  // main slot likewise keeps the stored main character.
  PlayerLoadout composed = active ? active->Copy() : PlayerLoadout();

  if (const LoadoutElement* main = mainCharacterSlot->Element())
    composed.MainCharacterID = main->LoadedContent().itemId;
  // The skin comes before the colour, because the cached colour is looked up per skin.
  composed.MainCharacterSkinID = CachedSkinOf(composed.MainCharacterID);
  composed.MainCharacterColorIndex = CachedColorOf(composed.MainCharacterID, composed.MainCharacterSkinID);

  // Brings the three support lists to exactly two entries, so the indexed writes below stay in
  // range whatever length the stored lists had.
  composed.SupportCharacterIDs.resize(SUPPORTS);
  composed.SupportCharacterSkinIDs.resize(SUPPORTS);
  composed.SupportCharacterColorIndices.resize(SUPPORTS);
  // Slots that another screen filled, or left empty, say nothing of the player's own supports.
  if (slotsShowOwnLoadout) {
    // A slot without a character is saved as an empty id, which removes that support from the
    // loadout.
    composed.SupportCharacterIDs[0] = supportCharacter1Slot->LoadedCharacterId().value_or("");
    composed.SupportCharacterIDs[1] = supportCharacter2Slot->LoadedCharacterId().value_or("");
  }
  for (int i = 0; i < SUPPORTS; ++i) {
    const std::string& id = composed.SupportCharacterIDs[i];
    // An empty support id gets an empty skin and colour 0 without a record lookup.
    composed.SupportCharacterSkinIDs[i] = id.empty() ? "" : CachedSkinOf(id);
    composed.SupportCharacterColorIndices[i] =
        id.empty() ? 0 : CachedColorOf(id, composed.SupportCharacterSkinIDs[i]);
  }

  composed.SkillIDs.resize(SUPPORTS);
  composed.SkillLevels.resize(SUPPORTS);
  const auto* main = RecordOf(composed.MainCharacterID);
  for (int i = 0; i < SUPPORTS; ++i) {
    // Missing skills are saved as an empty id with level 0. A main character with a single cached
    // skill "a" at level 3 gives the ids {"a", ""} and the levels {3, 0}; one without a record
    // gives two empty entries.
    composed.SkillIDs[i] = main && i < std::ssize(main->CachedSkillIds) ? main->CachedSkillIds[i] : "";
    composed.SkillLevels[i] =
        composed.SkillIDs[i].empty() ? 0 : PlayerSkillLevel(composed.MainCharacterID, composed.SkillIDs[i]);
  }

  // Nothing is sent in this case; the snapshot is taken again and the caller gets false.
  if (IsUnchangedSinceCaching(composed)) {
    CacheCharacters();
    return false;
  }
  Store().SetPlayerLoadout(composed);
  return true;
}

// Blends the width ratio and the height ratio by the scaler's match value. For a reference of
// 1920x1080 on a 960x1080 screen the ratios are 2 and 1, so match 0 gives 2, match 1 gives 1 and
// match 0.5 gives 1.5. No scaler, or a screen without size, gives 1, which also avoids a division
// by zero.
float LoadoutWidget::ScaleFactor(const CanvasScaler* scaler, Vec2 screenPixels) {
  if (!scaler || screenPixels.x <= 0 || screenPixels.y <= 0) return 1;
  const float rx = scaler->ReferenceResolution.x / screenPixels.x;
  const float ry = scaler->ReferenceResolution.y / screenPixels.y;
  return rx + (ry - rx) * Clamp01(scaler->MatchWidthOrHeight);
}

// Projects the slot's anchor through the loadout camera and scales the pixels to canvas units: at
// factor 1.5 the screen point (200, 100) becomes (300, 150). The position is computed once per
// call, so it must be called again after the camera or the anchor moves. Without an anchor or
// camera the element stays where it is.
void LoadoutWidget::AttachUIElement(RectTransform& element, const LoadoutElementSlot* slot,
                                    const CanvasScaler* scaler) const {
  if (!slot || !slot->UIAnchor()) return;
  const Camera* camera = LoadoutCamera();
  if (!camera) return;
  const Vec3 onScreen = camera->WorldToScreenPoint(slot->UIAnchor()->Position());
  const float factor = ScaleFactor(scaler, Vec2(camera->PixelRect().width, camera->PixelRect().height));
  element.SetAnchoredPosition({onScreen.x * factor, onScreen.y * factor});
}

void LoadoutWidget::ShowDescription(LoadoutElement* card) {
  ShowDescription(card, std::nullopt, /*force=*/false);
}

void LoadoutWidget::ShowDescription(LoadoutElement* card, const std::optional<std::string>& characterId) {
  ShowDescription(card, characterId, /*force=*/false);
}

void LoadoutWidget::ShowDescription(LoadoutElement* card, const std::optional<std::string>& characterId,
                                    bool force) {
  // `force` skips only the check that the host screen is interactable; the `canOpenDescription`
  // condition still applies.
  if (!force && !(parentScreen && parentScreen->IsInteractable())) return;
  if (!CanOpenDescription()) return;
  AudioManager::instance()->PlayOneShot(ResourceConstants::AUDIO_BUTTONPRESS_GENERIC);
  // Only a card without a loaded character falls back to the `characterId` argument, and then
  // there is no card to update afterwards. Otherwise the id comes from the card's own character.
  if (!card || !card->characterLoaded || !card->characterLoaded->databaseCharacter) {
    return ShowDescription(characterId, nullptr, nullptr);
  }
  // The card may be destroyed while the description is open, so the callbacks hold a handle and
  // check it first.
  const Handle<LoadoutElement> target(card);
  const DescriptionExit onExit = [target](const std::optional<std::string>& skin, int) {
    // No skin means that the description never really opened, so the card keeps its data.
    if (target && skin) target->UpdateItemData(*skin);
  };
  const DescriptionLevelUp onLevelUp = [target](const LoadoutCharacter& character) {
    if (!target) return;
    const bool unlocked = character.playerCharacter && character.playerCharacter->Unlocked();
    // Levelling up can unlock a character, so the card's lock and its draggable state are brought
    // in line together.
    target->UpdateLockState(!unlocked);
    target->UpdateDraggableState(unlocked);
  };
  ShowDescription(card->characterLoaded->databaseCharacter->ID, onExit, onLevelUp);
}

void LoadoutWidget::ShowDescription(const std::optional<std::string>& characterId, DescriptionExit onExit,
                                    DescriptionLevelUp onLevelUp) {
  // Reports a close without an open, so that listeners and the caller's `onExit` still get their
  // answer. The missing skin tells the caller that nothing was chosen.
  const auto closeAtOnce = [&] {
    onDescriptionClosed(characterId);
    if (onExit) onExit(std::nullopt, 0);
  };
  if (!characterId || characterId->empty()) return closeAtOnce();
  // While a description is showing, a further request is dropped without calling any callback; the
  // same goes for a character without a record.
  if (isShowingDescriptionScreen) return;
  const auto* record = RecordOf(*characterId);
  if (!record) return;
  // A game without the description screen answers at once, so that nobody waits for it.
  if (!Templates::Find(ScreenTemplatePath(ScreenNames::CharacterDescription))) return closeAtOnce();

  // The callbacks below run after this call may have returned, so they capture copies of the id,
  // skin and colour. Skin and colour are also the "before" values that `OnDescriptionExit`
  // compares with.
  const std::string id = *characterId;
  const std::string skin = record->GetCachedSkin();
  const int color = record->GetCachedColor(skin);
  // The screen receives its own copy of the player record, not a pointer into the store.
  const auto character = std::make_shared<LoadoutCharacter>(LoadoutCharacter{
      GameData::CharacterDB().GetCharacter(id), std::make_shared<tarvocore::PlayerCharacter>(*record)});
  // Set before the screen is requested, so that a second request made while it is still being set
  // up is refused.
  isShowingDescriptionScreen = true;
  const Handle<LoadoutWidget> self(this);
  UIManager::instance()->ShowScreen(
      ScreenNames::CharacterDescription, {character, skin, color},
      [self, id, skin, color, onExit, onLevelUp](TarvoScreen& screen) {
        if (!self) return;
        self->onDescriptionOpened(id);
        // A screen that does not derive from the link still opens, but then reports neither exit
        // nor level-up.
        if (auto* link = dynamic_cast<CharacterDescriptionLink*>(&screen)) {
          link->onCharacterLevelUp = [onLevelUp](const LoadoutCharacter& leveled) {
            if (onLevelUp) onLevelUp(leveled);
          };
          link->onExit = [self, id, skin, color, onExit](const std::string& chosenSkin, int chosenColor) {
            if (self) self->OnDescriptionExit(id, skin, color, chosenSkin, chosenColor, onExit);
          };
        }
        // Clears the flag when the screen closes without going through `onExit`; otherwise later
        // requests would be refused.
        screen.OnClosedAction = [self] {
          if (self) self->isShowingDescriptionScreen = false;
        };
      });
}

void LoadoutWidget::OnDescriptionExit(const std::string& characterId, const std::string& skinBefore,
                                      int colorBefore, const std::optional<std::string>& skin, int color,
                                      const DescriptionExit& onExit) {
  // Cleared before any listener runs, so a listener may open the next description straight away.
  isShowingDescriptionScreen = false;
  const std::string chosen = skin.value_or("");
  const bool skinChanged = chosen != skinBefore && !(chosen.empty() && skinBefore.empty());
  // Either change is enough: the same skin with colour 0 before and 2 now still reloads the model.
  // The reload is forced because the slot's character itself is the same. The search stops at the
  // first slot holding the character, and if no slot does, nothing is reloaded.
  if (skinChanged || color != colorBefore) {
    for (LoadoutElementSlot* slot : Slots()) {
      if (slot->LoadedCharacterId() == characterId) {
        slot->LoadCachedCharacterModel(characterId, /*force=*/true, /*fromDescription=*/true);
        break;
      }
    }
  }
  // The slot's model reload is requested first, then the close event is raised, and the opener's
  // `onExit` comes last with the choice as it was passed in.
  onDescriptionClosed(characterId);
  if (onExit) onExit(skin, color);
}

}  // namespace tarvo
