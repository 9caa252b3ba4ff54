/*
 * Pins down how the UI manager opens, covers, closes and returns to screens. Tests define small
 * primary or overlay templates, show them, let the transitions settle and ask which screen takes
 * input, often after the back key. Showing works on a template and yields the opened instance, so
 * a test that reopens a screen keeps both. Later tests also cut transitions short and check the
 * loading curtain and the snapshot behind overlays.
 */
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "support/stacked_screens.h"

namespace tarvo {
namespace {

using Screens = StackedScreens;

TEST_F(Screens, AreFoundByTheirName) {
  // A run of capitals counts as one word, so KO becomes ko and not k_o.
  EXPECT_EQ(ScreenTemplatePath(ScreenNames::MatchKO), "screens/match_ko");
  for (const auto& [value, name] : EnumEntries<ScreenNames>()) {
    SCOPED_TRACE(name);
    const std::string path = ScreenTemplatePath(static_cast<ScreenNames>(value));
    // Names without a template are passed over; the others must agree in enum name, root name and
    // path.
    if (const Node* root = Templates::Find(path)) {
      EXPECT_EQ(EnumName(root->Get<TarvoScreen>()->ScreenName), name);
      EXPECT_EQ("screens/" + root->Name(), path);
    }
  }
  // None opens nothing, and its callback must not run.
  Ui().ShowScreen(ScreenNames::None, {}, [](TarvoScreen&) { ADD_FAILURE(); });
  Settle();
  EXPECT_TRUE(Ui().ExistingScreens().empty());
}

TEST_F(Screens, EachHasTheFlagsOfItsRole) {
  // Writes a screen's role as words in a fixed order, so that one comparison covers all the flags
  // and a failure names the one that differs. A missing template reads as "absent" instead of
  // being dereferenced.
  const auto flags = [](ScreenNames name) {
    const Node* root = Templates::Find(ScreenTemplatePath(name));
    if (!root) return std::string("absent");
    const TarvoScreen& screen = *root->Get<TarvoScreen>();
    std::string text = screen.IsOverlay() ? "overlay" : "primary";
    for (const auto& [isSet, flag] : {std::pair{screen.IsPersist(), "persistent"},
                                      {screen.NonInteractive(), "non-interactive"},
                                      {screen.SkipBackNavigation, "skipped"},
                                      {screen.CapturesSnapshot(), "still"}}) {
      if (isSet) text += fmt::format(" {}", flag);
    }
    return text;
  };
  using enum ScreenNames;
  const std::pair<ScreenNames, std::string_view> roles[] = {
      {Splash, "overlay skipped"},
      {AcceptTermsOfConditions, "overlay"},
      {Login, "overlay"},
      {Credits, "overlay"},
      {Settings, "overlay"},
      {Loading, "overlay persistent non-interactive"},
      {GestureOverlay, "overlay non-interactive"},
      {InputBlocker, "overlay non-interactive"},
      {TutorialTooltip, "overlay non-interactive"},
      {DisconnectionPopup, "overlay persistent"},
      {DownloadContent, "primary skipped"},
  };
  for (const auto& [name, role] : roles) {
    EXPECT_EQ(flags(name), role) << EnumName(name);
  }

  std::set<std::string> names;
  for (const auto& source : Resources::LoadAll<Template>("")) {
    // Parts are completed by those who use them, and screens are whole.
    const std::string json = source->Description().Dump();
    if (json.find("\"ScreenName\"") == json.npos) continue;
    const TarvoScreen* screen = source->Root().Get<TarvoScreen>();
    if (!screen) continue;
    // Screens are looked up by name, so two templates must not share one; insert reports the
    // second.
    EXPECT_TRUE(names.insert(source->Root().Name()).second) << source->Source();
    // Only an overlay may take a still of what lies behind it.
    EXPECT_FALSE(screen->IsPrimary() && screen->CapturesSnapshot()) << source->Source();
  }
}

TEST_F(Screens, GetTheirOptionsAndStartBehindTheLoadingScreen) {
  Handle<PlainScreen> screen;
  Ui().ShowScreen(Define("page"), {7, "seven"},
                  [&](TarvoScreen& opened) { screen = &dynamic_cast<PlainScreen&>(opened); });
  EXPECT_TRUE(Ui().IsScreenLoading());
  WaitUntil([&] { return screen != nullptr; });
  // The callback hands over the screen while the loading screen is still up, so its options can be
  // read before it takes input.
  EXPECT_FALSE(screen->IsInteractable());
  EXPECT_EQ(screen->Options.Get<int>(0), 7);
  EXPECT_EQ(screen->Options.Get<std::string>(1), "seven");
  // Only two options were passed, so index 2 gives the fallback. Types are matched exactly: the
  // int at index 0 does not convert to float but throws.
  EXPECT_TRUE(screen->Options.GetOr(2, true));
  EXPECT_THROW(screen->Options.Get<float>(0), std::invalid_argument);

  Settle();
  EXPECT_EQ(Interactable(), "page");
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::Loading));
}

TEST_F(Screens, GoBackThroughThePrimariesThatAreNotSkipped) {
  Show(Define("first"));
  Show(Define("second", "", "screen_fade"));
  Show(Define("skipped", R"("SkipBackNavigation": true,)"));
  TarvoScreen& last = Define("last");
  Show(last);
  // Showing the current primary again must not add a step to the history, or the first back would
  // lead to "last" itself.
  Show(last);
  // The primary left behind is gone by now, so going back has to open it anew.
  EXPECT_EQ(Ui().GetScreen("second"), nullptr);
  EXPECT_EQ(GoBack(), "second");
  EXPECT_EQ(GoBack(), "first");
}

TEST_F(Screens, TheBackKeyClosesOneOverlayAtATime) {
  Show(Define("page"));
  const TarvoScreen& lower = Show(DefineOverlay("lower", "", "screen_fade"));
  const TarvoScreen& upper = Show(DefineOverlay("upper", R"("destroyOnExit": true,)"));
  Show(DefineOverlay("hint", R"("nonInteractive": true,)"));
  EXPECT_GT(upper.ScreenCanvas()->GetCamera()->Depth, lower.ScreenCanvas()->GetCamera()->Depth);
  // The hint lies on top but takes no input, so both the taps and the back key belong to the
  // overlay beneath it.
  EXPECT_EQ(Interactable(), "upper");
  EXPECT_EQ(GoBack(), "lower");
  EXPECT_EQ(Ui().GetScreen("upper"), nullptr);
  EXPECT_EQ(GoBack(), "page");
  // Unlike the overlay marked destroyOnExit, this one is kept after closing, as the same instance.
  EXPECT_EQ(Ui().GetScreen("lower"), &lower);
}

TEST_F(Screens, TheChainMendsWhenALowerOverlayClosesOrComesToTheTop) {
  Show(Define("page"));
  TarvoScreen& first = DefineOverlay("first");
  Show(first);
  TarvoScreen& second = Show(DefineOverlay("second"));
  Show(DefineOverlay("third"));
  int closings = 0;
  second.OnClosedAction = [&] { ++closings; };
  // This overlay closes from between two others. Exit and Unload both end it, but its closed
  // action may run only once.
  second.Exit();
  second.Unload();
  EXPECT_EQ(closings, 1);

  // Showing an overlay that is already open lower down moves that same instance to the top. Going
  // back then meets "third" and the page, and not "first" a second time in its old place.
  EXPECT_EQ(Show(first).Showings, 2);
  EXPECT_EQ(GoBack(), "third");
  EXPECT_EQ(GoBack(), "page");
}

TEST_F(Screens, TheLastOfShowAndExitWinsAtAnyMoment) {
  for (const std::string_view style : {"screen", "screen_fade"}) {
    TarvoScreen& overlay = DefineOverlay(style, "", style);
    TarvoScreen& screen = Show(overlay);
    // Each round interrupts the transition after a different number of frames, from 0 to 7, first
    // with a Show during the closing and then with an Exit during the opening.
    for (int frames = 0; frames < 8; ++frames) {
      SCOPED_TRACE(fmt::format("{} after {} frames", style, frames));
      screen.Exit();
      RunFrames(frames);
      EXPECT_TRUE(Show(overlay).IsInteractable());

      screen.Exit();
      Settle();
      Ui().ShowScreen(overlay);
      RunFrames(frames);
      screen.Exit();
      Settle();
      EXPECT_FALSE(screen.GetNode().IsActiveSelf());
      // The next round starts with an Exit, so the overlay has to be open again.
      Show(overlay);
    }
  }
}

// The curtain lifts slowly over a screen that is ready: the screen takes taps at once, and a curtain that
// comes down again blocks them again.
TEST_F(Screens, TheLoadingCurtainLetsTapsThroughWhileItLifts) {
  Show(Define("first"));
  TarvoScreen& next = Define("next");
  Ui().ShowScreen(next);
  // There is no instance until the screen has been opened, so the pointer is tested before it is
  // asked.
  WaitUntil([&] { return Ui().GetScreen(&next) && Ui().GetScreen(&next)->IsInteractable(); });
  ASSERT_TRUE(Ui().IsShowing(ScreenNames::Loading));
  const Node& back = *Ui().GetScreen(&next)->GetNode().Find("Back");
  const auto hit = [&] { return EventSystem::Raycast(PositionOf(back)).Target; };
  // The ray may hit a child of the button, such as its label, so descent is checked and not
  // identity.
  EXPECT_TRUE(hit() && hit()->IsChildOf(back));

  Ui().ShowLoadingScreen();
  RunFrames(2);
  EXPECT_TRUE(hit() && hit()->IsChildOf(Ui().GetScreen(ScreenNames::Loading)->GetNode()));
}

TEST_F(Screens, APersistentPopupStaysUsableAcrossAPrimary) {
  Show(Define("page"));
  TarvoScreen& popup = Show(DefineOverlay("popup", R"("isPersist": true,)"));
  Show(Define("next"));
  // The new primary must neither close the persistent popup nor take its input; closing the popup
  // then hands the input to the new page.
  EXPECT_TRUE(popup.IsInteractable());
  popup.Exit();
  EXPECT_EQ(Interactable(), "next");
}

TEST_F(Screens, OneOverlayOwnsTheSnapshotAndGivesTheCameraBack) {
  constexpr std::string_view STILL = R"("backgroundImage": "@Still",)";
  const Camera& camera = *UIManager::UICamera();
  Instantiate("packages/arena_01/arena_01");
  Show(Define("page"));
  EXPECT_TRUE(camera.IsEnabled());
  Screenshot("menu_arena");
  // Without a picture to put it on, there is no still, and the world behind goes on.
  const PlainScreen& plain = Show(DefineOverlay("plain"));
  EXPECT_EQ(plain.Snapshots, 0);
  EXPECT_TRUE(camera.IsEnabled());
  GoBack();

  TarvoScreen& firstTemplate = DefineOverlay("first", STILL);
  PlainScreen& first = Show(firstTemplate);
  // The second overlay shows the texture the first one took instead of taking its own. While the
  // still stands in for the world, the camera is off.
  PlainScreen& second = Show(DefineOverlay("second", STILL));
  Screenshot("overlay_snapshot");
  EXPECT_EQ(first.Snapshots, 1);
  EXPECT_EQ(second.Snapshots, 0);
  EXPECT_EQ(second.GetInChildren<RawImage>()->GetTexture(), first.GetInChildren<RawImage>()->GetTexture());
  EXPECT_FALSE(camera.IsEnabled());
  GoBack();
  // The camera returns only after both overlays have closed.
  GoBack();
  EXPECT_TRUE(camera.IsEnabled());

  // Cleared away in the middle of its capture.
  Ui().ShowScreen(firstTemplate);
  // One frame gets the capture started but not finished before the primary clears it away. The
  // camera must then be on again, with the UI layer in its mask, or the next screen would inherit
  // a half-made capture.
  RunFrames(1);
  Show(Define("next"));
  EXPECT_TRUE(camera.IsEnabled());
  EXPECT_TRUE(camera.CullingMask.Contains(Layers::UI));
}

TEST_F(Screens, TheBackKeyOnHomeOffersToMinimize) {
  Show(Define("home"));
  // There is no earlier screen to return to from home, so the back key opens the offer, and a
  // second press closes it.
  EXPECT_EQ(GoBack(), "popup_generic_message");
  Screenshot("popup_minimize");
  EXPECT_EQ(GoBack(), "home");

  Ui().ShowLoadingScreen();
  // While the loading screen is up, the back key must not bring up the offer.
  EXPECT_EQ(GoBack(), "home");
}

}  // namespace
}  // namespace tarvo
