/*
 * Runs a loadout slot: accepts or refuses dragged cards, swaps cards between slots, and loads,
 * shows and removes the matching character model. SetItem checks a drop, settles the source slot
 * and then starts a load; a newly loaded model arrives through OnModelLoaded, which discards
 * answers that a newer request or a release has overtaken. loadedCharID changes as soon as a load
 * is asked for, while loadedSkinId and loadedColorIndex change only once the model or its new
 * colour is there.
 */
#include "game/characters/loadout/loadout_element_slot.h"

#include "base/log.h"
#include "core/data/character_database.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/layers.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/rendering/character_shadow.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout/spawn_effect_controller.h"
#include "game/characters/loadout_element.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/utils/coroutine_runner.h"

namespace tarvo {
namespace {

const RegisterComponent<LoadoutElementSlot> REGISTRATION("LoadoutElementSlot");

constexpr std::string_view ITEM_PLACE_SOUND = "event:/UI/UI_Item_Place";
constexpr std::string_view SPAWN_SOUND = "event:/UI/UI_VFX_BlueFire";

Node& MakeUnder(const Node& effectTemplate, Node& parent) {
  Node& made = Instantiate(effectTemplate, &parent);
  // A piece of interface keeps the place that its rectangle gives it.
  made.Get<RectTransform>() ? made.SetLocalRotation(Quat(1, 0, 0, 0)) : made.ResetLocalTransform();
  made.SetActive(true);  // A widget keeps its effects in a hidden node.
  return made;
}

}  // namespace

void LoadoutElementSlot::Describe(Fields& fields) {
  DropSlot::Describe(fields);
  fields.Optional("nameLabel", nameLabel);
  fields.Optional("modelAnchor", modelAnchor);
  fields.Optional("modelScale", modelScale);
  fields.Optional("emptySlotEffectPrefab", emptySlotEffectPrefab);
  fields.Optional("spawnEffectPrefab", spawnEffectPrefab);
  fields.Optional("modelLayer", modelLayer);
  fields.Optional("useShadow", useShadow);
  fields.Optional("shadowScale", shadowScale);
  fields.Optional("uiAnchor", uiAnchor);
  fields.Optional("spawnEffectController", spawnEffectController);
  fields.Optional("IsClickable", IsClickable);
  fields.Optional("AllowDraggingIn", AllowDraggingIn);
}

void LoadoutElementSlot::OnCreate() {
  CancelNextRelease = false;
  if (emptySlotEffectPrefab) emptySlotEffect = MakeUnder(*emptySlotEffectPrefab, GetNode());
  if (spawnEffectPrefab) spawnEffect = MakeUnder(*spawnEffectPrefab, GetNode()).Get<ParticleSystem>();
  IsLoadingModel = false;
  UpdateSlotState();
}

void LoadoutElementSlot::OnEnable() {
  // A scene load destroys the model but leaves the loaded ids on record, so a later request for
  // the same look needs force to build the model again.
  SceneLoader::instance()->onSceneLoadStarted.Subscribe(this, &LoadoutElementSlot::UnloadModel);
}

void LoadoutElementSlot::OnDisable() {
  if (const auto loader = SceneLoader::instance()) loader->onSceneLoadStarted.Unsubscribe(this);
}

void LoadoutElementSlot::OnDestroy() {
  isDestroyed = true;
}

LoadoutWidget* LoadoutElementSlot::Widget() const {
  // A slot inside a widget belongs to that one; the shared instance serves only slots placed
  // elsewhere.
  if (auto* own = GetInParent<LoadoutWidget>()) return own;
  return LoadoutWidget::Instance();
}

void LoadoutElementSlot::SetMode(InteractionMode value) {
  mode = value;
  UpdateSlotState();
}

void LoadoutElementSlot::UpdateSlotState() {
  // A slot that takes no cards does not ask for one.
  if (emptySlotEffect)
    emptySlotEffect->SetActive(!element && mode == InteractionMode::Assignment && AllowDraggingIn);
}

// All refusals come before the source slot releases anything, so a refused drop leaves both cards
// where they were. The source is the slot that onItemDroppedValidate names for the card; null
// means that the card does not come from a slot.
bool LoadoutElementSlot::SetItem(DragHandler& item) {
  auto* card = item.Get<LoadoutElement>();
  LoadoutElementSlot* source = card && onItemDroppedValidate ? onItemDroppedValidate(*card) : nullptr;
  if (!AllowDraggingIn) {
    if (source) source->CancelNextRelease = true;
    return false;
  }
  if (canReceiveDrop && !canReceiveDrop()) return false;
  const Handle<LoadoutElement> previous = element;
  // A source that may not be emptied can still swap: with AllowRelease false the drop is refused
  // if this slot is empty, but accepted if it holds a card that can go back in exchange.
  if (!card || (source && !source->AllowRelease && !element)) return false;
  if (!DropSlot::SetItem(item)) return false;

  if (source) {
    source->ReleaseCurrentItem();
    if (previous && previous->GetDragHandler()) {
      source->SetItem(*previous->GetDragHandler());
    } else {
      source->CallElementChangedEvent();
    }
  }
  // The label, model and card are set after the exchange, so that anything the source's SetItem
  // does to this slot still meets the old card and cannot wipe the new one.
  if (nameLabel) nameLabel->SetText(card->LoadedContent().itemName);
  LoadCharacterModel(*card, /*force=*/false);
  element = card;
  UpdateSlotState();
  // When a card moves into an empty slot, the source has already raised the event above; here it
  // is raised only for a card that came from no slot.
  if (!source) CallElementChangedEvent();
  return true;
}

bool LoadoutElementSlot::ReleaseCurrentItem() {
  // If the base class refuses the release, the label, model and card stay untouched.
  if (!DropSlot::ReleaseCurrentItem()) return false;
  if (nameLabel) nameLabel->SetText("");
  // Clearing the id makes a model still on its way count as outdated, so OnModelLoaded destroys it
  // on arrival. The shown model can still be destroyed afterwards, because UnloadModel works
  // through elementModel, which this call leaves alone.
  ClearLoadedCharacter();
  UnloadModel();
  element = nullptr;
  UpdateSlotState();
  AudioManager::instance()->PlayOneShot(ITEM_PLACE_SOUND);
  return true;
}

void LoadoutElementSlot::OnDrag(PointerEvent& pointer) {
  // A slot closed to cards also keeps the one that it holds, as a lesson that points at it needs.
  if (mode != InteractionMode::Assignment || !AllowDraggingIn) return;
  // The card is marked before the base class handles the drag, and only while
  // IsCurrentObjectDragged is not yet set, so later events of the same drag do not repeat it.
  if (!IsCurrentObjectDragged && element) {
    element->isDraggedFromSlot = true;
    element->UpdateDraggableState(true);
  }
  DropSlot::OnDrag(pointer);
}

void LoadoutElementSlot::OnPointerClick(PointerEvent&) {
  // The card is null when the slot shows a model without one, so the receiver has to go by the id,
  // which is itself absent in an empty slot.
  if (IsClickable && onElementDescriptionClick) onElementDescriptionClick(element.Get(), loadedCharID);
}

void LoadoutElementSlot::LoadCharacterModel(LoadoutElement& card, bool force) {
  LoadCachedCharacterModel(card.LoadedContent().itemId, force, /*fromDescription=*/false);
}

void LoadoutElementSlot::LoadCachedCharacterModel(const std::string& characterId, bool force,
                                                  bool fromDescription) {
  const auto* record = PlayFabUserData::instance()->GetPlayerCharacter(characterId);
  const std::string skin = record ? record->GetCachedSkin() : characterId;
  LoadCharacterModel(characterId, skin, record ? record->GetCachedColor(skin) : 0, force, fromDescription);
}

bool LoadoutElementSlot::HasLoadedCharacter(const std::optional<std::string>& characterId,
                                            const std::string& skinId, int colorIndex) const {
  // During a load the id is already the new one but skin and colour are still those of the last
  // model, so a request that changes the look does not count as loaded until its model arrives.
  return loadedCharID == characterId && loadedSkinId == skinId && loadedColorIndex == colorIndex;
}

std::string LoadoutElementSlot::GetModelId(const std::optional<std::string>& characterId,
                                           const std::string& skinId) {
  // For the id "A", an empty skin gives "A" and the skin "A2" gives "A2"; with neither id nor skin
  // the result is empty.
  return skinId.empty() ? characterId.value_or("") : skinId;
}

void LoadoutElementSlot::LoadCharacterModel(const std::string& characterId, const std::string& skinId,
                                            int colorIndex, bool force, bool fromDescription) {
  // Nothing is loaded here, yet onElementConfigured is still raised, so that a listener waiting
  // for this slot gets its answer.
  if (!force && HasLoadedCharacter(characterId, skinId, colorIndex)) {
    onElementConfigured();
    if (!fromDescription && spawnEffect && loadedCharacterModel) spawnEffect->Play();
    return;
  }
  // Both previous values must be read before loadedCharID is overwritten below.
  const std::string previousModelId = GetModelId(loadedCharID, loadedSkinId);
  std::optional<std::string> previousId = loadedCharID;
  loadedCharID = characterId;
  IsLoadingModel = true;
  const std::string newModelId = GetModelId(characterId, skinId);

  // The same model in another colour is repainted in place, even with force: skin "A2" going from
  // colour 0 to 2 needs no load. The model must still exist; after an unload the request goes on
  // to a full load.
  if (previousModelId == newModelId && colorIndex != loadedColorIndex && loadedCharacterModel) {
    CharacterLoader::UpdateModelColors(*loadedCharacterModel, newModelId, colorIndex);
    loadedColorIndex = colorIndex;
    PlaySpawnEffect(fromDescription);
    IsLoadingModel = false;
    onElementConfigured();
    return;
  }

  UnloadModel();
  const Handle<LoadoutElementSlot> slot(this);
  // Each load takes the next number, so answers may come in any order: if 5 was asked for after 4,
  // a late answer to 4 no longer matches latestModelRequest.
  ModelRequest request{characterId, skinId, colorIndex, previousId, fromDescription, ++latestModelRequest};
  const auto onLoaded = [slot, request](Node* model) {
    if (slot) return slot->OnModelLoaded(model, request);
    // The slot is gone, so no one else would take over the loaded model.
    if (model) model->Destroy();
  };
  // The loader names the base model by an empty skin.
  CharacterLoader::LoadModelWithAnimator(characterId, AnimType::Select, onLoaded,
                                         skinId == characterId ? "" : skinId, colorIndex);
}

void LoadoutElementSlot::OnModelLoaded(Node* model, const ModelRequest& request) {
  const bool isLatest = request.Number == latestModelRequest;
  // Being the newest is not enough: a release after request 5 leaves loadedCharID absent, so
  // answer 5 ends the loading but its model is destroyed.
  const bool isCurrent = isLatest && loadedCharID == request.CharacterId;
  // The newest answer ends the loading, also when the slot was emptied meanwhile.
  if (isLatest) IsLoadingModel = false;
  if (!model) {
    // Counted as done, so that nothing waits for a model that will never come.
    if (isCurrent) onElementConfigured();
    return;
  }
  if (isDestroyed || !isCurrent) {
    if (isDestroyed) loadedCharID.reset();
    model->Destroy();
    Resources::UnloadUnusedAssets();
    return;
  }
  // The look is recorded before ConfigureModel raises onElementConfigured, so listeners read the
  // new skin and colour. LoadedModel() follows only after that event.
  loadedSkinId = request.SkinId;
  loadedColorIndex = request.ColorIndex;
  // Must run before ConfigureModel, which puts the new model into elementModel; afterwards it
  // would destroy the new model instead of the old one.
  UnloadModel();
  DisableProps(*model);
  ConfigureModel(*model);
  if (spawnEffectController) spawnEffectController->StartWipeInEffect(*model);
  loadedCharacterModel = *model;
  const auto* definition = GameData::CharacterDB().GetCharacter(request.CharacterId);
  LoadSlotEffects(definition ? definition->GetPrimaryAffinity() : tarvocore::GemColorCode::N);
  PlaySpawnEffect(request.FromDescription);
  UpdateSlotState();
  // Needed only when this model replaces another request's character; after a release the previous
  // id is absent and the reset is skipped.
  if (request.PreviousId && !request.PreviousId->empty()) FixAnimationBug();
}

void LoadoutElementSlot::PlaySpawnEffect(bool fromDescription) {
  if (fromDescription || !spawnEffect) return;
  spawnEffect->Play();
  CoroutineRunner::RunCoroutine(PlaySpawnSound(this));
}

Routine LoadoutElementSlot::PlaySpawnSound(Handle<LoadoutElementSlot> slot) {
  // Waits until the widget has finished loading its models. The handle is a parameter by value, so
  // it lives as long as the coroutine, and it is tested on each pass because the slot may be
  // destroyed meanwhile; without a slot or widget the wait ends at once.
  co_await While([&] {
    const LoadoutWidget* widget = slot ? slot->Widget() : nullptr;
    return widget && widget->LoadingModels();
  });
  // The effect may have ended during the wait, and a slot that shows a model without a card stays
  // silent.
  if (slot && slot->spawnEffect && slot->spawnEffect->IsAlive() && slot->element) {
    AudioManager::instance()->PlayOneShot(SPAWN_SOUND);
  }
}

void LoadoutElementSlot::ConfigureModel(Node& model) {
  elementModel = model;
  if (const auto layer = Layers::Find(modelLayer)) model.SetLayerRecursively(*layer);
  Node& anchor = modelAnchor ? *modelAnchor : GetNode();
  // Multiplies the model's own scale, so 2 with a modelScale of 1.5 becomes 3. Configuring the
  // same model twice would therefore scale it twice.
  const Vec3 scale = model.LocalScale() * modelScale;
  model.SetParent(&anchor, Keep::Local);
  model.SetLocalPosition(Vec3(0));
  model.SetLocalScale(scale);
  model.SetLocalRotation(Quat(1, 0, 0, 0));
  model.Rotate({0, 90, 0});
  if (useShadow) {
    if (const Node* shadowTemplate = Templates::Find(ResourceConstants::CHARACTER_SHADOW_PREFAB)) {
      // The shadow hangs under the model and so follows its position, turn and scale.
      Node& shadow = MakeUnder(*shadowTemplate, model);
      if (auto* blobs = shadow.Get<CharacterShadow>()) blobs->Init(model, /*isLocal=*/true, shadowScale);
    }
  }
  onElementConfigured();
}

void LoadoutElementSlot::DisableProps(Node& model) {
  // Looks at direct children only; a tagged node deeper in the model stays visible.
  for (Node* child : model.Children()) {
    if (child->Tag() == "CharacterProp") child->SetActive(false);
  }
}

void LoadoutElementSlot::FixAnimationBug() {
  if (!loadedCharacterModel) return;
  auto* animator = loadedCharacterModel->GetInChildren<Animator>();
  if (!animator) return;
  Log::Info("Resetting animation on: {}", loadedCharID.value_or(""));
  animator->SetEnabled(false);
  animator->SetEnabled(true);
}

void LoadoutElementSlot::ClearLoadedCharacter() {
  loadedCharacterModel = nullptr;
  loadedCharID.reset();
  loadedSkinId.clear();
  loadedColorIndex = -1;
}

void LoadoutElementSlot::UnloadModel() {
  // Leaves loadedCharID alone, because LoadCharacterModel has already stored the new id there when
  // it calls this.
  if (elementModel) elementModel->Destroy();
  elementModel = nullptr;
  if (baseSlotEffect) baseSlotEffect->Destroy();
  if (mainSlotEffect) mainSlotEffect->Destroy();
  baseSlotEffect = nullptr;
  mainSlotEffect = nullptr;
}

LoadoutCharacter* LoadoutElementSlot::GetLoadoutCharacter() const {
  return element ? element->characterLoaded.get() : nullptr;
}

const tarvocore::CharacterDatabaseElement* LoadoutElementSlot::GetDatabaseCharacter() const {
  const LoadoutCharacter* character = GetLoadoutCharacter();
  return character ? character->databaseCharacter : nullptr;
}

// Overwrites the effect handles without destroying what they held, so UnloadModel must have run
// before, as it does in OnModelLoaded. A main slot gets its own effect on top of the base one.
void LoadoutElementSlot::LoadSlotEffects(tarvocore::GemColorCode color) {
  LoadoutWidget* widget = Widget();
  if (!widget) return;
  if (const Node* base = widget->GetBaseEffect(color)) baseSlotEffect = MakeUnder(*base, GetNode());
  if (widget->IsMainSlot(this)) {
    if (const Node* main = widget->GetMainEffect(color)) mainSlotEffect = MakeUnder(*main, GetNode());
  }
}

void LoadoutElementSlot::Select() {
  isSelected = true;
  UpdateSlotState();
  onSlotSelected(*this);
}

void LoadoutElementSlot::Deselect() {
  isSelected = false;
  UpdateSlotState();
}

void LoadoutElementSlot::OnLoadoutWidgetActivated(bool state) {
  // Only activation restarts the animation; hiding the widget changes nothing here.
  if (state) FixAnimationBug();
}

}  // namespace tarvo
