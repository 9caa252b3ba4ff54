/*
 * Runs a developer screen that stages two characters and their supports in an arena and plays
 * attacks, supers and clips on them from buttons and keys. Picks are written to StoredSettings
 * first and read back from there when a character loads, so storing must come before loading.
 * Choosing an arena starts its load; OnArenaLoaded then changes the music and places the
 * characters. Controller looks a fighter up at the moment of use and can return null, which its
 * callers check. NumKeysForPlayer1 is the side that the keys and the clip list act on, 0 for left
 * and 1 for right.
 */
#include "game/devtools/screens/anim_test_bed.h"

#include <fmt/format.h>

#include <cmath>

#include "base/enum_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/os/stored_settings.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/toggle.h"
#include "game/backend/game_data.h"
#include "game/battle/camera/arena_linker.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/cinematic_animation_behaviour.h"
#include "game/battle/director/battle_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/screens/scene_loader.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;

const RegisterComponent<AnimTestBedScreen> REGISTRATION("AnimTestBedScreen");

// First entry of the skin lists. Picking it stores an empty skin id, not this text.
constexpr std::string_view DEFAULT_SKIN = "Default Skin";
/// The clips carry no rate of their own: they are authored at this one.
constexpr float CLIP_FRAME_RATE = 30;

// The suffix comes from ArenaSuffix, so "arena_dojo" leads to "arena_dojo_extra".
std::string ExtrasPackageOf(std::string_view suffix) {
  return fmt::format("arena_{}_extra", suffix);
}

// Gives the first match, or -1. Several callers clamp the -1 to 0, which selects the first entry
// of a list.
int IndexOf(const std::vector<std::string>& values, std::string_view value) {
  for (std::size_t index = 0; index < values.size(); ++index) {
    if (values[index] == value) return static_cast<int>(index);
  }
  return -1;
}

// Null without a battle or when the side has no support. The result is a plain pointer, so fetch
// it again after a wait instead of keeping it.
BattleCharacterController* Controller(int playerIndex, bool support) {
  const auto battle = BattleManager::instance();
  if (!battle) return nullptr;
  if (!support) return battle->GetBattleController(playerIndex);
  const auto& supports =
      playerIndex == 0 ? battle->Player1SupportControllers : battle->Player2SupportControllers;
  // Only the first support of a side is used on this screen.
  return supports.empty() ? nullptr : supports.front().Get();
}

}  // namespace

std::string AnimTestBed::SelectedArena() {
  const std::string stored = StoredSettings::GetString(ARENA_SELECTION_KEY);
  // A stored name can outlive its arena, so it is checked before use; an empty or invalid one
  // falls back to the first arena.
  if (!stored.empty() && ArenaLinker::IsArenaValid(stored)) return stored;
  return ArenaLinker::GetFirstOrDefaultArena();
}

void AnimTestBed::SetSelectedArena(std::string_view arena) {
  StoredSettings::SetString(ARENA_SELECTION_KEY, arena);
}

// Init asks this before it builds anything, and shows the error group instead when it is false.
bool AnimTestBed::CanUse() {
  return LaunchSettings::Current().IsPrivateServer;
}

// Takes the second part between underscores: "arena_dojo_night" gives "dojo", while "arena" gives
// nothing. Without a suffix neither music method does anything.
std::optional<std::string> AnimTestBed::ArenaSuffix(std::string_view arena) {
  const auto parts = Split(arena, '_');
  if (parts.size() < 2 || parts[1].empty()) return std::nullopt;
  return parts[1];
}

void AnimTestBed::LoadArenaMusic() {
  const auto suffix = ArenaSuffix(SelectedArena());
  if (!suffix) return;
  const auto audio = AudioManager::instance();
  audio->LoadBanksInBundle(ResourceConstants::ARENA_COMMON_AUDIO_ASSET_BUNDLE);
  // It plays once its package's banks have loaded.
  audio->StartRoutine(
      audio->LoadMusic(fmt::format("event:/Music/MUS_Arena_{}", *suffix), ExtrasPackageOf(*suffix)));
}

// Works out the package from the stored selection, so it must run while that still names the arena
// whose music is playing.
void AnimTestBed::UnloadArenaMusic() {
  const auto suffix = ArenaSuffix(SelectedArena());
  if (!suffix) return;
  const auto audio = AudioManager::instance();
  // Playback stops before the banks it draws on are unloaded.
  audio->StopAllMusic();
  audio->UnloadBanksInBundle(ExtrasPackageOf(*suffix));
  audio->UnloadBanksInBundle(ResourceConstants::ARENA_COMMON_AUDIO_ASSET_BUNDLE);
}

void AnimTestBedScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("mainGroup", mainGroup);
  fields.Required("errorGroup", errorGroup);
  fields.Required("arenaDropdown", arenaDropdown);
  fields.Required("player1CharacterDropdown", characterDropdowns[0]);
  fields.Required("player2CharacterDropdown", characterDropdowns[1]);
  fields.Required("player1SupportDropdown", supportDropdowns[0]);
  fields.Required("player2SupportDropdown", supportDropdowns[1]);
  fields.Required("player1SkinDropdown", skinDropdowns[0]);
  fields.Required("player2SkinDropdown", skinDropdowns[1]);
  fields.Required("player1SupportSkinDropdown", supportSkinDropdowns[0]);
  fields.Required("player2SupportSkinDropdown", supportSkinDropdowns[1]);
  fields.Required("clipDropdown", clipDropdown);
  fields.Required("timesScaleCounter", timesScaleCounter);
  fields.Required("cameraText", cameraText);
  fields.Required("drivenText", drivenText);
  fields.Required("p1FinalHitText", p1FinalHitText);
  fields.Required("p2FinalHitText", p2FinalHitText);
  fields.Required("fpsText", fpsText);
  fields.Required("overdrawText", overdrawText);
  fields.Required("loadingImage", loadingImage);
  fields.Required("player1Panel", mainPanels[0]);
  fields.Required("player2Panel", mainPanels[1]);
  fields.Required("player1SupportPanel", supportPanels[0]);
  fields.Required("player2SupportPanel", supportPanels[1]);
  fields.Required("player1Toggle", panelToggles[0]);
  fields.Required("player2Toggle", panelToggles[1]);
  // The supports take slots 2 and 3, which Init reaches as player + 2.
  fields.Required("player1SupportToggle", panelToggles[2]);
  fields.Required("player2SupportToggle", panelToggles[3]);
  fields.Required("p1FrameCounter", frameCounters[0]);
  fields.Required("p2FrameCounter", frameCounters[1]);
  fields.Required("p1SupportFrameCounter", supportFrameCounters[0]);
  fields.Required("p2SupportFrameCounter", supportFrameCounters[1]);
  fields.Handler("Player1StandardAttack", &AnimTestBedScreen::Player1StandardAttack);
  fields.Handler("Player2StandardAttack", &AnimTestBedScreen::Player2StandardAttack);
  fields.Handler("Player1SkillAttack", &AnimTestBedScreen::Player1SkillAttack);
  fields.Handler("Player2SkillAttack", &AnimTestBedScreen::Player2SkillAttack);
  fields.Handler("Player1SuperAttack", &AnimTestBedScreen::Player1SuperAttack);
  fields.Handler("Player2SuperAttack", &AnimTestBedScreen::Player2SuperAttack);
  fields.Handler("ToggleCinematicCameras", &AnimTestBedScreen::ToggleCinematicCameras);
  fields.Handler("ToggleFPSLock", &AnimTestBedScreen::ToggleFPSLock);
  fields.Handler("ToggleOverdrawMode", &AnimTestBedScreen::ToggleOverdrawMode);
  fields.Handler("TogglePlayer1UI", &AnimTestBedScreen::TogglePlayer1UI);
  fields.Handler("TogglePlayer2UI", &AnimTestBedScreen::TogglePlayer2UI);
  fields.Handler("TogglePlayer1SupportUI", &AnimTestBedScreen::TogglePlayer1SupportUI);
  fields.Handler("TogglePlayer2SupportUI", &AnimTestBedScreen::TogglePlayer2SupportUI);
  fields.Handler("ToggleFinalHit", &AnimTestBedScreen::ToggleFinalHit);
  fields.Handler("CycleTimeScale", &AnimTestBedScreen::CycleTimeScale);
  fields.Handler("PlayChosenClip", &AnimTestBedScreen::PlayChosenClip);
  fields.Handler("PlayEveryClip", &AnimTestBedScreen::PlayEveryClip);
  fields.Handler("SelectArena", &AnimTestBedScreen::SelectArena);
  fields.Handler("SelectPlayer1Character", &AnimTestBedScreen::SelectPlayer1Character);
  fields.Handler("SelectPlayer2Character", &AnimTestBedScreen::SelectPlayer2Character);
  fields.Handler("SelectPlayer1Support", &AnimTestBedScreen::SelectPlayer1Support);
  fields.Handler("SelectPlayer2Support", &AnimTestBedScreen::SelectPlayer2Support);
  fields.Handler("SelectPlayer1Skin", &AnimTestBedScreen::SelectPlayer1Skin);
  fields.Handler("SelectPlayer2Skin", &AnimTestBedScreen::SelectPlayer2Skin);
  fields.Handler("SelectPlayer1SupportSkin", &AnimTestBedScreen::SelectPlayer1SupportSkin);
  fields.Handler("SelectPlayer2SupportSkin", &AnimTestBedScreen::SelectPlayer2SupportSkin);
  fields.Handler("SwapDrivenSide", &AnimTestBedScreen::SwapDrivenSide);
  fields.Handler("Exposed_Back", &AnimTestBedScreen::Exposed_Back);
}

// Fills the lists, restores the stored choices and starts the arena load, leaving the characters
// to OnArenaLoaded. The lists must be filled before a value is set in them.
Routine AnimTestBedScreen::Init(ScreenOptions /*options*/) {
  const bool usable = AnimTestBed::CanUse();
  errorGroup->SetActive(!usable);
  mainGroup->SetActive(usable);
  // Past this point the screen subscribes and loads, so an unusable test bed keeps empty lists and
  // stages nothing.
  if (!usable) co_return;

  if (const auto linker = ArenaLinker::Get()) arenas = linker->ActiveArenas;
  for (const auto& character : GameData::CharacterDB().GetAllCharacters())
    characterIds.push_back(character.ID);
  std::vector<std::string> supports = characterIds;
  // The extra entry shifts support indices by one: entry 3 of this list is characterIds[2].
  supports.insert(supports.begin(), "None");
  for (const int player : {0, 1}) {
    characterDropdowns[player]->SetOptions(characterIds);
    supportDropdowns[player]->SetOptions(supports);
    std::string chosen = Stored(CHARACTER_SELECTION_KEY, player);
    // With nothing valid stored, player 0 gets the first character and player 1 the second. If
    // there is just one, min(1, 0) gives it to both.
    if (IndexOf(characterIds, chosen) < 0 && !characterIds.empty()) {
      chosen = characterIds[std::min<std::size_t>(player, characterIds.size() - 1)];
      // Stored at once, because UpdateSkinList and OnArenaLoaded read the choice from the settings
      // and not from the dropdown.
      Store(CHARACTER_SELECTION_KEY, player, chosen);
    }
    // Restoring a choice must not count as a pick, which would start loading a character before
    // the arena is there.
    characterDropdowns[player]->SetValueWithoutNotify(std::max(IndexOf(characterIds, chosen), 0));
    // An empty or unknown support isn't found, and the -1 becomes 0, the "None" entry.
    supportDropdowns[player]->SetValueWithoutNotify(
        std::max(IndexOf(supports, Stored(SUPPORT_CHARACTER_SELECTION_KEY, player)), 0));
    UpdateSkinList(player, false);
    UpdateSkinList(player, true);
  }
  // Cinematic cameras are on until the user has switched them off once.
  CinematicAnimationBehaviour::AllowCinematicAnimations() = StoredSettings::GetInt(USE_CAMERA_KEY, 1) == 1;
  for (const int player : {0, 1}) {
    for (const bool support : {false, true}) {
      // A panel with no stored value is shown.
      const bool shown = StoredSettings::GetInt(PanelKey(player, support), 1) == 1;
      panelToggles[player + (support ? 2 : 0)]->SetOnWithoutNotify(shown);
      (support ? supportPanels : mainPanels)[player]->SetActive(shown);
    }
  }
  BattleManager::instance()->DebugInitializeSupportCharacterArray(1);
  // Subscribed before SelectArena below, so that the first arena's event reaches this screen.
  BattleManager::instance()->onArenaLoaded.Subscribe(this, &AnimTestBedScreen::OnArenaLoaded);

  arenaDropdown->SetOptions(arenas);
  const int arena = IndexOf(arenas, AnimTestBed::SelectedArena());
  // If the selected arena is not in the list, nothing is loaded here and the stage waits for a
  // pick.
  if (arena >= 0) {
    arenaDropdown->SetValueWithoutNotify(arena);
    // Called directly, as the line above sets the value without notifying.
    SelectArena(arena);
  }
  UpdateLabels();
}

void AnimTestBedScreen::OnStart() {
  // Only the start action: the test bed has no tutorial of its own.
  if (const auto action = OnStartAction) action();
}

// The player index is appended to the key, so each side has its own entry, ending in 0 or 1.
std::string AnimTestBedScreen::Stored(std::string_view key, int playerIndex) {
  return StoredSettings::GetString(fmt::format("{}{}", key, playerIndex));
}

void AnimTestBedScreen::Store(std::string_view key, int playerIndex, std::string_view value) {
  StoredSettings::SetString(fmt::format("{}{}", key, playerIndex), value);
}

// Only requests the arena, with the default loadouts; the chosen characters follow in
// OnArenaLoaded.
void AnimTestBedScreen::SelectArena(int index) {
  if (index < 0 || index >= static_cast<int>(arenas.size())) return;
  BattleParameters staged(BattleMode::AnimationTest, tarvocore::PlayerLoadout::DefaultPlayer1Loadout(),
                          tarvocore::PlayerLoadout::DefaultPlayer2Loadout());
  staged.Arena = arenas[index];
  BattleManager::instance()->LoadArena(staged, {});
}

// The order matters, since both music methods read the stored selection. Going from arena_a to
// arena_b, the unload must still see arena_a; then arena_b is stored, and the load sees that.
void AnimTestBedScreen::OnArenaLoaded(const std::string& arena) {
  // Empty means that no arena has been loaded by this screen yet, so there is no music to take
  // down.
  if (!loadedArena.empty()) AnimTestBed::UnloadArenaMusic();
  AnimTestBed::SetSelectedArena(arena);
  loadedArena = arena;
  AnimTestBed::LoadArenaMusic();
  for (const int player : {0, 1})
    SetCharacter(player, Stored(CHARACTER_SELECTION_KEY, player), false, 0);
  // A side without a support has an empty id, on which SetCharacter returns at once.
  for (const int player : {0, 1})
    SetCharacter(player, Stored(SUPPORT_CHARACTER_SELECTION_KEY, player), true, 0);
}

// Stores the pick, rebuilds the skin list and then loads. UpdateSkinList reads the stored
// character and drops a skin that the new one lacks, so the load gets a skin that fits.
void AnimTestBedScreen::SelectCharacter(int playerIndex, bool support, int index) {
  if (support) {
    // The first entry is no support at all.
    const std::string id =
        index > 0 && index <= static_cast<int>(characterIds.size()) ? characterIds[index - 1] : "";
    Store(SUPPORT_CHARACTER_SELECTION_KEY, playerIndex, id);
    UpdateSkinList(playerIndex, true);
    // SetCharacter does nothing for an empty id, so "None" has to switch the present support off
    // here.
    if (auto* present = Controller(playerIndex, true); present && id.empty()) present->SetActive(false);
    return SetCharacter(playerIndex, id, true, 0);
  }
  // An index out of range leaves both the stored choice and the stage as they were.
  if (index < 0 || index >= static_cast<int>(characterIds.size())) return;
  Store(CHARACTER_SELECTION_KEY, playerIndex, characterIds[index]);
  UpdateSkinList(playerIndex, false);
  SetCharacter(playerIndex, characterIds[index], false, 0);
}

void AnimTestBedScreen::SelectSkin(int playerIndex, bool support, int index) {
  const auto& options = (support ? supportSkinDropdowns : skinDropdowns)[playerIndex]->Options();
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  // Entry 0 is the default skin and is stored as an empty id. SetCharacter reads the skin from
  // this setting, so it is written first.
  Store(support ? SUPPORT_CHARACTER_SKIN_SELECTION_KEY : CHARACTER_SKIN_SELECTION_KEY, playerIndex,
        index == 0 ? "" : options[index]);
  SetCharacter(playerIndex,
               Stored(support ? SUPPORT_CHARACTER_SELECTION_KEY : CHARACTER_SELECTION_KEY, playerIndex),
               support, 0);
}

// Reads the character and the skin from the settings, so both must be up to date before the call.
// It may also clear the stored skin.
void AnimTestBedScreen::UpdateSkinList(int playerIndex, bool support) {
  const std::string_view skinKey =
      support ? SUPPORT_CHARACTER_SKIN_SELECTION_KEY : CHARACTER_SKIN_SELECTION_KEY;
  const std::string character =
      Stored(support ? SUPPORT_CHARACTER_SELECTION_KEY : CHARACTER_SELECTION_KEY, playerIndex);
  std::vector<std::string> options = {std::string(DEFAULT_SKIN)};
  // Without a character, as for the "None" support, the list holds the default skin alone.
  if (const auto* element = GameData::CharacterDB().GetCharacter(character)) {
    options.insert(options.end(), element->Skin_IDs.begin(), element->Skin_IDs.end());
  }
  int chosen = IndexOf(options, Stored(skinKey, playerIndex));
  // A skin that the character no longer has.
  if (chosen <= 0) {
    // An empty setting ends here too: it isn't found, gives -1 and selects entry 0.
    Store(skinKey, playerIndex, "");
    chosen = 0;
  }
  Dropdown& list = *(support ? supportSkinDropdowns : skinDropdowns)[playerIndex];
  list.SetOptions(options);
  list.SetValueWithoutNotify(chosen);
}

// Requests the character and finishes the set-up in a callback once its model is there. A main
// fighter gets its health and an animation handler, a support is switched on, and
// onCharacterChanged fires last.
void AnimTestBedScreen::SetCharacter(int playerIndex, const std::string& characterId, bool support,
                                     int colorIndex) {
  if (characterId.empty()) return;
  // Read when the load is requested, so a later pick doesn't change what this load reports.
  const std::string skin =
      Stored(support ? SUPPORT_CHARACTER_SKIN_SELECTION_KEY : CHARACTER_SKIN_SELECTION_KEY, playerIndex);
  BattleCharacterParameters parameters(playerIndex == 0, characterId, 0, 1, {}, /*useShadow=*/true);
  // The parameters can end up with no id although one was given; nothing is loaded then.
  if (parameters.CharacterId.empty()) return;
  parameters.SkinId = skin;
  parameters.ColorIndex = colorIndex;
  const auto battle = BattleManager::instance();
  battle->LoadCharacter(
      parameters, !support, 0,
      [self = Handle<AnimTestBedScreen>(this), playerIndex, characterId, skin, support](Node* model) {
        if (!self || !model) return;
        const auto battle = BattleManager::instance();
        battle->SetupCharacterEffects();
        if (!support) {
          if (auto* controller = battle->GetBattleController(playerIndex)) {
            // Keeps a final hit that was switched on earlier: the health is 0 while it is on and 1
            // while it is off.
            const int health = playerIndex == 0 ? self->p1Health : self->p2Health;
            controller->SetHealth(health, health);
            // Once this side's animation ends, the other side's final hit may play again.
            controller->OnAnimationStateExit.Unsubscribe(self.Get());
            // With the old subscription removed first, loading again onto the same controller
            // leaves one handler and not two.
            controller->OnAnimationStateExit.Subscribe(self.Get(), [playerIndex](CharacterAnimType) {
              if (auto* opposite = Controller(1 - playerIndex, false))
                opposite->HasRegisteredFinalHit = false;
            });
          }
          // The new character may be on the driven side, whose clips the list shows.
          self->UpdateClipList();
        } else if (auto* controller = Controller(playerIndex, true)) {
          // The support may have been switched off by an earlier "None".
          controller->SetActive(true);
        }
        self->onCharacterChanged(playerIndex, characterId, skin, support);
      });
}

// Lists the states of the animator's first layer that have a clip. The entries are state names,
// which is what PlayChosenClip and PlayClips pass to Play.
std::vector<std::string> AnimTestBedScreen::ClipsOf(int playerIndex) const {
  std::vector<std::string> clips;
  const auto* controller = Controller(playerIndex, false);
  if (!controller || !controller->StateMachine || !controller->StateMachine->Controller()) return clips;
  const auto& layers = controller->StateMachine->Controller()->Graph().Layers;
  // front() on an empty vector is undefined, hence the check.
  if (layers.empty()) return clips;
  for (const auto& state : layers.front().States) {
    if (controller->StateMachine->Controller()->ClipOf(state)) clips.push_back(state.Name);
  }
  return clips;
}

// Must run whenever the driven side or its character changes, or the list would offer another
// character's states.
void AnimTestBedScreen::UpdateClipList() {
  clipDropdown->SetOptions(ClipsOf(NumKeysForPlayer1));
}

void AnimTestBedScreen::PlayChosenClip() {
  const auto* controller = Controller(NumKeysForPlayer1, false);
  const std::string clip = clipDropdown->SelectedText();
  if (!controller || !controller->StateMachine || clip.empty()) return;
  controller->StateMachine->Play(clip);
}

void AnimTestBedScreen::PlayEveryClip() {
  // Allows one run at a time; PlayClips clears the flag when it ends.
  if (isPlayingEveryClip) return;
  StartRoutine(PlayClips(NumKeysForPlayer1, ClipsOf(NumKeysForPlayer1)));
}

// Takes the list by value: the routine outlives the call, and a reference to the caller's
// temporary would dangle after the first wait.
Routine AnimTestBedScreen::PlayClips(int playerIndex, std::vector<std::string> clips) {
  isPlayingEveryClip = true;
  for (std::size_t index = 0; index < clips.size(); ++index) {
    // Looked up again for each clip, because the character can be replaced or removed during the
    // wait.
    const auto* controller = Controller(playerIndex, false);
    // Leaves the loop, not the routine, so the flag below is still cleared and another run can
    // start.
    if (!controller || !controller->StateMachine) break;
    clipDropdown->SetValueWithoutNotify(static_cast<int>(index));
    Log::Info("The test bed plays {} of {}", clips[index], controller->GetNode().Name());
    controller->StateMachine->Play(clips[index]);
    // Waits for the state's length but at least half a second: 2 s waits 2, and 0.1 s waits 0.5,
    // so that very short clips can be seen.
    co_await Seconds(std::max(controller->StateMachine->CurrentState().Length, 0.5f));
  }
  isPlayingEveryClip = false;
}

void AnimTestBedScreen::StandardAttack(int playerIndex, std::string_view attackID) {
  // The name must match a SkillID; any other text is ignored.
  const auto skill = ParseEnum<SkillID>(attackID);
  if (!skill) return;
  BattleManager::instance()->EnqueueStandardAttack(*skill, playerIndex == 0, 0);
}

// The skill id is the same for all three skill keys; the parsed animation type is what tells them
// apart.
void AnimTestBedScreen::SkillAttack(int playerIndex, std::string_view animTypeString) {
  BattleManager::instance()->EnqueueSkillAttack(playerIndex, SkillID::SkillA, 0, 0,
                                                CharacterAnimTypeExtension::Parse(animTypeString));
}

void AnimTestBedScreen::SuperAttack(int playerIndex) {
  // The super is chosen by its skill id, so no animation type is given.
  BattleManager::instance()->EnqueueSkillAttack(playerIndex, SkillID::SkillSuper, 0, 0,
                                                CharacterAnimType::None);
}

void AnimTestBedScreen::PlayNamed(std::string_view animation) {
  if (auto* controller = Controller(NumKeysForPlayer1, false)) controller->PlayAnimation(animation);
}

void AnimTestBedScreen::UseSupport(int playerIndex) {
  auto* support = Controller(playerIndex, true);
  if (!support) return;
  // Switched on before the animation is requested, as a support may be inactive between uses.
  support->SetActive(true);
  support->PlayAnimation(CharacterAnimType::Support);
}

void AnimTestBedScreen::ToggleCinematicCameras() {
  // A reference to the shared flag, so the change below takes effect for all its readers.
  bool& allowed = CinematicAnimationBehaviour::AllowCinematicAnimations();
  allowed = !allowed;
  // Saved so that Init restores it the next time.
  StoredSettings::SetInt(USE_CAMERA_KEY, allowed ? 1 : 0);
  UpdateLabels();
}

void AnimTestBedScreen::ToggleFPSLock() {
  isFPSLocked = !isFPSLocked;
  // The value -1 goes with the label "FPS: free", 30 with the lock.
  Time::SetTargetFrameRate(isFPSLocked ? 30 : -1);
  UpdateLabels();
}

void AnimTestBedScreen::ToggleOverdrawMode() {
  isInOverdrawMode = !isInOverdrawMode;
  // One material serves all the cameras. Null takes the replacement away again.
  const auto overdraw =
      isInOverdrawMode ? std::make_shared<Material>(Resources::Load<Shader>("shaders/overdraw")) : nullptr;
  // Reaches the cameras that exist at this moment.
  for (Camera* camera : Camera::All())
    camera->ReplacementMaterial = overdraw;
  UpdateLabels();
}

// Gives each of the four panels its own setting. Init reads through it and ShowPanel writes
// through it, so the two can't drift apart.
std::string_view AnimTestBedScreen::PanelKey(int playerIndex, bool support) {
  if (support) return playerIndex == 0 ? PLAYER1_SUPPORT_SHOW_UI_KEY : PLAYER2_SUPPORT_SHOW_UI_KEY;
  return playerIndex == 0 ? PLAYER1_SHOW_UI_KEY : PLAYER2_SHOW_UI_KEY;
}

void AnimTestBedScreen::ShowPanel(int playerIndex, bool support, bool shown) {
  StoredSettings::SetInt(PanelKey(playerIndex, support), shown ? 1 : 0);
  (support ? supportPanels : mainPanels)[playerIndex]->SetActive(shown);
}

// Subscribes to the scene loader for as long as the screen is enabled; OnDisable undoes it in
// reverse order. A missing loader is skipped in both.
void AnimTestBedScreen::OnEnable() {
  TarvoScreen::OnEnable();
  if (const auto loader = SceneLoader::instance()) {
    loader->onSceneLoadStarted.Subscribe(this, &AnimTestBedScreen::OnSceneLoadStarted);
    loader->onSceneLoadCompleted.Subscribe(this, &AnimTestBedScreen::OnSceneLoadCompleted);
  }
}

void AnimTestBedScreen::OnDisable() {
  if (const auto loader = SceneLoader::instance()) {
    loader->onSceneLoadStarted.Unsubscribe(this);
    loader->onSceneLoadCompleted.Unsubscribe(this);
  }
  TarvoScreen::OnDisable();
}

void AnimTestBedScreen::OnSceneLoadStarted() {
  // While this is set, OnUpdate leaves the frame counters alone.
  isSceneLoading = true;
  if (loadingImage) loadingImage->SetActive(true);
}

void AnimTestBedScreen::OnSceneLoadCompleted() {
  isSceneLoading = false;
  if (loadingImage) loadingImage->SetActive(false);
}

void AnimTestBedScreen::CycleTimeScale() {
  // Wraps after the last entry, so the index stays within TIME_SCALE_VALUES.
  timeScaleIndex = (timeScaleIndex + 1) % static_cast<int>(TIME_SCALE_VALUES.size());
  Time::SetScale(TIME_SCALE_VALUES[timeScaleIndex]);
  UpdateLabels();
}

void AnimTestBedScreen::SwapDrivenSide() {
  // Turns 0 into 1 and back, and sets both members, so the support key always follows the side
  // just chosen.
  NumKeysForPlayer1 = SupportPlayer = 1 - NumKeysForPlayer1;
  UpdateClipList();
  UpdateLabels();
}

// Takes the attacker's index and acts on the other side: for 0, p2Health goes from 1 to 0, player
// 2's controller is told, and player 1's label reads "On". The health member also applies to
// characters loaded later.
void AnimTestBedScreen::ToggleFinalHit(int playerIndex) {
  if (playerIndex != 0 && playerIndex != 1) return;
  int& health = playerIndex == 0 ? p2Health : p1Health;
  // Works as a switch only while the value is 0 or 1.
  health = 1 - health;
  if (auto* defender = Controller(1 - playerIndex, false)) {
    defender->SetHealth(1, health);
    if (defender->StateMachine) defender->StateMachine->SetBool("KO", health == 0);
  }
  const Handle<Label>& text = playerIndex == 0 ? p1FinalHitText : p2FinalHitText;
  text->SetText(fmt::format("Final Hit: {}", health == 0 ? "On" : "Off"));
}

void AnimTestBedScreen::OnUpdate() {
  // Typing in a text field would otherwise set off attacks and speed changes.
  if (Input::IsTextEntryActive()) return;
  if (Input::WasReleased(Key::Backquote)) CycleTimeScale();
  // Holding Left Alt drives the right side and releasing it returns to the left. The side is
  // tested as well, so if the button has already chosen the right one, the press does nothing.
  if (Input::WasPressed(Key::LeftAlt) && NumKeysForPlayer1 == 0) SwapDrivenSide();
  if (Input::WasReleased(Key::LeftAlt) && NumKeysForPlayer1 == 1) SwapDrivenSide();
  if (Input::WasReleased(Key::Period)) PlayNamed("Reset");
  if (Input::WasReleased(Key::Digit0)) SuperAttack(NumKeysForPlayer1);
  constexpr std::array SKILLS = {"Skill_1", "Skill_2", "Skill_3"};
  constexpr std::array ATTACKS = {"NormalAttackLight", "NormalAttackMedium", "NormalAttackHeavy"};
  for (int index = 0; index < 3; ++index) {
    // Relies on the digit keys having consecutive values: keys 1 to 3 play the skills and keys 4
    // to 6 the light, medium and heavy attacks.
    if (Input::WasReleased(static_cast<Key>(static_cast<int>(Key::Digit1) + index)))
      SkillAttack(NumKeysForPlayer1, SKILLS[index]);
    if (Input::WasReleased(static_cast<Key>(static_cast<int>(Key::Digit4) + index)))
      StandardAttack(NumKeysForPlayer1, ATTACKS[index]);
  }
  if (Input::WasReleased(Key::Digit7)) UseSupport(SupportPlayer);
  if (Input::WasReleased(Key::Digit8)) PlayNamed("Intro_1");
  if (Input::WasReleased(Key::Digit9)) PlayNamed("Victory");
  // The keys above still work during a scene load; only the counters below pause.
  if (isSceneLoading) return;
  for (const int player : {0, 1}) {
    frameCounters[player]->SetText(FrameText(player, false));
    supportFrameCounters[player]->SetText(FrameText(player, true));
  }
}

// Turns the animator's position into a frame number within the current loop. The text is empty for
// a fighter that is missing or hidden.
std::string AnimTestBedScreen::FrameText(int playerIndex, bool support) const {
  const auto* controller = Controller(playerIndex, support);
  if (!controller || !controller->StateMachine || !controller->GetNode().IsActiveInHierarchy()) return "";
  const AnimatorStateInfo state = controller->StateMachine->CurrentState();
  float whole = 0;
  // Drops the completed loops: at a normalized time of 2.5 in a 2 s clip, 0.5 * 2 * 30 gives frame
  // 30.
  const float fraction = std::modf(state.NormalizedTime, &whole);
  const float frames = fraction * state.Length * CLIP_FRAME_RATE;
  // A state that plays no clip has no length to count frames in.
  const int frame = std::isfinite(frames) ? static_cast<int>(frames) : 0;
  return fmt::format("{}: {}", support ? "Support" : "Main", frame);
}

// Rewrites these labels from the current state, so a method that changes one of the values only
// has to call this afterwards. The final-hit labels are set in ToggleFinalHit.
void AnimTestBedScreen::UpdateLabels() {
  timesScaleCounter->SetText(fmt::format("Speed: {:.1f}x", Time::Scale()));
  cameraText->SetText(CinematicAnimationBehaviour::AllowCinematicAnimations() ? std::string(CAM_ON_TEXT)
                                                                              : std::string(CAM_OFF_TEXT));
  drivenText->SetText(NumKeysForPlayer1 == 0 ? "Keys: left" : "Keys: right");
  fpsText->SetText(isFPSLocked ? "FPS: 30" : "FPS: free");
  overdrawText->SetText(isInOverdrawMode ? "Overdraw: on" : "Overdraw: off");
}

}  // namespace tarvo
