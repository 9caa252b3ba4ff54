/*
 * Turns battle events into HUD feedback: health bars, damage numbers, super charge, banners and
 * status icons. Amounts arrive in raw health; the bars take them as a fraction of the maximum, and
 * the numbers are first divided by the health unit. A number over a character goes through a
 * routine that waits for the attacker's super to end, while one on the board is spawned from a
 * pool at once. The chain banner's text can read values back from the HUD through
 * GetParameterValue, so the state it needs is stored before the text is translated.
 */
#include "core/data/constants.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/pool_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/widgets/battle_health_bar.h"
#include "game/battle/widgets/battle_message.h"
#include "game/battle/widgets/battle_status_icon_handler.h"
#include "game/battle/widgets/board_damage_kicker_display.h"
#include "game/battle/widgets/charged_button.h"
#include "game/battle/widgets/damage_flicker.h"
#include "game/battle/widgets/damage_kicker.h"
#include "game/battle/widgets/super_meter.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

using tarvocore::AbilityOverTimeTypes;
namespace Constants = tarvocore::Constants;

constexpr std::string_view TECH_BONUS_LOCALIZATION_KEY = "IDS_TARVO_D01_GP_BATTLE_TECHBONUS";
constexpr std::string_view CRASH_CHAIN_LOCALIZATION_KEY = "IDS_TARVO_D01_GP_BATTLE_CRASHCHAINS";
// GetParameterValue compares these names exactly, so localized texts have to spell them the same
// way.
constexpr std::string_view CRASH_CHAIN_COUNT_LOCALIZATION_PARAMETER = "CHAINCOUNT";
constexpr std::string_view SUPPORT_STATE_LOCALIZATION_PARAMETER = "SUPPORTSTATE";
constexpr std::string_view CAUTION_LOCALIZATION_KEY = "IDS_TARVO_D01_GP_BATTLE_CAUTION";
constexpr std::string_view WARNING_LOCALIZATION_KEY = "IDS_TARVO_D01_GP_BATTLE_WARNING";
constexpr std::string_view DANGER_LOCALIZATION_KEY = "IDS_TARVO_D01_GP_BATTLE_DANGER";

// The default takes the first state, so the numbered constants lag one behind their strings:
// STATE_01 plays "ChainMessage02".
constexpr const char* EXPLOSION_CHAIN_MSG_DEFAULT_STATE = "ChainMessage01";
constexpr const char* EXPLOSION_CHAIN_MSG_STATE_01 = "ChainMessage02";
constexpr const char* EXPLOSION_CHAIN_MSG_STATE_02 = "ChainMessage03";
constexpr const char* EXPLOSION_CHAIN_MSG_STATE_03 = "ChainMessage04";

// Chains below 3 share the default state and chains of 5 or more share the last: 2 gives
// "ChainMessage01", 3 gives "ChainMessage02", 4 gives "ChainMessage03" and 7 gives
// "ChainMessage04".
const char* ChainMessageState(int chainCount) {
  if (chainCount >= 5) return EXPLOSION_CHAIN_MSG_STATE_03;
  if (chainCount == 4) return EXPLOSION_CHAIN_MSG_STATE_02;
  return chainCount == 3 ? EXPLOSION_CHAIN_MSG_STATE_01 : EXPLOSION_CHAIN_MSG_DEFAULT_STATE;
}

// Integer division drops the remainder towards zero and keeps the sign. With a unit of 100, -250
// would show as -2. The unit must not be zero.
int ShownPoints(int health) {
  return health / GameData::Gameplay().HealthUnit();
}

}  // namespace

// The delta is signed and is passed on as a share of the maximum: -250 of 1000 moves the bar by
// -0.25. A maximum of zero or less is ignored, as there is nothing to divide by.
void BattleHud::UpdateHealthBar(int playerID, int healthDelta, int maxHealth, HealthBarLayer barLayer) {
  if (maxHealth <= 0) return;
  BattleHealthBar& bar = *GroupOf(playerID).battleHealthBar;
  const float change = static_cast<float>(healthDelta) / static_cast<float>(maxHealth);
  switch (barLayer) {
    case HealthBarLayer::AllImmediate:
      return bar.UpdateHealthImmediate(change);
    case HealthBarLayer::All:
      return bar.SetHealth(change);
    case HealthBarLayer::Top:
      return bar.SetHealthTop(change);
    case HealthBarLayer::Bottom:
      return bar.SetHealthBottom(change);
  }
}

// Reads what the bar itself reports, so the two layers can differ while the bottom one still
// trails the top.
float BattleHud::GetVisualHealthPercent(int playerID, bool isTopLayer) const {
  const BattleHealthBar& bar = *GroupOf(playerID).battleHealthBar;
  return isTopLayer ? bar.BarPercentTop() : bar.BarPercentBot();
}

void BattleHud::ShowDamageKicker(bool isPlayer1, int dmgAmount, float dmgPercent) {
  StartRoutine(ShowDamageFeedback(isPlayer1, ShownPoints(dmgAmount), dmgPercent));
}

// `isPlayer1` names the side whose health changes, so the attacker is the controller of the other
// side. The test runs once a frame, and the wait also ends if the attacker goes away. Flicker and
// number then start together.
Routine BattleHud::ShowDamageFeedback(bool isPlayer1, int amount, float dmgPercent) {
  const Handle<BattleCharacterController> attacker =
      BattleManager::instance()->GetBattleController(isPlayer1 ? 1 : 0);
  while (attacker && BattleManager::IsSuperPlaying(attacker->GetCurrentAnimationType()))
    co_await EndOfFrame();
  damageFlicker->OnHitFlicker(isPlayer1, dmgPercent);
  ShowHitKicker(isPlayer1, amount, dmgPercent);
}

void BattleHud::ShowHitKicker(bool isPlayerOne, int dmgAmount, float dmgPercent) {
  // The sign decides the container: positive amounts heal, negative ones are damage.
  const bool heals = dmgAmount > 0;
  Node& container = *(isPlayerOne ? (heals ? p1HealContainer : p1DmgContainer)
                                  : (heals ? p2HealContainer : p2DmgContainer));
  const std::array<Vec2, 4> fan = {{{0, offsets.y}, {offsets.x, 0}, {0, -offsets.y}, {-offsets.x, 0}}};
  // The child count is taken before the new number is added, so successive numbers go up, right,
  // down and left of the centre. With five children already there, 5 % 4 = 1 places the next one
  // on the right.
  const Vec2 place = fan[container.ChildCount() % fan.size()];

  DamageKicker& kicker = Instantiate(dmgKickerTemplate, &container);
  kicker.GetNode().SetLocalPosition({place, 0});
  kicker.Setup(dmgAmount, dmgPercent, isPlayerOne);
}

void BattleHud::ShowOnBoardKicker(int /*playerId*/, int dmgAmount, float dmgPercent, int posX, int posY) {
  if (dmgAmount == 0) return;
  // The container spans the whole board, so its size over the columns and rows is one cell. With
  // cells of 50 by 40, column 2 and row 3 give the position (100, 120).
  const Vec2 cell = RectOf(*boardDmgKickerContainer).Size() / Vec2(Constants::BX, Constants::BY);
  Node& number = boardDmgPoolManager->Spawn(*boardDmgKickerTemplate, boardDmgKickerContainer);
  number.Get<BoardDamageKickerDisplay>()->Play({.Damage = ShownPoints(dmgAmount),
                                                .DamagePercent = std::abs(dmgPercent),
                                                .BoardPosition = {cell * Vec2(posX, posY), 0}},
                                               *boardDmgPoolManager, false);
}

void BattleHud::PauseHud(bool isPaused) {
  damageFlicker->PauseFlicker(isPaused);
}

void BattleHud::ShowPlayerPause(bool isPaused) {
  if (pausedPanel) pausedPanel->SetActive(isPaused);
}

// Ids other than 0 and 1 are ignored. A charge of 1 counts as full, and only player 0's super is
// fired from here, when `autoUse` is set.
void BattleHud::UpdateSuper(int playerID, float current, bool autoUse) {
  if (playerID != 0 && playerID != 1) return;
  if (const auto& meter = GroupOf(playerID).superMeter) meter->SetFillAmount(current);
  if (const auto& button = playerID == 0 ? player1SuperButton : player2SuperButton)
    button->UpdateCharge(current, ChargedButton::DEFAULT_ANIM_TIME);
  if (playerID == 0 && current >= 1 && autoUse)
    BattleManager::instance()->TryUseSkill(tarvocore::SkillID::SkillSuper, 0);
}

void BattleHud::ShowCrashChainMessage(int chainCount) {
  // Stored first, because the translation is given this HUD as its source of parameters and may
  // ask GetParameterValue for the count.
  crashChainCount = chainCount;
  explosionChainMsg->PlayState(ChainMessageState(chainCount),
                               {UIManager::TranslateTerm(CRASH_CHAIN_LOCALIZATION_KEY, this)});
}

std::optional<std::string> BattleHud::GetParameterValue(const std::string& parameter) {
  if (parameter == CRASH_CHAIN_COUNT_LOCALIZATION_PARAMETER) return std::to_string(crashChainCount);
  if (parameter == SUPPORT_STATE_LOCALIZATION_PARAMETER) return AutoSupportSkillModeEnabled ? "ON" : "OFF";
  // An unknown name yields no value, which differs from an empty text.
  return std::nullopt;
}

void BattleHud::ShowTechBonusMessage() {
  explosionChainMsg->PlayState(EXPLOSION_CHAIN_MSG_DEFAULT_STATE,
                               {UIManager::TranslateTerm(TECH_BONUS_LOCALIZATION_KEY)});
}

void BattleHud::ShowGarbageGemMessage(int playerIndex, int dropCount, GarbageGemMessage messageType) {
  const bool isLocal = playerIndex == 0;
  // With the opponent's feedback switched off, the side banner is neither played nor stopped here.
  if (!isLocal && !showOpponentBoardFeedback) return;
  BattleMessage& banner = *(isLocal ? mainCounterGemMsg : sideCounterGemMsg);
  // A count of zero or less means that no drop is pending, so the banner is taken down.
  if (dropCount <= 0) return banner.Stop(true);

  std::vector<std::string> texts = {std::to_string(dropCount)};
  // The main banner takes two texts, the count and then the warning; the side banner takes the
  // count alone.
  if (isLocal) texts.push_back(GetLocalizedGarbageWarningText(messageType));
  banner.Play(texts);
}

std::string BattleHud::GetLocalizedGarbageWarningText(GarbageGemMessage messageType) {
  switch (messageType) {
    case GarbageGemMessage::Caution:
      return UIManager::TranslateTerm(CAUTION_LOCALIZATION_KEY);
    case GarbageGemMessage::Warning:
      return UIManager::TranslateTerm(WARNING_LOCALIZATION_KEY);
    case GarbageGemMessage::Danger:
      return UIManager::TranslateTerm(DANGER_LOCALIZATION_KEY);
  }
  return {};
}

void BattleHud::ShowOverstackMessage(int playerIndex) {
  (playerIndex == 0 ? mainOverStackMsg : sideOverStackMsg)->Play();
}

void BattleHud::ShowSkillUseMessage(const std::string& skillName) {
  skillNameMsg->Play({UIManager::TranslateTerm(skillName)});
}

void BattleHud::StopMessages() {
  // A banner added to the HUD has to be listed here too, or it keeps playing when messages are
  // stopped.
  for (const auto& banner : {waitForOpponentMsg, mainOverStackMsg, sideOverStackMsg, mainCounterGemMsg,
                             sideCounterGemMsg, explosionChainMsg, skillNameMsg})
    banner->Stop(true);
}

void BattleHud::UpdateStatusIcons(int pID, const StatusMap& statuses) {
  BattleStatusIconHandler& icons = *(pID == 0 ? playerStatusIcons : opponentStatusIcons);
  // Visits every type below None, so types absent from the map are sent as zeros and their icons
  // are updated as well. This relies on None coming after the real types, which count up from 0.
  for (int i = 0; i < static_cast<int>(AbilityOverTimeTypes::None); ++i) {
    const auto type = static_cast<AbilityOverTimeTypes>(i);
    const auto found = statuses.find(type);
    const glm::ivec3 status(found == statuses.end() ? Vec3(0) : found->second);
    // The stored vector is cut to whole numbers, and its parts are passed in the order y, z, x.
    icons.UpdateIcon(type, status.y, status.z, status.x);
  }
}

}  // namespace tarvo
