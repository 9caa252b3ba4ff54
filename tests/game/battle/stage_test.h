#pragma once

#include "engine/anim/animator.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "support/local_packages.h"
#include "support/screen_test.h"
#include "support/title_data.h"

namespace tarvo {

/// Real characters on the stage, with no boards, no HUD and no referee.
class StageTest : public ScreenTest {
 protected:
  static constexpr int FULL_HEALTH = 1000;

  StageTest() {
    GameData::SetBattle(RealBattleData());
    GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVPOnline;
    UseLocalPackages(*this);
  }

  static BattleManager& Director() { return *BattleManager::instance(); }

  /// A main character, or the first support of its side.
  BattleCharacterController& Enter(const std::string& id, bool isLeft, bool isMain = true) {
    Handle<Node> model;
    Director().LoadCharacter({isLeft, id, 0, 1, {}, true}, isMain, 0,
                             [&model](Node* loaded) { model = loaded; });
    WaitUntil([&] { return model != nullptr; }, id);
    auto& character = *model->GetInParent<BattleCharacterController>();
    character.SetHealth(FULL_HEALTH, -1);
    if (isMain) WaitUntil([&] { return character.CinematicUnderlay != nullptr; }, "the underlay");
    RunFrames(3);
    return character;
  }

  void WaitForState(const BattleCharacterController& character, CharacterAnimType type, float share = 0) {
    WaitUntil(
        [&] {
          return character.CurrentAnimationState == type &&
                 character.StateMachine->CurrentState().NormalizedTime >= share;
        },
        EnumName(type), 10);
  }
};

}  // namespace tarvo
