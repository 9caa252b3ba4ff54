/*
 * Builds a character's model from several packages and hands it to a callback, and serves its
 * definition. LoadModelWithAnimator starts one LoadModel routine per request, which finds the
 * model's asset, gathers the template, controller, clips, definition and event groups, waits for
 * the previous request for the same model, then instantiates and calls back. Two engine services
 * carry state between requests: ModelRequests holds the latest routine for each model id, and
 * CharacterModelCache holds the templates asked for last. The package manager gets a function that
 * names the cached models' packages.
 */
#include "game/battle/character/character_loader.h"

#include <algorithm>

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_player.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/character/custom_animation_group.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shell/utils/transform_extensions.h"

namespace tarvo {
namespace {

[[maybe_unused]] const bool KEEPS_THE_PACKAGES_OF_CACHED_MODELS = [] {
  AssetBundleManager::CachedCharacterBundles = &CharacterLoader::GetCachedCharacterBundleIDs;
  return true;
}();

/// A new model evicts one only when the cache already holds more than this.
constexpr std::size_t MAX_CHARACTER_CACHE_COUNT = 6;
constexpr const char* ANIM_BUNDLE_SUFFIX = "_anims";
constexpr const char* EVENT_BUNDLE_SUFFIX = "_events";

// Tried in this order, so the modified template wins over the .fbx when a package holds both.
const std::string ModelSearchStrings[] = {std::string("_modified") + ResourceConstants::TEMPLATE_EXTENSION,
                                          ".fbx"};

/// What follows the character's id in the names of one set of animations.
struct AnimSuffixes {
  std::string Controller;
  std::string Group;
  std::vector<std::string> EventGroups;
};

// LoadAnimationObjects looks a type up with at(), which throws for a missing key, so a new
// AnimType needs an entry here. For an id "abc", Support asks for the controller "abc_support_aoc"
// and the group "abc_support_anim"; the editor types leave Group empty and, like Select, have no
// event groups.
const std::map<AnimType, AnimSuffixes> AnimSuffixLookup = {
    {AnimType::Battle,
     {"_aoc", "_anim", {"_audio_events", "_effect_events", "_reaction_events", "_vfx_events"}}},
    {AnimType::Support,
     {"_support_aoc",
      "_support_anim",
      {"_support_audio_events", "_support_effect_events", "_support_reaction_events",
       "_support_vfx_events"}}},
    {AnimType::Select, {"_select_aoc", "_select_anim"}},
    {AnimType::Info,
     {"_info_aoc",
      "_info_anim",
      {"_audio_events", "_reaction_events", "_vfx_events", "_support_audio_events",
       "_support_reaction_events", "_support_vfx_events"}}},
    {AnimType::EditorBattle, {"_editor_aoc"}},
    {AnimType::EditorInfo, {"_editor_info_aoc"}},
};

template <class T>
using Pending = Answer<std::shared_ptr<T>>;

template <class T>
Pending<T> Request(const std::string& bundleName, const std::string& assetName) {
  Pending<T> answer;
  AssetBundleManager::LoadAssetFromBundleAsync<T>(bundleName, assetName, answer);
  return answer;
}

/// The latest request for each model, so that they are answered in the order they were made.
struct ModelRequests {
  std::map<std::string, RoutineHandle> Latest;
};

struct ModelRequest {
  std::string CharacterId;
  std::string ModelId;
  AnimType Type;
  int ColorIndex;
  bool Mirrored;
  CharacterLoader::LoadModelCallback Callback;
};

/// All that goes into a model. Whatever is missing is null.
struct ModelAssets {
  std::shared_ptr<Template> Model;
  std::shared_ptr<AnimatorController> Controller;
  std::shared_ptr<CustomAnimationGroup> Animations;
  std::shared_ptr<CharacterDefinition> Definition;
  std::vector<std::shared_ptr<AnimationStateEventGroup>> EventGroups;
};

/// The templates of the models that were asked for last. Requests for one model share one load.
struct CharacterModelCache {
  struct CharLoadData {
    std::string CharacterID;
    Pending<Template> CharModel;
    std::uint64_t TimeStamp = 0;  ///< The number of the latest request.
  };

  Pending<Template> LoadModelWithAnimatorFromBundle(const ModelRequest& request,
                                                    const std::string& assetName) {
    // Seven entries are the most that stay: with six, a new model is added as the seventh; with
    // seven, the oldest goes first and the count is seven again.
    const bool isNew = !Entries.contains(request.ModelId);
    if (isNew && Entries.size() > MAX_CHARACTER_CACHE_COUNT) RemoveOldestUnusedCharacter();
    CharLoadData& entry = Entries.try_emplace(request.ModelId, request.CharacterId).first->second;
    // Counts up with each request, so asking for a cached model again moves it away from eviction.
    entry.TimeStamp = ++RequestCount;
    // A load still under way is shared, and so is a template that is still there; a lost one is
    // requested again under the same entry.
    if (isNew || IsLost(entry.CharModel)) entry.CharModel = Request<Template>(request.ModelId, assetName);
    return entry.CharModel;
  }

  /// It failed to load, or its package has been unloaded since.
  static bool IsLost(const Pending<Template>& load) {
    // await_resume() is called directly to read the answer without suspending, which needs an
    // answer that has arrived.
    if (!load.HasArrived()) return false;
    const auto model = load.await_resume();
    return !model || model->IsUnloaded();
  }

  void RemoveOldestUnusedCharacter() {
    Entries.erase(
        std::ranges::min_element(Entries, {}, [](const auto& entry) { return entry.second.TimeStamp; }));
  }

  std::map<std::string, CharLoadData> Entries;
  std::uint64_t RequestCount = 0;
};

/// Loads the packages of the character and of the model, and leaves `assetName` empty if either fails.
Routine SearchForAndLoadModel(const ModelRequest& request, std::string& assetName) {
  // The references point into the frame of LoadModel, which stays suspended until this routine
  // ends. With raw assets no package is loaded here, and modelBundle stays null and is not
  // touched.
  const bool isRaw = AssetBundleManager::UseRawAssets();
  std::vector<Pending<Package>> loads;
  // Both loads start before either is awaited. The model's package comes second, so modelBundle
  // ends up as that one and is what the name search looks into. Without a skin both ids are the
  // same.
  for (const std::string& bundleName : {request.CharacterId, request.ModelId}) {
    if (isRaw) break;
    if (const auto loaded = AssetBundleManager::GetLoadedAssetBundle(bundleName)) {
      loads.emplace_back()(loaded);
    } else {
      AssetBundleManager::LoadOrDownloadAssetBundleAsync(bundleName, loads.emplace_back());
    }
  }
  std::shared_ptr<Package> modelBundle;
  for (const auto& load : loads) {
    modelBundle = co_await load;
    if (!modelBundle) co_return;
  }
  for (const std::string& ending : ModelSearchStrings) {
    const std::string name = request.ModelId + ending;
    if (isRaw ? !AssetBundleManager::GetAssetPathsFromAssetBundleAndAssetName(request.ModelId, name).empty()
              : modelBundle->Contains(name)) {
      assetName = name;
      co_return;
    }
  }
}

/// The bank of the character's sounds, or of its sounds as a support, as its definition names it.
void LoadCharacterBank(const std::string& characterId, bool isSupport) {
  // The model does not wait for this: the routine's own request for the definition is a separate
  // one.
  const auto onLoaded = [characterId, isSupport](AudioManager* audio,
                                                 const std::shared_ptr<CharacterDefinition>& definition) {
    if (!definition) return;
    audio->LoadCharacterBank(isSupport ? definition->supportAudioBank : definition->audioBank, characterId);
  };
  CharacterLoader::LoadDefinition(characterId, DefinitionType::BattleDef,
                                  WhileAlive(AudioManager::instance().Get(), onLoaded));
}

/// Only the model comes from a skin's package; the rest is the character's own.
Routine LoadAnimationObjects(const ModelRequest& request, std::string modelName, ModelAssets& assets) {
  const std::string& id = request.CharacterId;
  const AnimSuffixes& suffixes = AnimSuffixLookup.at(request.Type);

  const auto model =
      Engine::Service<CharacterModelCache>().LoadModelWithAnimatorFromBundle(request, modelName);
  LoadCharacterBank(id, request.Type == AnimType::Support);
  // Everything is requested before the first co_await below, so the loads can overlap; awaiting
  // them one after another then takes about as long as the slowest.
  const auto controller = Request<AnimatorController>(id + ANIM_BUNDLE_SUFFIX, id + suffixes.Controller);
  const auto animations = Request<CustomAnimationGroup>(id + ANIM_BUNDLE_SUFFIX,
                                                        suffixes.Group.empty() ? "" : id + suffixes.Group);
  Pending<CharacterDefinition> definition;
  CharacterLoader::LoadDefinition(id, DefinitionType::BattleDef, definition);
  std::vector<Pending<AnimationStateEventGroup>> eventGroups;
  for (const std::string& suffix : suffixes.EventGroups) {
    eventGroups.push_back(Request<AnimationStateEventGroup>(id + EVENT_BUNDLE_SUFFIX, id + suffix));
  }

  assets.Model = co_await model;
  assets.Controller = co_await controller;
  assets.Animations = co_await animations;
  assets.Definition = co_await definition;
  for (const auto& group : eventGroups) {
    assets.EventGroups.push_back(co_await group);
  }
}

void LoadPersistentEffects(Node& model, const CharacterDefinition& definition, bool mirrored) {
  // Mirroring across x flips the x position, the y and z angles and the x scale: an offset of (2,
  // 1, 0) becomes (-2, 1, 0), and angles of (10, 20, 30) become (10, -20, -30).
  const float side = mirrored ? -1 : 1;
  TransformExtensions::JointCache joints;
  // The three names bind to the members of PersistEffect by position, so they must follow its
  // order of declaration.
  for (const auto& [effectTemplate, requiredPart, attachments] : definition.persistEffects) {
    if (!effectTemplate) continue;
    if (!requiredPart.empty() && !TransformExtensions::FindInHierarchy(model, requiredPart)) continue;
    for (const EffectAttachment& attachment : attachments) {
      if (attachment.attachName.empty()) continue;
      Node* joint = TransformExtensions::GetCharacterJoint(model, attachment.attachName, mirrored, &joints);
      if (!joint) continue;
      Node& effect = Instantiate(*effectTemplate, joint);
      effect.SetLocalPosition(attachment.positionOffset * Vec3(side, 1, 1));
      effect.SetLocalEuler(attachment.rotationOffset * Vec3(1, side, side));
      effect.SetLocalScale({side, 1, 1});
    }
  }
}

void SetupAnimationComponents(Node& model, const ModelAssets& assets, bool mirrored) {
  // The controller is there by now, as InstantiateModel returns earlier without one. GetOrAdd
  // keeps an Animator that the template brings along.
  model.GetOrAdd<Animator>().SetController(assets.Controller);
  if (assets.Animations) {
    ClipPlayer& player = model.Add<ClipPlayer>();
    for (const auto& [name, clip] : CharacterLoader::GetAnimationClips(assets.Animations.get(), mirrored)) {
      player.AddClip(name, clip);
    }
  }
  if (assets.EventGroups.empty()) return;
  auto& events = model.Add<AnimationStateEventController>();
  for (const auto& group : assets.EventGroups) {
    events.AddGroup(group);
  }
}

/// Without a controller the model stays bare. Null, with an error in the log, when an asset is faulty.
Node* InstantiateModel(const ModelRequest& request, const ModelAssets& assets) {
  // Declared outside the try so that the handler can destroy a half-built model, for example when
  // GetAnimationClips throws for a malformed group.
  Node* model = nullptr;
  try {
    model = &Instantiate(*assets.Model);
    if (!assets.Controller) return model;
    if (assets.Definition) LoadPersistentEffects(*model, *assets.Definition, request.Mirrored);
    SetupAnimationComponents(*model, assets, request.Mirrored);
    CharacterLoader::UpdateModelColors(*model, request.ModelId, request.ColorIndex);
    return model;
  } catch (const std::exception& error) {
    Log::Error("Tarvo.CharacterLoader.InstantiateModel. {}: {}", request.ModelId, error.what());
    if (model) model->DestroyNow();
    return nullptr;
  }
}

/// The model is made only when all its assets have come, and handed over in the same frame: nobody sees it
/// half built, and its event controller starts with every group.
Routine LoadModel(ModelRequest request, RoutineHandle earlierRequest) {
  // request is a copy in this routine's own frame, because the caller's is gone once the first
  // wait suspends.
  std::string modelName;
  co_await SearchForAndLoadModel(request, modelName);
  ModelAssets assets;
  if (!modelName.empty()) co_await LoadAnimationObjects(request, modelName, assets);
  // A later request can find in the cache what an earlier one still waits for.
  if (earlierRequest.IsRunning()) co_await earlierRequest;

  // Reached with an empty modelName too, so a model that was not found still answers, with null.
  request.Callback(assets.Model ? InstantiateModel(request, assets) : nullptr);
}

}  // namespace

void CharacterLoader::LoadModelWithAnimator(const std::string& characterId, AnimType animType,
                                            LoadModelCallback callback, const std::string& skinId,
                                            int colorIndex, bool mirrored) {
  const std::string modelId = skinId.empty() ? characterId : skinId;
  RoutineHandle& latest = Engine::Service<ModelRequests>().Latest[modelId];
  // The old handle is passed on as an argument before the new one replaces it, so requests for one
  // model form a chain. The reference stays valid if other ids are added to the map meanwhile.
  latest = CoroutineRunner::RunCoroutine(
      LoadModel({characterId, modelId, animType, colorIndex, mirrored, std::move(callback)}, latest));
}

void CharacterLoader::LoadDefinition(const std::string& characterId, DefinitionType /*defType*/,
                                     LoadDefinitionCallback callback) {
  // The kind is ignored: the definition of "abc" is the asset "abc_def" in the package "abc".
  AssetBundleManager::LoadAssetFromBundleAsync<CharacterDefinition>(characterId, characterId + "_def",
                                                                    std::move(callback));
}

std::set<std::string> CharacterLoader::GetCachedCharacterBundleIDs() {
  AssetBundleManager::Names bundles;
  for (const auto& [modelId, entry] : Engine::Service<CharacterModelCache>().Entries) {
    // For a skin these are two packages: the template is the skin's, the definition the
    // character's own.
    AssetBundleManager::CollectDependencyBundles(modelId, bundles);
    AssetBundleManager::CollectDependencyBundles(entry.CharacterID, bundles);
  }
  return {bundles.begin(), bundles.end()};
}

}  // namespace tarvo
