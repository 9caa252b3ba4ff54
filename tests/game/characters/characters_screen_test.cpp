/*
 * Drives the characters screen as a player would, with taps and drags on the running game, and
 * checks the cards, the team slots and the saved loadout. A typical test boots to home, opens the
 * screen, changes something and leaves, which saves the team. Three views of the team are compared
 * throughout: what the slots show, what the player data holds and, after a second boot, what the
 * server gives back. Much of the work spans frames, so each step waits for its drag, model, sort
 * or answer before the next one reads positions or ids. The tests at the end cover filters and a
 * character without affinity skills.
 */
#include "game/characters/screen/characters_screen.h"

#include <fstream>
#include <regex>

#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout/spawn_effect_controller.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/character_filters.h"
#include "game/characters/unlock/character_unlock_screen.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

// Lets a test wait for a routine through a plain flag. The flag is written only after the work has
// ended, so it must outlive the routine; the callers make sure of that by waiting for it in the
// same scope.
Routine MarkWhenDone(Routine work, bool* done) {
  co_await work;
  *done = true;
}

/// A player whose support slots are open, as after a few online wins.
class CharactersScreenTest : public GameTest {
 protected:
  CharactersScreenTest()
      : GameTest(
            {.TitleData = {{"GameplayConstants",
                            R"({"MinVictoriesToUnlockSupport1": 0, "MinVictoriesToUnlockSupport2": 0})"}}}) {}

  CharactersScreen& OpenFromHome() {
    Tap("CharactersButton");
    auto& screen = dynamic_cast<CharactersScreen&>(WaitForScreen(ScreenNames::CharacterSelect));
    // Being interactable is not enough: the slots are read right after this, so their models have
    // to be loaded too.
    WaitUntil([&] { return screen.IsInteractable() && !Widget().LoadingModels(); }, "the team");
    return screen;
  }

  // Only valid while the arena holds the widget. Once a match has taken over, Instance() is null
  // and this must not be called.
  static LoadoutWidget& Widget() { return *LoadoutWidget::Instance(); }

  /// The cards of characters that wait for a rank whose padlock lies over the rank's message.
  static std::vector<std::string> PadlocksOverRankMessages(const CharactersScreen& screen) {
    std::vector<std::string> covered;
    for (const auto& card : screen.ActiveElements()) {
      const Node& node = card->GetNode();
      const Node* lock = node.Find("Lock");
      const Node* message = node.Find("RankLock/RankMessage");
      if (!lock || !message || !lock->IsActiveInHierarchy() || !message->IsActiveInHierarchy()) continue;
      const Rect shared =
          lock->Get<RectTransform>()->ScreenRect().Intersection(message->Get<RectTransform>()->ScreenRect());
      if (!shared.IsEmpty()) covered.push_back(card->LoadedContent().itemId);
    }
    return covered;
  }

  static std::vector<std::string> CardOrder(const CharactersScreen& screen) {
    std::vector<std::string> ids;
    for (const auto& card : screen.ActiveElements())
      ids.push_back(card->LoadedContent().itemId);
    return ids;
  }

  static std::vector<std::string> Team(const tarvocore::PlayerLoadout& loadout) {
    return {loadout.MainCharacterID, loadout.GetSupportCharacterID(0), loadout.GetSupportCharacterID(1)};
  }

  // Gives main, first and second support in the same order as Team, with "" for an empty slot, so
  // that the two lists can be compared directly.
  static std::vector<std::string> SlotsShow() {
    return {Widget().mainCharacterSlot->LoadedCharacterId().value_or(""),
            Widget().supportCharacter1Slot->LoadedCharacterId().value_or(""),
            Widget().supportCharacter2Slot->LoadedCharacterId().value_or("")};
  }

  /// Centres the card with a tap, as a player does before picking it up, and drags it onto the slot.
  void DragCard(CharactersScreen& screen, const std::string& characterId, const LoadoutElementSlot& slot) {
    Node& card = WaitForNode("Character_" + characterId);
    // Swipes the list until the card is in reach.
    for (int swipe = 0; swipe < 10 && (PositionOf(card).x > 470 || PositionOf(card).x < 70); ++swipe) {
      // A card too far right needs a swipe to the left: direction -1 drags from x = 390 to 150,
      // and a card too far left gets the reverse. The loop stops after ten swipes, even if the
      // card is still out of reach.
      const float direction = PositionOf(card).x > 470 ? -1.0f : 1.0f;
      Drag({270 - direction * 120, 140}, {270 + direction * 120, 140}, 0.4);
      WaitUntil([&] { return !screen.CharactersScrollContainer()->isMoving(); }, "the list to stop");
    }
    if (!card.Get<LoadoutElement>()->isSelected()) {
      TapAt(PositionOf(card));
      // The tap scrolls the list, so the card's position is good for a drag only once it is
      // selected and the list has stopped.
      WaitUntil(
          [&] {
            return card.Get<LoadoutElement>()->isSelected() &&
                   !screen.CharactersScrollContainer()->isMoving();
          },
          "the card to come to the middle");
    }
    const Vec2 from = PositionOf(card);
    const Vec2 to = PositionOf(slot.GetNode());
    Drag(from, to, 0.6);
    // The drop itself starts the loading of a model, so both the drag and the loading have to be
    // over before the slots are read.
    WaitUntil([] { return !DragHandler::ActiveItem() && !Widget().LoadingModels(); }, "the model");
  }

  void Leave() {
    Tap("character_select/BackButton");
    // Home being shown does not by itself mean that the characters screen has gone, so both are
    // checked. The wait for the backend then lets the save be answered before a test reads the
    // loadout.
    WaitUntil(
        [] { return Ui().IsShowing(ScreenNames::Home) && !Ui().IsShowing(ScreenNames::CharacterSelect); },
        "home");
    WaitForBackend();
  }
};

TEST_F(CharactersScreenTest, ATeamMadeByDragsIsSavedOnLeavingAndPlaysTheNextTourMatch) {
  BootToHome();
  auto& screen = OpenFromHome();
  EXPECT_EQ(SlotsShow(), Team(*Player().ActiveLoadout()));
  EXPECT_EQ(screen.ActiveElements().size(), Player().Characters.size());
  const LoadoutElementSlot& main = *Widget().mainCharacterSlot;
  const LoadoutElementSlot& support1 = *Widget().supportCharacter1Slot;
  const LoadoutElementSlot& support2 = *Widget().supportCharacter2Slot;
  RunSeconds(1);
  Screenshot("characters_affinity_messages");

  // The sort control answers at once, and its label says which order holds.
  const std::string firstLabel = TextOf("SortLabel");
  Tap("SortButton");
  WaitUntil([&] { return !screen.IsSorting(); }, "the sort");
  EXPECT_NE(TextOf("SortLabel"), firstLabel);
  EXPECT_EQ(TextOf("SortLabel"), "By name");
  auto names = CardOrder(screen);
  EXPECT_TRUE(std::ranges::is_sorted(names)) << "these names sort as their ids do";

  // Supports out, then three cards in: two into the empty slots and one onto the main slot, which swaps.
  Drag(PositionOf(support1.GetNode()), PositionOf(support1.GetNode()) - Vec2(0, 300), 0.6);
  // Dragging a model 300 units off its slot and letting go there empties the slot.
  Drag(PositionOf(support2.GetNode()), PositionOf(support2.GetNode()) - Vec2(0, 300), 0.6);
  WaitUntil([] { return !DragHandler::ActiveItem(); }, "the drags to end");
  EXPECT_EQ(SlotsShow(), (std::vector<std::string>{"vekt_01", "", ""}));
  Screenshot("characters_empty_supports");

  DragCard(screen, "mobey_01", support1);
  DragCard(screen, "halrin_01", support2);
  // By now mobey_01 sits in the first support slot. Dropping the same character on the main slot
  // swaps the two, so vekt_01 moves to the first support and no character appears twice.
  DragCard(screen, "mobey_01", main);
  EXPECT_EQ(SlotsShow(), (std::vector<std::string>{"mobey_01", "vekt_01", "halrin_01"}));
  EXPECT_TRUE(main.LoadedModel() && main.LoadedModel()->IsActiveInHierarchy());
  const auto* dissolve = main.GetNode().Get<SpawnEffectController>();
  ASSERT_TRUE(dissolve);
  RunSeconds(0.5);
  Screenshot("characters_dissolving");
  WaitUntil([&] { return !dissolve->IsSpawnInActive(); }, "the dissolve-in");
  EXPECT_EQ(TextOf("MainAffinity/BonusContainer/BonusLevel"), "1") << "no support shares green";
  Screenshot("characters_new_team");

  Leave();
  const std::vector<std::string> team{"mobey_01", "vekt_01", "halrin_01"};
  EXPECT_EQ(Team(*Player().ActiveLoadout()), team);

  // A second boot loads the player anew, so the team compared next comes from the backend and not
  // from what the screen left in memory.
  BootToHome();
  EXPECT_EQ(Team(*Player().ActiveLoadout()), team) << "the server keeps it";
  OpenFromHome();
  EXPECT_EQ(SlotsShow(), team);
  Leave();

  Tap("WorldTourButton");
  WaitForScreen(ScreenNames::WorldTour);
  Tap("Slot1/TourButton");
  Tap("FightButton");
  const auto battle = BattleManager::instance();
  WaitUntil([&] { return battle->HasBattleClient() && battle->IsCharactersLoaded; }, "the match", 120);
  ASSERT_TRUE(battle->Player1BattleController);
  EXPECT_TRUE(battle->Player1BattleController->GetNode().FindDescendant("mobey_01"));
  EXPECT_FALSE(LoadoutWidget::Instance()) << "a match takes the arena, and the widget with it";
}

TEST_F(CharactersScreenTest, ATeamThatTheServerRefusesLeavesTheOneItKeeps) {
  BootToHome();
  auto& screen = OpenFromHome();
  // Holds copies of the ids from before the attempt, so the later comparisons would notice a
  // change to the loadout.
  const std::vector<std::string> kept = Team(*Player().ActiveLoadout());
  tarvocore::PlayerLoadout stranger = *Player().ActiveLoadout();
  stranger.MainCharacterID = "trisk_01";  // Not the player's.
  bool finished = false;
  // Gets a pointer to a local loadout, which stays alive because the test waits for the callback
  // before it goes on.
  screen.UpdateLoadout(&stranger, [&] { finished = true; });
  WaitUntil([&] { return finished; }, "the answer");
  const auto errors = TakeErrors();
  EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("SetPlayerLoadout - Failure")));
  EXPECT_EQ(Team(*Player().ActiveLoadout()), kept);
  EXPECT_EQ(SlotsShow(), kept);

  // A model that cannot be found still counts as loaded, so that leaving does not wait for it.
  Widget().supportCharacter2Slot->LoadCharacterModel("nobody_01", "", 0, false, false);
  Leave();
  TakeErrors();
}

TEST_F(CharactersScreenTest, AModelLeftInASlotFromElsewhereGivesWayToTheSavedTeam) {
  BootToHome();
  auto& screen = OpenFromHome();
  tarvocore::PlayerLoadout withoutSecond = *Player().ActiveLoadout();
  withoutSecond.SupportCharacterIDs = {withoutSecond.GetSupportCharacterID(0), ""};
  bool finished = false;
  screen.UpdateLoadout(&withoutSecond, [&] { finished = true; });
  WaitUntil([&] { return finished; }, "the answer");
  Leave();
  const std::vector<std::string> saved = Team(*Player().ActiveLoadout());
  // The test needs the second support saved as empty; otherwise the stray model below would not
  // contradict the saved team.
  ASSERT_EQ(saved[2], "");

  // An owned character outside the team, as a save that was never answered leaves it.
  std::string stray;
  for (const auto& [id, character] : Player().Characters) {
    if (character.Unlocked() && std::ranges::count(saved, id) == 0) stray = id;
  }
  ASSERT_FALSE(stray.empty());
  // Loads the model straight into the slot without touching the loadout, so the slot and the saved
  // team now disagree. Opening the screen has to settle that in favour of the saved team, and
  // leaving must not save the stray.
  Widget().supportCharacter2Slot->LoadCachedCharacterModel(stray, /*force=*/false, /*fromDescription=*/false);
  WaitUntil([] { return !Widget().LoadingModels(); }, "the stray model");

  OpenFromHome();
  EXPECT_EQ(SlotsShow(), saved);
  Leave();
  EXPECT_EQ(Team(*Player().ActiveLoadout()), saved);
}

TEST_F(CharactersScreenTest, SortsByRankPutTheCharactersAtHandFirstAndTheLockedOnesByTheirRanks) {
  BootToHome();
  auto& screen = OpenFromHome();
  // Presses on until the label fits, so the test does not depend on which order the screen starts
  // with.
  for (int press = 0; press < 5 && TextOf("SortLabel") != "By rank"; ++press) {
    Tap("SortButton");
    WaitUntil([&] { return !screen.IsSorting() && !screen.CharactersScrollContainer()->isMoving(); },
              "the sort");
  }
  const auto order = CardOrder(screen);
  ASSERT_EQ(order.size(), Player().Characters.size());
  // The player is a rookie: brume (super bronze), oska (bronze) and trisk (silver) wait for their ranks.
  const std::vector<std::string> locked(order.end() - 3, order.end());
  EXPECT_EQ(locked, (std::vector<std::string>{"oska_01", "brume_01", "trisk_01"}));
  EXPECT_EQ(PadlocksOverRankMessages(screen), std::vector<std::string>{});
  Screenshot("characters_by_rank");

  // Whatever order the cards were in before, the same order comes out.
  for (int press = 0; press < 5; ++press) {
    // Five presses lead back to the rank order, as the label check after the loop confirms. A
    // change in the number of sort orders has to change this count as well.
    Tap("SortButton");
    WaitUntil([&] { return !screen.IsSorting() && !screen.CharactersScrollContainer()->isMoving(); },
              "the sort");
  }
  EXPECT_EQ(TextOf("SortLabel"), "By rank");
  EXPECT_EQ(CardOrder(screen), order);

  Localization::SetLanguage("es");
  Tap("SortButton");
  WaitUntil([&] { return !screen.IsSorting(); }, "the sort");
  EXPECT_EQ(TextOf("SortLabel"), "Nivel más alto");
  // The skill preview follows the language as well.
  EXPECT_EQ(TextOf("SkillPreview/Skill1/Filled/Plate/SkillName"), "Toque de Chispa");
  EXPECT_EQ(PadlocksOverRankMessages(screen), std::vector<std::string>{});
  Screenshot("characters_spanish");
}

TEST_F(CharactersScreenTest, ACharacterWonInAChestIsAnnouncedAndJoinsTheCollection) {
  BootToHome();
  ASSERT_EQ(server.Gift({PlayFabManager::instance()->PlayFabId, "trisk_01=100", "--message", "For you"}), 0);
  // The gift was made while the game was running; the second boot is what brings up its message.
  BootToHome();
  WaitForScreen(ScreenNames::PopupGenericMessage);
  AnswerPopup("For you");
  // Taps the middle of the screen on every tenth frame until the condition holds. The condition is
  // tested first, so once the awaited screen is up no further tap goes to it.
  const auto tapUntil = [&](const std::function<bool()>& isDone, std::string_view what) {
    WaitUntil(
        [&] {
          if (isDone()) return true;
          if (Time::FrameCount() % 10 == 0) TapAt({270, 480});
          return false;
        },
        what, 120);
  };
  tapUntil([] { return Ui().IsShowing(ScreenNames::CharacterUnlock); }, "the unlock overlay");
  RunSeconds(1.2);
  Screenshot("character_unlock");
  // No taps are made here, because the overlay has to close without them.
  WaitUntil([] { return !Ui().IsShowing(ScreenNames::CharacterUnlock); }, "the overlay to close by itself",
            30);
  tapUntil([] { return !FindNode("DarkBackground") && !Ui().IsShowing(ScreenNames::RewardSummary); },
           "the rewards");
  EXPECT_TRUE(Player().Characters.at("trisk_01").Unlocked());
}

TEST_F(CharactersScreenTest, TheShopButtonSavesTheTeamAndOpensTheShop) {
  BootToHome();
  OpenFromHome();
  Drag(PositionOf(Widget().supportCharacter2Slot->GetNode()),
       PositionOf(Widget().supportCharacter2Slot->GetNode()) - Vec2(0, 300), 0.6);
  WaitUntil([] { return !DragHandler::ActiveItem(); }, "the drag to end");
  Tap("ShopButton");
  WaitForScreen(ScreenNames::Shop);
  WaitForBackend();
  // The Back button was never pressed, so an empty second support here shows that the way through
  // the shop saves the team too.
  EXPECT_EQ(Player().ActiveLoadout()->GetSupportCharacterID(1), "");
}

TEST_F(CharactersScreenTest, OptionsAndFiltersNarrowTheCardsDown) {
  BootToHome();
  Ui().ShowScreen(ScreenNames::CharacterSelect, {std::string("vekt_01"), 3, std::string("mobey_01")});
  auto& screen = dynamic_cast<CharactersScreen&>(WaitForScreen(ScreenNames::CharacterSelect));
  WaitUntil([&] { return screen.IsInteractable(); }, "the screen");
  // The options narrow the cards to the two ids, and the 3 between them is passed over. The cards
  // do not follow the order of the options, which named vekt_01 first.
  EXPECT_EQ(CardOrder(screen), (std::vector<std::string>{"mobey_01", "vekt_01"})) << "a number is no id";

  bool filtered = false;
  screen.StartRoutine(MarkWhenDone(
      screen.FilterCharacters({"vekt_01", "nobody_01"}, CharacterFilterTypes::CHARACTER_LIST), &filtered));
  WaitUntil([&] { return filtered; }, "the filter");
  // An id without a card, like nobody_01, adds nothing and does no harm to the rest of the list.
  EXPECT_EQ(CardOrder(screen), (std::vector<std::string>{"vekt_01"}));
  EXPECT_FALSE(FindNode("Character_mobey_01"));

  bool reset = false;
  screen.StartRoutine(MarkWhenDone(screen.ResetFilters(), &reset));
  WaitUntil([&] { return reset; }, "the reset");
  // A reset goes back to the two characters that the screen was opened with, not to the whole
  // collection.
  EXPECT_EQ(screen.ActiveElements().size(), 2u);
  EXPECT_TRUE(FindNode("Character_mobey_01"));
}

TEST(CharacterFilters, AListKeepsOnlyFilledCardsThatItNames) {
  const auto inList = CharacterFilters::FilterFunctions.at(CharacterFilterTypes::CHARACTER_LIST);
  const std::vector<std::string> ids = {"VEKT_01", "oska_01"};
  tarvocore::CharacterDatabaseElement character;
  LoadoutElement card;
  EXPECT_FALSE(inList(card, ids));
  // The card points at the local character, so setting character.ID in the loop changes what the
  // card holds without filling it again.
  card.characterLoaded = std::make_shared<LoadoutCharacter>(&character);
  // The list has VEKT_01 in capitals, so vekt_01 is turned down: ids are compared with regard to
  // case.
  for (const auto& [id, isKept] : {std::pair("vekt_01", false), {"oska_01", true}}) {
    character.ID = id;
    EXPECT_EQ(inList(card, ids), isKept);
  }
}

/// Vekt, the first main character, without affinity skills.
class WithoutAffinitySkills : public GameTest {
 protected:
  // CharacterList has to be static, since it runs to build the argument of the base class, before
  // this object exists.
  WithoutAffinitySkills() : GameTest({.TitleData = {{"CharacterList", CharacterList()}}}) {}

  static std::string CharacterList() {
    std::ifstream file(AssetSources() / "title_data/CharacterList.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Matches only the list that begins with vekt_01_affinity_1 and runs to the first closing
    // bracket, so the list must not contain brackets of its own. Without a match the text comes
    // back unchanged, and the assertion at the start of the test then stops it.
    return std::regex_replace(text, std::regex(R"("AffinitySkills": \[\s*"vekt_01_affinity_1"[^\]]*\])"),
                              R"("AffinitySkills": [])");
  }
};

TEST_F(WithoutAffinitySkills, TheBonusShowsWithAnEmptyPlaceForTheSkill) {
  BootToHome();
  ASSERT_TRUE(GameData::CharacterDB().GetCharacter("vekt_01")->AffinitySkills.empty());
  Tap("CharactersButton");
  auto& screen = dynamic_cast<CharactersScreen&>(WaitForScreen(ScreenNames::CharacterSelect));
  WaitUntil([&] { return screen.IsInteractable(); }, "the screen");
  // The bonus level does not depend on the skills: it still reads 1, and only the node for the
  // skill is absent.
  EXPECT_EQ(TextOf("MainAffinity/BonusContainer/BonusLevel"), "1");
  EXPECT_FALSE(FindNode("MainAffinity/Message/AffinitySkill"));
}

}  // namespace
}  // namespace tarvo
