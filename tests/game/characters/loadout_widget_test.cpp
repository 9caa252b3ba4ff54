/*
 * Boots the game to the home screen, builds the loadout widget there and checks how its slots take
 * cards, load character models and save the player's team. Models and portraits arrive some frames
 * after they are asked for, so tests make a request, run frames until nothing is loading, and then
 * look at the ids and nodes that arrived. Counters subscribed to slot events show which operations
 * announce themselves. The last two tests stand apart from the widget instance: one checks a scale
 * calculation as plain arithmetic, the other the size given to a grid of cards.
 */
#include "game/characters/loadout/loadout_widget.h"

#include "engine/scene/template.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

/// A player whose support slots are open from the start, with the widget on the home screen.
class LoadoutWidgetTest : public GameTest {
 protected:
  LoadoutWidgetTest()
      : GameTest(
            {.TitleData = {{"GameplayConstants",
                            R"({"MinVictoriesToUnlockSupport1": 0, "MinVictoriesToUnlockSupport2": 0})"}}}) {}

  // Boots the game itself, so tests call it before Card, which looks its character up in the
  // player's collection.
  LoadoutWidget& ShowWidget() {
    BootToHome();
    auto& widget = LoadoutWidget::CreateFromPrefab(
        *Templates::Load("characters/loadout/loadout_widget").Get<LoadoutWidget>());
    widget.Initialize(Ui().GetScreen(ScreenNames::Home), /*interactable=*/true);
    widget.SetSlotsMode(LoadoutElementSlot::InteractionMode::Assignment);
    RunFrames(2);
    return widget;
  }

  /// A configured card of one of the player's characters, in a canvas of its own.
  LoadoutElement& Card(const std::string& characterId) {
    // The first call makes the canvas and later cards share it. It lies outside the widget, so a
    // new card starts out in no slot.
    if (!cards) cards = Spawn(R"({"rect": {}, "Canvas": {}})");
    auto& card = *Instantiate("characters/loadout/character_card", cards.Get()).Get<LoadoutElement>();
    bool done = false;
    // The callback writes to a local of this function, which is why the function must not return
    // before the wait below has seen the flag.
    card.Configure(Player().Characters.at(characterId), [&](bool) { done = true; });
    WaitUntil([&] { return done; }, "the card's portrait");
    return card;
  }

  // Asks the widget and not one slot, so a single call covers main and support models that load at
  // the same time.
  void WaitForModels(const LoadoutWidget& widget) {
    WaitUntil([&] { return !widget.LoadingModels(); }, "the models");
  }

  Handle<Node> cards;
};

TEST_F(LoadoutWidgetTest, ACharacterSitsInOneSlotAndADropOnAFilledSlotSwaps) {
  auto& widget = ShowWidget();
  LoadoutElementSlot& main = *widget.mainCharacterSlot;
  LoadoutElementSlot& support = *widget.supportCharacter1Slot;
  auto& vekt = Card("vekt_01");
  auto& halrin = Card("halrin_01");
  int mainChanges = 0;
  int supportChanges = 0;
  main.onElementChanged.Subscribe([&](DropSlot&) { ++mainChanges; });
  support.onElementChanged.Subscribe([&](DropSlot&) { ++supportChanges; });

  EXPECT_TRUE(main.SetItem(*vekt.GetDragHandler()));
  EXPECT_TRUE(support.SetItem(*halrin.GetDragHandler()));
  // Setting the card a slot already holds returns false and raises no event, so mainChanges stays
  // at 1.
  EXPECT_FALSE(main.SetItem(*vekt.GetDragHandler())) << "already there";
  EXPECT_EQ(mainChanges, 1) << "a card from outside the team";
  WaitForModels(widget);
  EXPECT_EQ(main.LoadedCharacterId(), "vekt_01");
  ASSERT_TRUE(main.LoadedModel());
  EXPECT_TRUE(main.LoadedModel()->IsChildOf(*main.ModelAnchor()));

  // The card of the support onto the main slot: the two change places.
  EXPECT_TRUE(main.SetItem(*halrin.GetDragHandler()));
  EXPECT_EQ(main.Element(), &halrin);
  EXPECT_EQ(support.Element(), &vekt);
  EXPECT_EQ(widget.CurrentConfiguredSlot(vekt), &support);
  EXPECT_TRUE(widget.CharacterInCurrentLoadout("halrin_01"));
  // Main counted only vekt's first drop, because SetItem raises no event on the target of a swap.
  // Support went from 1, when halrin came in, to 2, when vekt came back in exchange.
  EXPECT_EQ(mainChanges, 1) << "the drop that swaps announces the target";
  EXPECT_EQ(supportChanges, 2) << "the source announces the card it took back";
  WaitForModels(widget);
  EXPECT_EQ(support.LoadedCharacterId(), "vekt_01");

  // A slot that takes no drops keeps the card where it was.
  support.AllowDraggingIn = false;
  // The refusal is tried with a card from outside the team and with the one sitting in main. The
  // second must not leave main empty on its way to a slot that turns it down.
  auto& mobey = Card("mobey_01");
  EXPECT_FALSE(support.SetItem(*mobey.GetDragHandler()));
  EXPECT_FALSE(support.SetItem(*halrin.GetDragHandler()));
  EXPECT_EQ(main.Element(), &halrin);
  // Main is the slot the refused card came from, and its flag is set by now. The exchange reads
  // the flag and clears it in one step, so it does not linger on the slot.
  EXPECT_TRUE(std::exchange(main.CancelNextRelease, false));

  // Releasing returns true only when there was a card to let go. The character id and the model
  // are gone at once, without a wait.
  EXPECT_TRUE(support.ReleaseCurrentItem());
  EXPECT_FALSE(support.ReleaseCurrentItem());
  EXPECT_FALSE(support.LoadedCharacterId());
  EXPECT_FALSE(support.LoadedModel());
}

TEST_F(LoadoutWidgetTest, AModelThatCannotBeFoundCountsAsDoneAndALateOneIsDropped) {
  auto& widget = ShowWidget();
  LoadoutElementSlot& slot = *widget.supportCharacter2Slot;
  int configured = 0;
  slot.onElementConfigured.Subscribe([&] { ++configured; });

  slot.LoadCharacterModel("nobody_01", "", 0, /*force=*/false, /*fromDescription=*/false);
  WaitForModels(widget);
  TakeErrors();
  EXPECT_EQ(configured, 1);
  EXPECT_FALSE(slot.LoadedModel());

  // Two requests in a row: the first answer comes too late and goes.
  slot.LoadCachedCharacterModel("halrin_01", /*force=*/false, /*fromDescription=*/false);
  slot.LoadCachedCharacterModel("mobey_01", /*force=*/false, /*fromDescription=*/false);
  WaitForModels(widget);
  // The extra frames give the overtaken halrin request time to answer. A single child under the
  // anchor then proves that its model was not hung beside mobey's.
  RunFrames(5);
  EXPECT_EQ(slot.LoadedCharacterId(), "mobey_01");
  // The cached load was given no skin, and the slot ends up with one whose id equals the
  // character's. The calls below pass that id to name the same look again.
  EXPECT_EQ(slot.LoadedCharSkinID(), "mobey_01");
  ASSERT_TRUE(slot.LoadedModel());
  EXPECT_EQ(slot.ModelAnchor()->ChildCount(), 1);

  // The same character again only reports; another colour of the same model is painted in place.
  const Node* model = slot.LoadedModel();
  slot.LoadCharacterModel("mobey_01", "mobey_01", 0, /*force=*/false, /*fromDescription=*/true);
  slot.LoadCharacterModel("mobey_01", "mobey_01", 1, /*force=*/false, /*fromDescription=*/true);
  // The node is compared by address and without waiting: a new colour index must not replace the
  // model.
  EXPECT_EQ(slot.LoadedModel(), model);
  EXPECT_EQ(slot.LoadedCharColorIndex(), 1);
  // The reports add up as follows: 1 for the unknown character, 2 for mobey's model, 3 for the
  // repeated request and 4 for the new colour. The overtaken halrin request adds none.
  EXPECT_EQ(configured, 4);

  // Emptied while its model is on the way: the model goes when it comes, and nothing is left loading.
  slot.LoadCachedCharacterModel("halrin_01", /*force=*/false, /*fromDescription=*/false);
  // The steps below mean something only while a load is under way, so the test stops here if the
  // model is already in.
  ASSERT_TRUE(slot.IsLoadingModel);
  slot.ClearLoadedCharacter();
  slot.UnloadModel();
  WaitForModels(widget);
  RunFrames(5);
  EXPECT_FALSE(slot.LoadedModel());
  EXPECT_EQ(slot.ModelAnchor()->ChildCount(), 0);
}

TEST_F(LoadoutWidgetTest, ACardGoneBeforeItsPortraitStillReportsSoThatNobodyWaits) {
  BootToHome();
  const Handle<Node> canvas = Spawn(R"({"rect": {}, "Canvas": {}})");
  auto& card = *Instantiate("characters/loadout/character_card", canvas.Get()).Get<LoadoutElement>();
  // Starts empty so that a missing report can be told from a report of false.
  std::optional<bool> reported;
  card.Configure(Player().Characters.at("oska_01"), [&](bool configured) { reported = configured; });
  ASSERT_FALSE(reported) << "the portrait is still on its way";
  // The card reference dangles from here on. Only the callback, which writes to a local of the
  // test, may still be used.
  card.GetNode().DestroyNow();
  WaitUntil([&] { return reported.has_value(); }, "the card's report");
  EXPECT_TRUE(*reported);
}

TEST_F(LoadoutWidgetTest, SavingKeepsTheSupportsOfSlotsThatShowedSomebodyElse) {
  auto& widget = ShowWidget();
  // This is a copy, so the edits below reach the player's data only through SetPlayerLoadout and
  // the backend.
  tarvocore::PlayerLoadout team = *Player().ActiveLoadout();
  team.SupportCharacterIDs = {"halrin_01", "mobey_01"};
  team.SupportCharacterSkinIDs = {"halrin_01", "mobey_01"};
  Player().SetPlayerLoadout(team);
  WaitForBackend();
  ASSERT_EQ(Player().ActiveLoadout()->SupportCharacterIDs, team.SupportCharacterIDs);

  // Another player's team, shown without cards, as on a profile.
  widget.Initialize(Ui().GetScreen(ScreenNames::Home), /*interactable=*/false);
  // Vekt now stands in the first support slot, yet the save must leave halrin and mobey in place,
  // because these slots do not stand for the player's own team.
  widget.supportCharacter1Slot->LoadCharacterModel("vekt_01", "vekt_01", 0, false, false);
  EXPECT_TRUE(widget.SaveConfiguredLoadout());
  WaitForBackend();
  EXPECT_EQ(Player().ActiveLoadout()->SupportCharacterIDs, team.SupportCharacterIDs);
  EXPECT_EQ(Player().ActiveLoadout()->MainCharacterID, "vekt_01");

  // Slots filled from the player's own team are the team: emptied, they save empty.
  widget.supportCharacter1Slot->ClearLoadedCharacter();
  widget.SetSlotsShowOwnLoadout(true);
  EXPECT_TRUE(widget.SaveConfiguredLoadout());
  WaitForBackend();
  // Emptied supports are saved as two empty strings, one for each position, and not as a shorter
  // list.
  EXPECT_EQ(Player().ActiveLoadout()->SupportCharacterIDs, (std::vector<std::string>{"", ""}));
}

TEST_F(LoadoutWidgetTest, ADescriptionOfNobodyClosesAtOnceAndAVetoKeepsItShut) {
  auto& widget = ShowWidget();
  std::vector<std::optional<std::string>> closed;
  widget.onDescriptionClosed.Subscribe([&](const std::optional<std::string>& id) { closed.push_back(id); });
  int exits = 0;
  widget.ShowDescription(
      std::nullopt,
      [&](const auto& skin, int color) {
        EXPECT_FALSE(skin);
        EXPECT_EQ(color, 0);
        ++exits;
      },
      nullptr);
  // The main slot holds nobody here, so the click adds a second empty id to closed. The exit
  // callback belonged to the earlier call alone, and exits stays at 1.
  widget.mainCharacterSlot->OnPointerClick(*std::make_shared<PointerEvent>());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(closed, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));

  widget.canOpenDescription = [] { return false; };
  widget.ShowDescription(nullptr, "vekt_01");
  // A vetoed description neither opens nor reports a close, so the list keeps its two entries.
  EXPECT_EQ(closed.size(), 2u);
  EXPECT_FALSE(widget.IsShowingDescriptionScreen());
}

TEST(LoadoutWidgetScale, PinnedLabelsFollowTheScalersMatch) {
  CanvasScaler scaler;
  scaler.ReferenceResolution = {1080, 1920};
  scaler.MatchWidthOrHeight = 0.5f;
  // Each side gives reference over screen: 1080 / 720 = 1.5 and 1920 / 1600 = 1.2. A match of 0.5
  // takes the plain average, 1.35; a geometric mean would give about 1.34.
  EXPECT_FLOAT_EQ(LoadoutWidget::ScaleFactor(&scaler, {720, 1600}), 1.35f);
  EXPECT_FLOAT_EQ(LoadoutWidget::ScaleFactor(nullptr, {720, 1600}), 1);
  // A match above 1 is clamped to 1, which leaves the height ratio of 1.2. Unclamped, 3 would give
  // 1.5 - 3 * 0.3 = 0.6.
  scaler.MatchWidthOrHeight = 3;
  EXPECT_FLOAT_EQ(LoadoutWidget::ScaleFactor(&scaler, {720, 1600}), 1.2f);
}

TEST_F(ScreenTest, AGridOfCardsShowsTwoSideBySideOrElseTwoRows) {
  // Two cards share one row; the other counts are split over two rows, rounded up, so 5 cards need
  // 3 columns. The first element spells out std::pair so that the bare braces after it can convert
  // to the same type.
  for (const auto& [cards, columns] : {std::pair(2, 2), {3, 2}, {5, 3}, {1, 1}}) {
    Node& grid = Spawn(
        R"({"rect": {"size": [10, 400]}, "Grid": {"cell": [200, 150], "spacing": [20, 10], "padding": [30, 0]}})");
    for (int i = 0; i < cards; ++i)
      grid.CreateChild("Card");
    CharactersScreen::SetContainerSize(*grid.Get<Grid>());
    EXPECT_EQ(grid.Get<Grid>()->Columns, columns) << cards;
    // Padding counts on both sides, hence the 60. Three columns come to 600 + 40 + 60 = 700, and
    // one column to 200 + 60 = 260 with no spacing. The height keeps its 400.
    EXPECT_FLOAT_EQ(RectOf(grid).Width(), columns * 200.0f + (columns - 1) * 20.0f + 60) << cards;
    EXPECT_FLOAT_EQ(RectOf(grid).Height(), 400) << cards;
  }
}

}  // namespace
}  // namespace tarvo
