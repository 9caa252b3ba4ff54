#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/combat/skill_id.h"
#include "engine/scene/event.h"
#include "game/battle/character/character_anim_type.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Dropdown;
class Label;
class Toggle;
class Node;

/// The test bed's arena and its music. It opens with `--anim-test-bed`, and only on a private server.
class AnimTestBed {
 public:
  static constexpr std::string_view ARENA_SELECTION_KEY = "AnimTestBedArena";

  /// The stored arena while the arena list accepts it, else the first active one.
  static std::string SelectedArena();
  static void SetSelectedArena(std::string_view arena);
  /// Only a private server: nobody else can be met there.
  static bool CanUse();

  /// "01" for "arena_01"; none for an arena without a second part.
  static std::optional<std::string> ArenaSuffix(std::string_view arena);
  /// Both do nothing while the selected arena has no suffix.
  static void LoadArenaMusic();
  static void UnloadArenaMusic();
};

/// Stages two characters and their supports in an arena without a match, and plays their animations from
/// the keyboard and from its controls.
class AnimTestBedScreen : public TarvoScreen {
 public:
  static constexpr std::array<float, 4> TIME_SCALE_VALUES = {1.0f, 0.5f, 0.25f, 0.1f};
  static constexpr std::string_view CHARACTER_SELECTION_KEY = "AnimTestBedSelection";
  static constexpr std::string_view SUPPORT_CHARACTER_SELECTION_KEY = "AnimTestBedSupportSelection";
  static constexpr std::string_view CHARACTER_SKIN_SELECTION_KEY = "AnimTestBedSkinSelection";
  static constexpr std::string_view SUPPORT_CHARACTER_SKIN_SELECTION_KEY = "AnimTestBedSupportSkinSelection";
  static constexpr std::string_view USE_CAMERA_KEY = "AnimTestBedUseCamera";
  static constexpr std::string_view PLAYER1_SHOW_UI_KEY = "AnimTestBedPlayer1ShowUI";
  static constexpr std::string_view PLAYER2_SHOW_UI_KEY = "AnimTestBedPlayer2ShowUI";
  static constexpr std::string_view PLAYER1_SUPPORT_SHOW_UI_KEY = "AnimTestBedPlayer1ShowSupportUI";
  static constexpr std::string_view PLAYER2_SUPPORT_SHOW_UI_KEY = "AnimTestBedPlayer2ShowSupportUI";
  static constexpr std::string_view CAM_ON_TEXT = "Camera: On";
  static constexpr std::string_view CAM_OFF_TEXT = "Camera: Off";

  void Describe(Fields& fields) override;

  void Player1StandardAttack(std::string attackID) { StandardAttack(0, attackID); }
  void Player2StandardAttack(std::string attackID) { StandardAttack(1, attackID); }
  void Player1SkillAttack(std::string animTypeString) { SkillAttack(0, animTypeString); }
  void Player2SkillAttack(std::string animTypeString) { SkillAttack(1, animTypeString); }
  void Player1SuperAttack() { SuperAttack(0); }
  void Player2SuperAttack() { SuperAttack(1); }
  void ToggleCinematicCameras();
  void ToggleFPSLock();
  /// Draws everything additively in one colour, so that the pixels drawn most often stand out.
  void ToggleOverdrawMode();
  // Each shows or hides a side's attack panel or its support's controls, and keeps the choice.
  void TogglePlayer1UI(bool shown) { ShowPanel(0, false, shown); }
  void TogglePlayer2UI(bool shown) { ShowPanel(1, false, shown); }
  void TogglePlayer1SupportUI(bool shown) { ShowPanel(0, true, shown); }
  void TogglePlayer2SupportUI(bool shown) { ShowPanel(1, true, shown); }
  void ToggleFinalHit(int playerIndex);
  void CycleTimeScale();
  /// Plays the chosen clip on the driven side.
  void PlayChosenClip();
  /// Plays every clip of the driven side's character, one after the other.
  void PlayEveryClip();
  void SelectArena(int index);
  void SelectPlayer1Character(int index) { SelectCharacter(0, false, index); }
  void SelectPlayer2Character(int index) { SelectCharacter(1, false, index); }
  void SelectPlayer1Support(int index) { SelectCharacter(0, true, index); }
  void SelectPlayer2Support(int index) { SelectCharacter(1, true, index); }
  void SelectPlayer1Skin(int index) { SelectSkin(0, false, index); }
  void SelectPlayer2Skin(int index) { SelectSkin(1, false, index); }
  void SelectPlayer1SupportSkin(int index) { SelectSkin(0, true, index); }
  void SelectPlayer2SupportSkin(int index) { SelectSkin(1, true, index); }
  void SwapDrivenSide();
  void Exposed_Back() { Exit(); }

  void OnArenaLoaded(const std::string& arena);
  /// The clips of a side's main character, by state name, in the animator's order.
  std::vector<std::string> ClipsOf(int playerIndex) const;
  /// The frame of the side's main character or support, as its counter shows it; empty while it is not on
  /// stage.
  std::string FrameText(int playerIndex, bool support) const;

  int NumKeysForPlayer1 = 0;
  int SupportPlayer = 0;
  int timeScaleIndex = 0;
  int p1Health = 1;
  int p2Health = 1;
  bool isFPSLocked = false;
  bool isInOverdrawMode = false;
  bool isSceneLoading = false;
  bool isPlayingEveryClip = false;
  Event<int, const std::string&, const std::string&, bool> onCharacterChanged;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void StandardAttack(int playerIndex, std::string_view attackID);
  void SkillAttack(int playerIndex, std::string_view animTypeString);
  void SuperAttack(int playerIndex);
  void PlayNamed(std::string_view animation);
  void UseSupport(int playerIndex);
  void SelectCharacter(int playerIndex, bool support, int index);
  void SelectSkin(int playerIndex, bool support, int index);
  void SetCharacter(int playerIndex, const std::string& characterId, bool support, int colorIndex);
  /// Offers the skins of the side's main character or support, and forgets a stored one it no longer has.
  void UpdateSkinList(int playerIndex, bool support);
  void UpdateClipList();
  void UpdateLabels();
  void ShowPanel(int playerIndex, bool support, bool shown);
  static std::string_view PanelKey(int playerIndex, bool support);
  void OnSceneLoadStarted();
  void OnSceneLoadCompleted();
  Routine PlayClips(int playerIndex, std::vector<std::string> clips);
  static std::string Stored(std::string_view key, int playerIndex);
  static void Store(std::string_view key, int playerIndex, std::string_view value);

  std::vector<std::string> arenas;
  std::vector<std::string> characterIds;
  std::string loadedArena;
  Handle<Node> mainGroup;
  Handle<Node> errorGroup;
  Handle<Dropdown> arenaDropdown;
  std::array<Handle<Dropdown>, 2> characterDropdowns;
  std::array<Handle<Dropdown>, 2> supportDropdowns;
  std::array<Handle<Dropdown>, 2> skinDropdowns;
  std::array<Handle<Dropdown>, 2> supportSkinDropdowns;
  Handle<Dropdown> clipDropdown;
  Handle<Label> timesScaleCounter;
  Handle<Label> cameraText;
  Handle<Label> drivenText;
  Handle<Label> p1FinalHitText;
  Handle<Label> p2FinalHitText;
  Handle<Label> fpsText;
  Handle<Label> overdrawText;
  Handle<Node> loadingImage;
  std::array<Handle<Node>, 2> mainPanels;
  std::array<Handle<Node>, 2> supportPanels;
  /// player1Toggle, player2Toggle, player1SupportToggle, player2SupportToggle.
  std::array<Handle<Toggle>, 4> panelToggles;
  std::array<Handle<Label>, 2> frameCounters;
  std::array<Handle<Label>, 2> supportFrameCounters;
};

}  // namespace tarvo
