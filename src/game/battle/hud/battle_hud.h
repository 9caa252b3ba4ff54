#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat/skill_id.h"
#include "engine/anim/curve.h"
#include "engine/localization/localization.h"
#include "game/battle/hud/health_bar_layer.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/battle/widgets/character_group.h"
#include "game/board/link/network_manager.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class BattleInfoOverlay;
class BattleMessage;
class BattleStatusIconHandler;
class BattleTouchInputComponent;
class ChargedButton;
class ClientBoardReference;
class DamageFlicker;
class DamageKicker;
class PeekButton;
class PoolManager;
class RankInfoComponent;

/// How much trouble the counter gems that wait above a board are.
enum class GarbageGemMessage { Caution, Warning, Danger };

/// The render layers of the battle screen. The engine knows a layer by its name, so a value's number is no
/// layer number: look it up as `Layers::Named(EnumName(value))`.
enum class LayerNames { UI = 3, GameBoard1 = 5, GameBoard2 = 6 };

/// The battle screen. It puts a match together, plays its intro, passes the referee's messages on to the
/// message client, shows what the director reports, and takes the match apart when it is unloaded.
/// Its one option is a `std::shared_ptr<BattleParameters>`. Side 0 is the local player, on the left.
class BattleHud : public TarvoScreen, public ParameterProvider, public BattleMessageReceiver {
 public:
  /// For each lasting effect: its stack count, the turns left and the turns in all.
  using StatusMap = std::map<tarvocore::AbilityOverTimeTypes, Vec3>;

  void Describe(Fields& fields) override;

  // The life of a match: battle_hud.cpp.

  const std::shared_ptr<const BattleParameters>& BattleParams() const { return battleParams; }
  /// Plays the intro that a tutorial has held back.
  void ContinueToBattle();
  Routine LoadArenaMusic();
  void ShowKnockOutScreen(std::function<void()> finishCallback);
  void DisableRankIcon();
  void OnMessageReceived(tarvocore::Packet& message) override;
  void OnDisconnectFromServer() override;
  void Unload() override;

  // The boards, the peek and what covers them: battle_hud_boards.cpp.

  /// Null, with an error in the log, for a board that there is no place for.
  ClientBoardReference* GetBoardContainer(int boardIndex) const;
  /// Whether that board is the one at full size.
  bool IsPlayerBoardVisible(int playerID) const;
  /// Whether the screen's camera draws that layer.
  static bool IsHudCameraSetToLayer(LayerNames layerName);
  float EvaluateOverstackAnimCurve(float time) const { return overstackRowDropDriverCurve.Evaluate(time); }
  float GetPeekFlipDuration() const { return peekRotaionCurve.EndTime(); }
  /// The callback gets the overlay once it is set up.
  void ShowPeekScreen(std::function<void(TarvoScreen&)> callback);
  void HidePeekScreen(BattleInfoOverlay& overlay);
  void ChangeMinimapContentsVisibility(bool show);
  void ActivateOpponentBoardEffect();
  void BackgroundOffset(Vec3 shift);
  void ShowFadeOverlay(float duration, float showAlpha) {
    SetFadeOverlayVisibility(true, duration, showAlpha);
  }
  void HideFadeOverlay(float duration, float showAlpha) {
    SetFadeOverlayVisibility(false, duration, showAlpha);
  }

  // Health, numbers, banners and status icons: battle_hud_feedback.cpp. Amounts of health are in stored
  // units and negative for damage; a "percent" is a fraction of full health.

  void UpdateHealthBar(int playerID, int healthDelta, int maxHealth, HealthBarLayer barLayer);
  float GetVisualHealthPercent(int playerID, bool isTopLayer) const;
  /// Waits for the end of the attacker's super.
  void ShowDamageKicker(bool isPlayer1, int dmgAmount, float dmgPercent);
  /// At that cell of the local board, whoever `playerId` is.
  void ShowOnBoardKicker(int playerId, int dmgAmount, float dmgPercent, int posX, int posY);
  void PauseHud(bool isPaused);
  /// Shows or hides the sign that the player has paused the match, and how to go on.
  void ShowPlayerPause(bool isPaused);
  /// `current` is 1 for a full charge.
  void UpdateSuper(int playerID, float current, bool autoUse);

  void ShowCrashChainMessage(int chainCount);
  void ShowTechBonusMessage();
  void ShowGarbageGemMessage(int playerIndex, int dropCount, GarbageGemMessage messageType);
  static std::string GetLocalizedGarbageWarningText(GarbageGemMessage messageType);
  void ShowOverstackMessage(int playerIndex);
  /// `skillName` is a text key.
  void ShowSkillUseMessage(const std::string& skillName);
  /// What `statuses` leaves out is hidden.
  void UpdateStatusIcons(int pID, const StatusMap& statuses);
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  Handle<BattleTouchInputComponent> battleTouchComponent;
  /// Shown by the result screen.
  Handle<Node> ResultScreenOverlay;
  /// Called when the tutorial's intro has ended.
  std::function<void()> tutorialIntroComplete;
  /// Only the developer screen looks at these. Texts show the first through the parameter "SUPPORTSTATE".
  bool AutoSupportSkillModeEnabled = false;
  bool AutoBasicSkillModeEnabled = false;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ClaimScreenAndLink();
  void ReleaseScreenAndLink();
  void TakeMatchApart();
  void ApplyGameMode();
  Routine SetupArena();
  Routine LoadArenaAssets();
  /// Waits for `isDone`, and leaves the screen if the connection is lost meanwhile.
  Routine AwaitSetupStage(const bool& isDone, std::string_view stage);
  void NoConnectionForceExitCheck(std::string_view stage);
  void AbandonSetup();
  void OnArenaTextureReady(const std::shared_ptr<RenderTexture>& texture);
  Routine PlayIntroScreens();
  Routine DeliverHeldMessages();
  Routine ShowTutorialIntroAnimation();
  static Routine ShowUntilClosed(Handle<TarvoScreen> screenTemplate);
  void EndSimulationOnKey();

  void UpdateBoardFlip();
  /// Keeps the minimap's camera and texture matched to the board and to the window.
  void FrameOpponentBoard();
  void RotateBoards180(float time);
  void SetHudCameraCullingMaskToBoard(int layer);
  void SetFadeOverlayVisibility(bool show, float duration, float showAlpha);
  Routine AnimateFadeOverlay(bool show, float duration, float showAlpha);

  Routine ShowDamageFeedback(bool isPlayer1, int amount, float dmgPercent);
  void ShowHitKicker(bool isPlayerOne, int dmgAmount, float dmgPercent);
  void StopMessages();

  // The characters' widgets: battle_hud_characters.cpp.
  void ApplyBattleParamsToCharacterUI(const BattleParameters& parameters);
  void SetCharacters(const BattleParameters::Characters& characters, bool isPlayer1);
  void SetCharacter(const std::optional<BattleCharacterParameters>& record, const CharacterGroup& group);
  void SetSupportCharacter(const std::optional<BattleCharacterParameters>& record,
                           const CharacterSupportGroup& group);
  void SetCharacterComponentsActive(bool active);
  void OnSkillUsed(bool isPlayer1, tarvocore::SkillID skillId);
  const CharacterGroup& GroupOf(int playerID) const {
    return playerID == 0 ? player1CharacterGroup : player2CharacterGroup;
  }

  Handle<TarvoScreen> knockOutScreenTemplate;
  Handle<TarvoScreen> matchVersusScreenTemplate;
  Handle<TarvoScreen> matchStartScreenTemplate;
  Handle<TarvoScreen> infoOverlayTemplate;

  Handle<RawImage> arenaRenderTexture;
  Handle<Node> backgroundContainer;
  Handle<Image> boardBackgroundImage;
  Handle<Image> middleDecorationImage;
  Handle<CanvasGroup> fadeOverlay;
  Handle<RankInfoComponent> rankInfoRef;
  Handle<Node> pveChallengeContainer;
  Handle<Label> timerText;

  std::vector<Handle<ClientBoardReference>> boardReference;
  /// Half turns over time.
  Curve peekRotaionCurve;
  Curve overstackRowDropDriverCurve;
  Handle<PeekButton> peekButton;
  Handle<RawImage> opponentBoardImage;
  /// Its caption, which goes with it.
  Handle<Node> opponentBoardCaption;
  Handle<Camera> opponentBoardCamera;
  Handle<Node> opponentBoardEffect;

  CharacterGroup player1CharacterGroup;
  CharacterGroup player2CharacterGroup;
  std::vector<CharacterSupportGroup> player1SupportGroups;
  std::vector<CharacterSupportGroup> player2SupportGroups;
  Handle<ChargedButton> player1SuperButton;
  Handle<ChargedButton> player2SuperButton;
  Handle<Node> supportIconAnimation;

  Handle<BattleMessage> waitForOpponentMsg;
  Handle<BattleMessage> mainOverStackMsg;
  Handle<BattleMessage> sideOverStackMsg;
  Handle<BattleMessage> mainCounterGemMsg;
  Handle<BattleMessage> sideCounterGemMsg;
  Handle<BattleMessage> explosionChainMsg;
  Handle<BattleMessage> skillNameMsg;
  Handle<BattleStatusIconHandler> playerStatusIcons;
  Handle<BattleStatusIconHandler> opponentStatusIcons;

  Handle<DamageFlicker> damageFlicker;
  Handle<Node> pausedPanel;
  Handle<DamageKicker> dmgKickerTemplate;
  Handle<Node> p1DmgContainer;
  Handle<Node> p2DmgContainer;
  Handle<Node> p1HealContainer;
  Handle<Node> p2HealContainer;
  /// How far apart successive numbers are set, in canvas units.
  Vec2 offsets{0};
  Handle<Node> boardDmgKickerContainer;
  Handle<Node> boardDmgKickerTemplate;
  Handle<PoolManager> boardDmgPoolManager;

  std::shared_ptr<const BattleParameters> battleParams;
  bool doneArenaSetup = false;
  /// The set-up was given up, and the screen is on its way out.
  bool isAbandoned = false;
  /// An opponent who leaves can end the match while it still loads here, so what the battle server says is
  /// held until the versus screen has closed.
  bool holdsMessages = true;
  std::vector<tarvocore::PacketPtr> heldMessages;
  /// What the UI camera drew before this screen took it over.
  LayerMask menuCullingMask = Layers::ALL;
  bool isPeekActivated = false;
  float currentPeekCurvePoint = 0;
  bool showOpponentBoardFeedback = true;
  int crashChainCount = 0;
  RoutineHandle fadeOverlayRoutine;
};

}  // namespace tarvo
