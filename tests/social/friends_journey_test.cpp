/*
 * Plays the friends list, chat, challenges and profiles in a running game against a test server.
 * The second player, Ben, has no screen: he acts through server calls and chat messages, and his
 * inbox shows what the game sent him. Messages that begin with a backslash are signals, such as a
 * friend request or a challenge, while the others appear as chat lines. The helpers build on one
 * another, from Ben's request to the open chat with him, and wait for each state before the next
 * tap relies on it.
 */
#include "core/progression/friend_records.h"
#include "engine/os/display.h"
#include "engine/os/screen_keyboard.h"
#include "engine/text/label.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/challenge/match_request_screen.h"
#include "game/social/friends/chat_bubble.h"
#include "game/social/friends/friend_screen.h"
#include "game/social/friends/friends_list_cell.h"
#include "game/social/profile/player_profile_screen.h"
#include "services/backend_client.h"
#include "support/api_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

/// A phone's keyboard as a test sets it: shown or not, over the lower part of the picture, with or without
/// the frame that it leaves uncovered.
class TestKeyboard : public ScreenKeyboard {
 public:
  bool IsVisible() const override { return Shown; }
  std::optional<Rect> VisibleFrame() const override { return Frame; }

  bool Shown = false;
  std::optional<Rect> Frame;
};

class FriendsJourney : public GameTest {
 protected:
  // Comes from the game's own session, so the game has to be booted before a test can address the
  // player by id.
  static std::string OwnId() { return PlayFabManager::instance()->PlayFabId; }
  // Dereferences what GetScreen returns, so the friends screen must exist by the time of the call.
  static FriendScreen& Screen() { return *Ui().GetScreen<FriendScreen>(ScreenNames::FriendScreen); }

  /// Ben, on a device of his own, who knows the game's player only by id.
  ChatDevice& Ben() {
    // The first call connects Ben's device and gives him his name; later calls return the same
    // device. After a reset the next call would connect him anew.
    if (!ben) {
      ben.emplace(server.Port(), "device-of-ben");
      ben->Api.Call("UpdateDisplayName", Json::Object({{"DisplayName", "Ben"}}));
    }
    return *ben;
  }

  void OpenFriends() {
    Tap("FriendsTile");
    WaitUntil([] { return Screen().IsInteractable(); }, "the friends screen");
    RunSeconds(0.3);
  }

  /// Home, then the friends screen with Ben's request in it.
  void OpenBensRequest() {
    // Ben's account is there before the game boots, but his request has to wait until after it,
    // because it needs the player's id.
    Ben();
    BootToHome();
    Ben().Api.Run("requestFriend", Json::Object({{"FriendPlayFabId", OwnId()}}));
    Ben().Send(OwnId(), "\\friendrequest");
    OpenFriends();
    WaitUntil([&] { return FindNode("FriendCell/AcceptButton") != nullptr; }, "Ben's request");
  }

  static std::string SearchText() { return FindNode("SearchField")->Get<InputField>()->Text(); }

  bool SeesBenOnline() {
    // Reads the player's own friend data, not the cell on the screen. While Ben is not yet a
    // friend there is no entry and he counts as offline, so a wait can poll this from the start.
    const FriendData* entry = Player().FindFriend(Ben().Api.Id);
    return entry && entry->IsOnline;
  }

  /// The lines shown, an own one after a '>'.
  static std::vector<std::string> Bubbles() {
    std::vector<std::string> lines;
    // Children without a ChatBubble, such as a time stamp, are passed over, so the number of lines
    // is the number of messages. The side comes from the node's name: "Hi Ben" in a node whose
    // name starts with "Right" is returned as ">Hi Ben".
    for (Node* line : FindNode("friend_screen/Chat/Viewport/Content")->Children()) {
      if (const auto* bubble = line->Get<ChatBubble>()) {
        lines.push_back((line->Name().starts_with("Right") ? ">" : "") + bubble->Text());
      }
    }
    return lines;
  }

  /// Home, then the open chat with Ben, who is a friend.
  void OpenChatWithBen() {
    OpenBensRequest();
    Tap("FriendCell/AcceptButton");
    // A request and a friend are both found as FriendCell, so the wait goes by Ben's id and his
    // online state before the chat button is tapped.
    WaitUntil([&] { return Screen().FriendCell(Ben().Api.Id) && SeesBenOnline(); }, "Ben online in the list");
    Tap("FriendCell/ChatButton");
    WaitForNode("friend_screen/ChatView");
    RunSeconds(0.5);
  }

  static RectTransform& Raised() { return *FindNode("friend_screen/AboveKeyboard")->Get<RectTransform>(); }
  static Rect ComposeArea() { return FindNode("friend_screen/Compose")->Get<RectTransform>()->ScreenRect(); }
  // The position is 0 at the newest line and 1 at the oldest.
  static float ChatPosition() {
    return FindNode("friend_screen/Chat")->Get<ScrollView>()->VerticalPosition();
  }

  // Empty until Ben() is first called. Resetting it takes him offline.
  std::optional<ChatDevice> ben;
};

TEST_F(FriendsJourney, PlayersMeetByNameSeeEachOtherAndChat) {
  Ben();
  BootToHome();
  Screenshot("home_friends");
  Tap("StatusHud/PlayerLevelGroup");
  auto& own = dynamic_cast<PlayerProfileScreen&>(WaitForScreen(ScreenNames::PlayerProfile));
  WaitUntil([&] { return own.IsInteractable(); }, "the own profile");
  RunSeconds(1.5);
  Screenshot("profile_own");
  EXPECT_TRUE(own.IsSelf());
  EXPECT_EQ(own.CharactersUnlocked(), 3) << "a new player's team";
  Tap("player_profile/backButton");
  WaitForScreen(ScreenNames::Home);
  OpenFriends();
  EXPECT_TRUE(FindNode("friend_screen/NoFriends"));
  Screenshot("friends_empty");

  // A name that nobody has is refused and stays, to be put right.
  TypeInto("SearchField", "Bne");
  Tap("SearchButton");
  AnswerPopup(FriendScreen::FRIENDREQUESTFAIL);
  EXPECT_EQ(SearchText(), "Bne");
  TypeInto("SearchField", "Ben");
  Tap("SearchButton");
  AnswerPopup(FriendScreen::FRIENDREQUESTSENT);
  EXPECT_EQ(SearchText(), "");
  // Here the player asked and Ben accepts, the other way round from OpenBensRequest. The same chat
  // signal that announces a request also tells the game of the acceptance.
  Ben().Api.Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", OwnId()}}));
  Ben().Send(OwnId(), "\\friendrequest");
  WaitUntil([&] { return Screen().FriendCell(Ben().Api.Id) && SeesBenOnline(); }, "Ben online in the list");
  RunSeconds(0.5);
  Screenshot("friends_list");
  // Any other refusal gives the server's reason.
  TypeInto("SearchField", "Ben");
  Tap("SearchButton");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  RunSeconds(0.5);
  Screenshot("friends_request_refused");
  EXPECT_EQ(TextOf("popup_generic_message/Message"), "You are friends already");
  Tap("popup_generic_message/AcceptButton");
  EXPECT_EQ(SearchText(), "Ben");

  Tap("FriendCell/ChatButton");
  WaitForNode("friend_screen/ChatView");
  // The tags are part of the message: the bubble has to give them back as typed, as the comparison
  // below expects.
  Ben().Send(OwnId(), "Hello <b>Ana</b>");
  WaitUntil([] { return Bubbles().size() == 1; }, "Ben's line");
  TypeInto("MessageField", "Hi Ben");
  Tap("SendButton");
  WaitUntil([] { return Bubbles().size() == 2; }, "the own line");
  EXPECT_EQ(Bubbles(), (std::vector<std::string>{"Hello <b>Ana</b>", ">Hi Ben"}));
  // Nothing has taken from the inbox before, so it still begins with the signal of the player's
  // own request. The chat line follows it.
  EXPECT_EQ(Ben().TakeInbox(), (std::vector<std::string>{"\\friendrequest", "Hi Ben"}));
  RunSeconds(0.5);
  Screenshot("friends_chat");

  // The id is kept before the reset, because asking Ben() for it afterwards would connect him
  // again and he would not go offline.
  const std::string benId = Ben().Api.Id;
  ben.reset();
  WaitUntil([&] { return !Player().FindFriend(benId)->IsOnline; }, "Ben offline");
  // The two spaces in a row have to survive sending and storing, as the last check of this test
  // compares the exact text.
  TypeInto("MessageField", "See you  later");
  Tap("SendButton");
  WaitUntil([] { return Bubbles().size() == 3; }, "the line for later");
  Tap("friend_screen/Partner/CloseButton");
  WaitForBackend();
  // The chat is opened a second time, and now has to show all three lines, including the one sent
  // while Ben was away, with a time stamp among them.
  Tap("FriendCell/ChatButton");
  WaitUntil([] { return Bubbles().size() == 3; }, "the stored lines");
  EXPECT_TRUE(FindNode("friend_screen/Chat/Viewport/Content/TimeStamp"));
  RunSeconds(0.5);
  Screenshot("friends_chat_stored");
  Tap("friend_screen/Partner/CloseButton");
  WaitForBackend();

  Tap("FriendCell/ProfileButton");
  auto& profile = dynamic_cast<PlayerProfileScreen&>(WaitForScreen(ScreenNames::PlayerProfile));
  WaitUntil([&] { return profile.IsInteractable(); }, "Ben's profile");
  RunSeconds(1.5);
  Screenshot("profile_friend");
  EXPECT_TRUE(profile.IsFriend());
  EXPECT_EQ(profile.MainCharacter().CharacterId, "vekt_01");

  // Logging in with the same device name reaches Ben's account without his chat device. His stored
  // history is keyed by the other player's id, so the conversation is found under OwnId().
  ApiClient benAgain(server.Port());
  benAgain.LogIn("device-of-ben");
  const auto chats = FromJson<tarvocore::ChatHistoryMap>(benAgain.Stored("ChatHistory"));
  ASSERT_TRUE(chats.contains(OwnId()));
  const tarvocore::MessageData& last = *chats.at(OwnId()).Messages.back();
  // The line sent in his absence is the last one, with the player as its sender, and is still
  // unread.
  EXPECT_EQ(std::tie(last.Message, last.Sender, last.IsRead), std::tuple("See you  later", OwnId(), 0));
}

TEST_F(FriendsJourney, AFriendWhoTakesAnotherNameGoesByItInTheNextList) {
  OpenBensRequest();
  Tap("FriendCell/AcceptButton");
  WaitUntil([&] { return Screen().FriendCell(Ben().Api.Id) && SeesBenOnline(); }, "Ben in the list");
  EXPECT_EQ(Screen().FriendCell(Ben().Api.Id)->NameText().Text(), "Ben");
  Tap("friend_screen/Header/BackButton");
  WaitUntilClosed(ScreenNames::FriendScreen);

  Ben().Api.Call("UpdateDisplayName", Json::Object({{"DisplayName", "Benedict"}}));
  OpenFriends();
  // The screen takes taps before this wait begins, so the wait for an idle backend makes sure that
  // the name is judged after the list's answers have come.
  WaitUntil([&] { return BackendClient::Current().IsIdle(); }, "the list's answers");
  RunSeconds(0.5);
  const FriendsListCell* cell = Screen().FriendCell(Ben().Api.Id);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->NameText().Text(), "Benedict");
}

TEST_F(FriendsJourney, AReopenedListShowsTheLastMessageFromItsFirstFrame) {
  OpenChatWithBen();
  TypeInto("MessageField", "Hi Ben");
  Tap("SendButton");
  WaitUntil([] { return Bubbles().size() == 1; }, "the own line");
  Tap("friend_screen/Partner/CloseButton");
  Tap("friend_screen/Header/BackButton");
  WaitUntilClosed(ScreenNames::FriendScreen);
  WaitForBackend();

  // Every text that the row's detail shows, from the tap until the list and its answers have settled.
  Tap("FriendsTile");
  // A set keeps every different text that the polls below come across. A row that showed the rank
  // points first and the message later would leave two entries and fail, even though it ended up
  // right.
  std::set<std::string> shown;
  WaitUntil(
      [&] {
        if (const Node* detail = FindNode("FriendCell/Texts/Line/Detail"))
          shown.insert(detail->Get<Label>()->Text());
        // Asked for as a pointer, as the polling may start before the screen exists; the row's
        // detail is checked for null for the same reason.
        const FriendScreen* screen = Ui().GetScreen<FriendScreen>(ScreenNames::FriendScreen);
        return screen && screen->IsInteractable() && BackendClient::Current().IsIdle();
      },
      "the list again");
  RunSeconds(0.5);
  // Added once more after things have settled, so that the final text is in the set even if no
  // poll met the row.
  shown.insert(TextOf("FriendCell/Texts/Line/Detail"));
  EXPECT_EQ(shown, std::set<std::string>{"Hi Ben"}) << "the rank points never stand in for the message";
}

TEST_F(FriendsJourney, TheChatRisesAboveAPhonesKeyboardAndComesBackDown) {
  OpenChatWithBen();
  for (int line = 0; line < 14; ++line)
    Ben().Send(OwnId(), fmt::format("Line {} of a long chat", line));
  WaitUntil([] { return Bubbles().size() == 14; }, "Ben's lines");
  // Measured before any keyboard is in use, as the height that the bar must rise from and return
  // to.
  const Rect resting = ComposeArea();
  EXPECT_EQ(Raised().OffsetMin(), Vec2(0)) << "a desktop shows no keyboard";

  // The test keeps a share of the keyboard, so later changes to Shown and Frame take effect
  // without another call of Use.
  const auto keyboard = std::make_shared<TestKeyboard>();
  ScreenKeyboard::Use(keyboard);
  const auto height = static_cast<float>(Display::Height());
  const float covered = std::round(height * 0.4f);
  keyboard->Shown = true;
  // The frame is the part left free, with y counted from the bottom. For a height of 1000 the keys
  // cover 0 to 400, and the frame starts at 400 and is 600 high.
  keyboard->Frame = Rect{0, covered, static_cast<float>(Display::Width()), height - covered};
  // Scrolled to the oldest line first, so that the 0 expected below can only come from the chat
  // moving itself to the newest line.
  FindNode("friend_screen/Chat")->Get<ScrollView>()->SetVerticalPosition(1);
  RunFrames(2);
  Screenshot("friends_chat_keyboard");
  EXPECT_GE(ComposeArea().y, covered) << "the field to type in stays above the keys";
  EXPECT_NEAR(ComposeArea().y - resting.y, covered + FriendScreen::KEYBOARD_MARGIN_PIXELS, 0.5f)
      << "it rises by what the keys cover and the room for their suggestions";
  EXPECT_NEAR(ComposeArea().height, resting.height, 0.01f) << "the bar moves up whole";
  EXPECT_EQ(ChatPosition(), 0) << "the newest line shows";

  keyboard->Shown = false;
  FindNode("friend_screen/Chat")->Get<ScrollView>()->SetVerticalPosition(1);
  RunFrames(2);
  EXPECT_EQ(Raised().OffsetMin(), Vec2(0));
  EXPECT_NEAR(ComposeArea().y, resting.y, 0.01f);
  EXPECT_EQ(ChatPosition(), 0);

  // Once down, the chat is left alone, so that the player may scroll back.
  FindNode("friend_screen/Chat")->Get<ScrollView>()->SetVerticalPosition(1);
  RunFrames(2);
  EXPECT_EQ(ChatPosition(), 1);

  // A platform that cannot tell how much the keys cover moves nothing.
  keyboard->Shown = true;
  keyboard->Frame.reset();
  RunFrames(2);
  EXPECT_EQ(Raised().OffsetMin(), Vec2(0));
  EXPECT_NEAR(ComposeArea().y, resting.y, 0.01f);
  // Takes the test's keyboard out of use again. A failed EXPECT does not leave the test, so this
  // line is still reached after one.
  ScreenKeyboard::Use(nullptr);
}

TEST_F(FriendsJourney, OnATallerPhoneTheChatClearsKeysThatRiseFromTheBarBelowThePicture) {
  OpenChatWithBen();
  const Rect resting = ComposeArea();
  // A phone of 1080 x 2400, as wide as the picture, which keeps its shape between a bar above and one below.
  const Vec2 picture = Display::Size();
  // For a picture of 1080 x 1920 the window is 2400 high and each bar is 240. The keys then reach
  // up to 960 in the window.
  const float window = std::round(picture.x * 2400 / 1080);
  const float bar = std::floor((window - picture.y) / 2);
  Display::SetPictureArea({0, bar, picture.x, picture.y});
  const auto keyboard = std::make_shared<TestKeyboard>();
  ScreenKeyboard::Use(keyboard);
  keyboard->Shown = true;
  const float keysTop = std::round(window * 0.4f);
  keyboard->Frame = Rect{0, keysTop, picture.x, window - keysTop};
  RunFrames(2);
  Screenshot("friends_chat_keyboard_tall_phone");
  // The frame is measured in the window but the compose bar in the picture, which starts above the
  // lower bar. With keys up to 960 and a bar of 240, they cover 720 of the picture, and the chat
  // must rise by that plus the margin, not by 960.
  const float keysTopInPicture = keysTop - bar;
  EXPECT_GE(ComposeArea().y, keysTopInPicture) << "the field to type in stays above the keys";
  EXPECT_NEAR(ComposeArea().y - resting.y, keysTopInPicture + FriendScreen::KEYBOARD_MARGIN_PIXELS, 0.5f)
      << "it rises by what the keys cover of the picture and the room for their suggestions";
  ScreenKeyboard::Use(nullptr);
}

TEST_F(FriendsJourney, AChallengeGoesBothWaysAndANoEndsIt) {
  OpenBensRequest();
  Screenshot("friends_request");
  EXPECT_EQ(TextOf("FriendCell/Texts/Line/Detail"), "Friend request");
  Tap("FriendCell/AcceptButton");
  WaitUntil([&] { return Screen().FriendCell(Ben().Api.Id) && SeesBenOnline(); }, "Ben online in the list");
  RunSeconds(0.3);

  Tap("FriendCell/FightButton");
  auto& outgoing = dynamic_cast<MatchRequestScreen&>(WaitForScreen(ScreenNames::PopupMatchRequest));
  WaitUntil([&] { return outgoing.IsInteractable(); }, "the challenge");
  RunSeconds(1);
  Screenshot("challenge_outgoing");
  EXPECT_EQ(TextOf("popup_match_request/Texts/Name"), "Ben");
  // Taking the inbox also empties it, so the check at the end of this test sees only what was sent
  // after this point.
  EXPECT_EQ(Ben().TakeInbox(), (std::vector<std::string>{"\\friendrequest", "\\challenge"}));
  Ben().Send(OwnId(), "\\challenge decline");
  WaitUntilClosed(ScreenNames::PopupMatchRequest);

  Ben().Send(OwnId(), "\\challenge");
  // The first popup has closed, so the second one is looked up anew and not reached through the
  // earlier reference.
  auto& incoming = dynamic_cast<MatchRequestScreen&>(WaitForScreen(ScreenNames::PopupMatchRequest));
  WaitUntil([&] { return incoming.IsInteractable(); }, "Ben's challenge");
  EXPECT_TRUE(incoming.Parameters().IsIncoming());
  RunSeconds(0.5);
  Screenshot("challenge_incoming");
  Tap("popup_match_request/DeclineButton");
  WaitUntilClosed(ScreenNames::PopupMatchRequest);
  EXPECT_EQ(Ben().TakeInbox(), (std::vector<std::string>{"\\challenge decline"}));
}

TEST_F(FriendsJourney, AFriendCountsAsOnlineOnlyWhileTheChatCanSaySo) {
  OpenBensRequest();
  Tap("FriendCell/AcceptButton");
  WaitUntil([&] { return SeesBenOnline(); }, "Ben online");

  server.Kill();
  // Ben himself sends no word of leaving. Losing the link has to be enough for the game to stop
  // counting him as online.
  WaitUntil([&] { return !SeesBenOnline(); }, "Ben's presence forgotten with the link");
  EXPECT_TRUE(FindNode("FriendCell/Presence/Offline")) << "the cell says so too";
  server.Start();
}

TEST_F(FriendsJourney, AProfileThatCannotBeReadSaysSoAndOffersBackOrRetry) {
  BootToHome();
  server.Stop();
  Tap("StatusHud/PlayerLevelGroup");
  WaitForScreen(ScreenNames::PlayerProfile);
  // The first visit answers with the cancel button, which leads home. The second answers the same
  // message with the default button, which tries again.
  AnswerPopup(PlayerProfileScreen::LOAD_FAILED, "CancelButton");
  WaitForScreen(ScreenNames::Home);

  Tap("StatusHud/PlayerLevelGroup");
  auto& profile = dynamic_cast<PlayerProfileScreen&>(WaitForScreen(ScreenNames::PlayerProfile));
  WaitForScreen(ScreenNames::PopupGenericMessage);
  EXPECT_EQ(profile.CharactersUnlocked(), 0) << "nothing is shown until it is read";
  Screenshot("profile_failed");
  // The server comes back while the message is still open, so it is the retry that has to bring
  // the profile.
  server.Start();
  AnswerPopup(PlayerProfileScreen::LOAD_FAILED);
  WaitUntil([&] { return profile.IsInteractable() && profile.CharactersUnlocked() == 3; }, "the profile");
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::PopupGenericMessage));
  Tap("player_profile/backButton");
  WaitForScreen(ScreenNames::Home);
}

TEST_F(FriendsJourney, AProfileTakesNothingThatAnotherPlayerWroteOnTrust) {
  // Ben writes these into his own data: an arena that reads as a path and an avatar that holds
  // markup. The profile must still open and show his name and main character.
  Ben().Api.Call(
      "UpdateUserData",
      Json::Object({{"Data", Json::Object({{"SelectedArena", "../../nowhere"}, {"Avatar", "<b>x</b>"}})}}));
  BootToHome();
  // Opened directly by id, because Ben is not a friend here and has no row in the list to tap.
  Ui().ShowScreen(ScreenNames::PlayerProfile, {Ben().Api.Id});
  auto& profile = dynamic_cast<PlayerProfileScreen&>(WaitForScreen(ScreenNames::PlayerProfile));
  WaitUntil([&] { return profile.IsInteractable(); }, "Ben's profile");
  EXPECT_TRUE(profile.IsNonFriend());
  EXPECT_EQ(profile.MainCharacter().CharacterId, "vekt_01");
  EXPECT_EQ(TextOf("player_profile/Texts/Name"), "Ben");
  EXPECT_TRUE(FindNode("player_profile/Other/AddButton"));
}

}  // namespace
}  // namespace tarvo
