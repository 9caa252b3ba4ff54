/*
 * Drives a running battle and checks how a side's PlayerController and GemManager carry key
 * presses, gem lists, loadouts and received boards into the board state and its views. Side 0
 * answers to the local keys and side 1 is the opponent. Board gives the state of a side, while
 * GemMan gives the views that have to follow it.
 */
#include "game/battle/board/player_controller.h"

#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/board/client_power_gem_vfx.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/hud/client_board_reference.h"
#include "support/battle_test.h"
#include "support/board_picture.h"

namespace tarvo {
namespace {

using namespace tarvocore;

class PlayerControllerTest : public BattleTest {
 protected:
  static PlayerController& Player(int side) { return *Client().GetPlayerController(side); }
};

TEST_F(PlayerControllerTest, AKeyMovesThePairsViewAtOnceAndAPauseHoldsIt) {
  StartBattle();
  WaitUntil([] { return Board(0).AcceptsInput(); });
  const Node& pivot = Player(0).GemMan->ActiveGemPair.First->GetNode();
  const float start = pivot.LocalPosition().x;
  PressKey(Key::Left);
  // No time is run between the press and this check, so the view must already stand a full gem
  // width to the left and not be sliding there.
  EXPECT_EQ(pivot.LocalPosition().x, start - Player(0).GemMan->BoardReference->GemWidth());

  Client().PauseGame(true, false);
  const Vec3 paused = pivot.LocalPosition();
  PressKey(Key::Left);
  RunSeconds(3);
  // Comparing the whole position, not just x, also shows that the pair did not fall during the
  // three seconds.
  EXPECT_EQ(pivot.LocalPosition(), paused);
}

TEST_F(PlayerControllerTest, AMalformedGemListChangesNothing) {
  StartBattle();
  const GemPair next = Board(0).CurrentBoardState.NextPair;
  // A valid list has eight numbers, four for each gem. These are empty, half a list, one number
  // short, not numeric, and out of range in the sixth place. Several have a valid first gem, so
  // the check after the loop also proves that no half-read pair is stored.
  for (const char* list : {"", "5,1,1,0", "5,1,1,0,6,3,0", "5,1,1,0,6,x,0,0", "5,1,1,0,6,9,0,0"}) {
    EXPECT_THROW(Player(0).SetNewGems(list), std::logic_error) << list;
  }
  EXPECT_EQ(Board(0).CurrentBoardState.NextPair, next);
}

TEST_F(PlayerControllerTest, IdsThatNameNothingGiveNoCharacterAndNoSkill) {
  StartBattle();
  PlayerController& opponent = Player(1);
  // The first support has an unknown id and the second is not given at all; both must end up as
  // null. The skill list likewise holds only an id that names no skill.
  PlayerLoadout loadout = Loadout("vekt_01", {"nobody_01"});
  loadout.SkillIDs = {"vekt_01_sp_99"};
  opponent.SetupPlayers(loadout);
  EXPECT_NE(opponent.ChosenCharacter(), nullptr);
  EXPECT_EQ(opponent.SupportCharacter1(), nullptr);
  EXPECT_EQ(opponent.SupportCharacter2(), nullptr);
  PowerGem everything(0, 0, 0, 6, 6, 0);
  opponent.AddAbilitiesToPowerGem(everything);
  for (const auto skill :
       {SkillID::SkillA, SkillID::SkillB, SkillID::SkillSupportA, SkillID::SkillSupportB}) {
    EXPECT_EQ(opponent.GetSkill(skill), nullptr) << ToIndex(skill);
    EXPECT_FALSE(everything.abilities.contains(skill)) << ToIndex(skill);
  }
  // The super skill comes with the main character and not from SkillIDs, so it exists here
  // although the list named nothing usable.
  EXPECT_NE(opponent.GetSkill(SkillID::SkillSuper), nullptr);

  // Setting up the same controller again must replace what was there: the earlier super skill
  // goes, while the support's skill arrives without a valid main character.
  opponent.SetupPlayers(Loadout("nobody_01", {"doral_01"}));
  EXPECT_EQ(opponent.ChosenCharacter(), nullptr);
  EXPECT_EQ(opponent.GetSkill(SkillID::SkillSuper), nullptr);
  EXPECT_NE(opponent.GetSkill(SkillID::SkillSupportA), nullptr);
}

TEST_F(PlayerControllerTest, ARemoteBoardsPowerGemsShowTheSkillsTheyCharge) {
  StartBattle(Match(Loadout("vekt_01"), Loadout("doral_01")), GameMode::PVPOnline);
  PlayerController& opponent = Player(1);
  ASSERT_FALSE(opponent.hasController());

  // Doral's colour is yellow, and his skills need at least 2 x 3 gems of any colour.
  BoardState state{.Board = GridFromPicture({"BB....", "BB....", "YYYYGG", "YYYYGG", "YYYYGG"})};
  // The picture forms three power gems: blue 2 x 2, yellow 4 x 3 and green 2 x 3. Blue is too
  // small for a skill and gets no effect, green gets an effect without the affinity border, and
  // yellow gets both.
  Board(0).FormPowerGems(state);
  const PacketPtr snapshot = BoardState::ConvertBoardToPacket(state.Board, MessageCode::Error);
  // ProcessBoardInfo expects a packet whose message code has already been read, so the snapshot is
  // rewound and its code taken off first.
  snapshot->SetPositionToHeader();
  snapshot->PopMessageCode();
  opponent.ProcessBoardInfo(*snapshot);

  ASSERT_EQ(opponent.GemMan->PowerGemDict.size(), 3u);
  for (const auto& [id, view] : opponent.GemMan->PowerGemDict) {
    const auto* effect = view->GetInChildren<ClientPowerGemVFX>();
    const GemColorCode color{view->PowerGemData->Color};
    ASSERT_EQ(effect == nullptr, color == GemColorCode::B);
    if (effect) {
      EXPECT_EQ(effect->BorderAffinityVFX->GetNode().IsActiveInHierarchy(), color == GemColorCode::Y);
    }
  }
}

TEST_F(PlayerControllerTest, BurstsReturnToThePool) {
  StartBattle();
  // With the boards frozen, play adds no bursts of its own, and the counts below reflect this one
  // gem.
  FreezeBoards();
  GemManager& view = *Player(0).GemMan;
  const Node& effects = view.BoardReference->VFXContainer().GetNode();
  const int atRest = effects.ChildCount();
  // The gem is removed as soon as it is spawned. Its burst adds one child to the effects
  // container, and that child must be gone again a second later.
  view.SpawnClientGem(GemFromLetter('R'), false).Remove(view.BoardReference->VFXContainer().GetNode(), false);
  EXPECT_EQ(effects.ChildCount(), atRest + 1);
  RunSeconds(1);
  EXPECT_EQ(effects.ChildCount(), atRest);
}

}  // namespace
}  // namespace tarvo
