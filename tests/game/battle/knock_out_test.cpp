// What the characters' events do to a running battle.

#include "game/battle/camera/camera_manager.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

using KnockOutTest = BattleTest;

TEST_F(KnockOutTest, SlowsTimeForAMomentWhileTheCameraShakesAtFullSpeed) {
  StartBattle();
  FreezeBoards();
  // Takes exactly the health that is left.
  Director().EnqueueStandardAttack(tarvocore::SkillID::NormalAttackHeavy, true, -Fighter(1).Health());
  WaitUntil([] { return Time::Scale() < 0.3f; }, "the slow motion", 5);

  const Node& shaken = *CameraManager::instance()->Offset;
  EXPECT_NE(shaken.Position(), Vec3(0));
  RunSeconds(0.4);
  EXPECT_EQ(shaken.Position(), Vec3(0));
  // The shake has ended while time is still slow, so it does not run on the slowed clock.
  EXPECT_LT(Time::Scale(), 0.5f);
  // The scale has to return to exactly 1, not just near it.
  WaitUntil([] { return Time::Scale() == 1; }, "normal speed", 2);
}

}  // namespace
}  // namespace tarvo
