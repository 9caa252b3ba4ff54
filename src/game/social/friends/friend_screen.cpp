/*
 * Opens the overlay, builds a row per friend and per incoming request, keeps those rows in step
 * with the backend, and takes everything down again on closing. Init waits for title data, fills
 * two maps keyed by player id, then starts the slide-in; later changes arrive through the events
 * joined in SubscribeHandlers, which add or drop rows and reorder them. ShowScreen(false) only
 * starts the closing animation, and the screen exits when the animator reports its closed state.
 * The chat methods of the same class share the maps, the event subscriptions and
 * chatPartnerPlayfabID, which is empty while no chat is open.
 */
#include "game/social/friends/friend_screen.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/os/display.h"
#include "engine/os/screen_keyboard.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/transitions/generic_animation_callback.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/chat_bubble.h"
#include "game/social/friends/friends_list_cell.h"

namespace tarvo {
namespace {

const RegisterComponent<FriendScreen> REGISTRATION("FriendScreen");

constexpr const char* REQUESTS_CAPTION = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_REQUEST";
constexpr const char* FRIENDS_CAPTION = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_FRIENDS";
constexpr const char* TOTAL_FRIENDS = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_TOTALFRIENDS";
constexpr std::string_view CLOSED_TAG = "Off";

// Sets the parent first and the local values after it, so that the node ends at the parent's
// origin, unrotated and at scale 1, whatever the prefab or the instantiation left in its
// transform.
void PlaceUnder(Node& node, Node& parent) {
  node.SetParent(&parent, Keep::Local);
  node.SetLocalPosition({});
  node.SetLocalRotation({});
  node.SetLocalScale(Vec3(1));
}

// A list that is null counts as 0 friends, so the captions and the limit check need no test of
// their own.
int FriendCount() {
  const auto& friends = PlayFabUserData::instance()->FriendData;
  return friends ? static_cast<int>(friends->size()) : 0;
}

}  // namespace

void FriendScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("ChatScreenRoot", ChatScreenRoot);
  fields.Required("FriendScreenRoot", FriendScreenRoot);
  fields.Required("FriendCellsLayout", FriendCellsLayout);
  fields.Required("FriendPrefab", FriendPrefab);
  fields.Required("TextSeparator", TextSeparator);
  fields.Required("MaxFriends", MaxFriends);
  fields.Required("HeaderText", HeaderText);
  fields.Required("ChatPartnerName", ChatPartnerName);
  fields.Required("FriendDisplay", FriendDisplay);
  fields.Required("OnlineSprite", OnlineSprite);
  fields.Required("OfflineSprite", OfflineSprite);
  fields.Required("MessageText", MessageText);
  fields.Required("MessageSendButton", MessageSendButton);
  fields.Required("MessageNotificationIcon", MessageNotificationIcon);
  fields.Required("UnreadMessages", UnreadMessages);
  fields.Required("ChatOnlineStatus", ChatOnlineStatus);
  fields.Required("FriendParent", FriendParent);
  fields.Required("MainAnimator", MainAnimator);
  fields.Required("MainAnimatorCallbackHandler", MainAnimatorCallbackHandler);
  // Both alphas have defaults in the class, 0.9 and 0.6, so a layout may leave them out.
  fields.Optional("AlphaA", AlphaA);
  fields.Optional("AlphaB", AlphaB);
  fields.Required("ChatContent", ChatContent);
  fields.Required("ChatScrollRect", ChatScrollRect);
  fields.Required("LeftBubble", LeftBubble);
  fields.Required("RightBubble", RightBubble);
  fields.Required("SearchField", SearchField);
  fields.Required("TimeStamp", TimeStamp);
  fields.Required("BackButton", BackButton);
  fields.Required("NoFriends", NoFriends);
  fields.Required("NoChatHistory", NoChatHistory);
  fields.Required("NoChatText", NoChatText);
  fields.Required("KeyboardAdjuster", KeyboardAdjuster);
  fields.Handler("ShowScreen", &FriendScreen::ShowScreen);
  fields.Handler("StopChat", &FriendScreen::StopChat);
  fields.Handler("SendChatMessage", &FriendScreen::SendChatMessage);
  fields.Handler("OnMessageSubmit", &FriendScreen::OnMessageSubmit);
  fields.Handler("SearchForFriend", &FriendScreen::SearchForFriend);
}

Routine FriendScreen::Init(ScreenOptions) {
  co_await Until([] { return PlayFabManager::instance()->IsTitleDataLoaded(); });
  NoFriends->SetActive(false);
  // Rows, captions and the hidden cell of an earlier opening are all children of this node. The
  // three handles below are emptied along with it, because ShowCaption and CreateHiddenCell make a
  // new object only when their handle is empty.
  FriendParent->DestroyChildren();
  RequestText = {};
  FriendText = {};
  AddFriendPrefab = {};
  // Subscribed before the refresh is asked for, so that a change it brings reaches FriendsChanged.
  SubscribeHandlers();
  const auto player = PlayFabUserData::instance();
  player->UpdateFriendsList();
  // Friends come before requests: adding a request reorders the list, and the captions appear only
  // when both maps have rows.
  BuildFriendCells();
  BuildRequestCells();
  UpdateEmptyNotice();
  UpdateFriendCount();
  FriendDisplay->SetText(std::to_string(PhotonController::GetCurrentOnlineUsers()));
  GetUnreadMessageCount();
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::GoToFriends);
  // The slide-in starts one frame after the rows are made, not in the frame that instantiates
  // them.
  co_await NextFrame();
  ShowScreen(true);
}

void FriendScreen::OnEnable() {
  TarvoScreen::OnEnable();
  MainAnimatorCallbackHandler->onStateEnter.Subscribe(this, &FriendScreen::OnMainAnimatorStateEnter);
}

// The handler may already be gone when the screen is torn down, hence the test. This subscription
// follows enabling and disabling, while the data events have their own flag in SubscribeHandlers.
void FriendScreen::OnDisable() {
  if (MainAnimatorCallbackHandler) MainAnimatorCallbackHandler->onStateEnter.Unsubscribe(this);
  TarvoScreen::OnDisable();
}

void FriendScreen::Unload() {
  ClearFriendLists();
  TarvoScreen::Unload();
}

// Fills the placeholders of a translated term when this screen is passed to TranslateTerm. The
// date parts have a value only while AddDateStamp has set stampDate; otherwise, and for an unknown
// name, the result is an empty string. The month is itself a term: a Month of 3 is looked up as
// IDS_TARVO_D01_GENERIC_MONTH_3.
std::optional<std::string> FriendScreen::GetParameterValue(const std::string& Param) {
  if (Param == "USERNAME") return ChatPartnerName->Text();
  if (stampDate && (Param == "DAY" || Param == "MONTH" || Param == "YEAR")) {
    const DateTime::Parts parts = stampDate->ToParts();
    if (Param == "DAY") return std::to_string(parts.Day);
    if (Param == "YEAR") return std::to_string(parts.Year);
    return UIManager::TranslateTerm(fmt::format("IDS_TARVO_D01_GENERIC_MONTH_{}", parts.Month));
  }
  return std::string();
}

void FriendScreen::OnUpdate() {
  const ScreenKeyboard& keyboard = ScreenKeyboard::Current();
  if (keyboard.IsVisible()) {
    // Only the lower offset moves; the upper one is read back and kept, so the area shrinks from
    // below instead of sliding up.
    KeyboardAdjuster->SetOffsets({0, KeyboardHeight(keyboard)}, KeyboardAdjuster->OffsetMax());
    resetKeyboardAdjuster = true;
    ChatScrollRect->SetVerticalPosition(0);
  } else if (std::exchange(resetKeyboardAdjuster, false)) {
    KeyboardAdjuster->SetOffsets({0, 0}, KeyboardAdjuster->OffsetMax());
    ChatScrollRect->SetVerticalPosition(0);
  }
}

// Measures in pixels and divides by the canvas scale at the end. With the frame's y at 900, a
// picture starting at y 100 and a scale of 2, the reach is 900 + 200 - 100 = 1000 pixels, or 500
// canvas units. The clamp gives 0 when keys and margin stay within the bar below the picture, and
// never more than the picture's height.
float FriendScreen::KeyboardHeight(const ScreenKeyboard& keyboard) {
  const std::optional<Rect> frame = keyboard.VisibleFrame();
  const Canvas* canvas = ScreenCanvas();
  if (!frame || !canvas) return 0;
  // The frame is the window's: below a picture of another shape lies a bar, which the keys cover first.
  const Rect picture = Display::PictureArea();
  const float reach = frame->y + KEYBOARD_MARGIN_PIXELS - picture.y;
  return std::clamp(reach, 0.0f, picture.height) / canvas->ScaleFactor();
}

// isClosing is set before the animator is told, since OnMainAnimatorStateEnter acts on the closed
// state only while it is true. Showing the screen again during the slide-out clears it and so
// calls off the exit.
void FriendScreen::ShowScreen(bool show) {
  isClosing = !show;
  MainAnimator->SetBool("Show", show);
}

void FriendScreen::SubscribeHandlers() {
  // The flag makes repeated calls harmless: a second Init without a close between would otherwise
  // subscribe each handler again. UnsubscribeHandlers must name the same five events.
  if (std::exchange(handlersSubscribed, true)) return;
  const auto chat = PhotonController::instance();
  chat->OnPrivateMessageReceived.Subscribe(this, &FriendScreen::ReceivedPrivateMessage);
  chat->onOnlineStatusChanged.Subscribe(this, &FriendScreen::HandleOnlineStatusChanged);
  PlayFabManager::instance()->onChatHistoryReceived.Subscribe(this, &FriendScreen::UpdateChatHistory);
  const auto player = PlayFabUserData::instance();
  player->onFriendsChanged.Subscribe(this, &FriendScreen::FriendsChanged);
  player->onFriendRequestsChanged.Subscribe(this, &FriendScreen::FriendRequestsChanged);
}

void FriendScreen::UnsubscribeHandlers() {
  if (!std::exchange(handlersSubscribed, false)) return;
  const auto chat = PhotonController::instance();
  chat->OnPrivateMessageReceived.Unsubscribe(this);
  chat->onOnlineStatusChanged.Unsubscribe(this);
  PlayFabManager::instance()->onChatHistoryReceived.Unsubscribe(this);
  const auto player = PlayFabUserData::instance();
  player->onFriendsChanged.Unsubscribe(this);
  player->onFriendRequestsChanged.Unsubscribe(this);
}

FriendsListCell& FriendScreen::MakeCell() {
  FriendsListCell& cell = Instantiate(FriendPrefab, FriendParent);
  cell.SetParentScreen(this);
  PlaceUnder(cell.GetNode(), *FriendParent);
  return cell;
}

void FriendScreen::BuildFriendCells() {
  // Clearing drops the handles only, not the nodes; Init has already destroyed the children of
  // FriendParent.
  FriendCells.clear();
  const auto& friends = PlayFabUserData::instance()->FriendData;
  if (!friends) {
    Log::Info("Null Friend ");
    return;
  }
  for (const auto& [id, entry] : *friends)
    AddFriendCell(id);
  CreateHiddenCell();
  // A second pass, once all rows exist, sets presence and unread counts. The contains test guards
  // the at() below it.
  for (const auto& [id, cell] : FriendCells) {
    if (!cell || !friends->contains(id)) continue;
    cell->SetOnlineStatus(friends->at(id).IsOnline);
    CountAndSendUnreadMessages(id, *cell);
  }
}

void FriendScreen::AddFriendCell(const std::string& playfabId) {
  // A known id is skipped, so FriendsChanged can pass the whole list and get rows just for the new
  // friends.
  if (FriendCells.contains(playfabId)) return;
  FriendsListCell& cell = MakeCell();
  cell.SetPlayFabId(playfabId);
  cell.Init(true, 0);
  FriendCells[playfabId] = cell;
  if (const FriendData* entry = PlayFabUserData::instance()->FindFriend(playfabId)) {
    cell.NameText().SetText(entry->DisplayName);
    cell.SetOnlineStatus(entry->IsOnline);
  }
  cell.SetLastMessage();
}

// Makes one inactive cell per opening. It is kept out of FriendCells, so neither FriendsChanged
// nor ClearFriendLists touches it; the next Init destroys it with the other children.
void FriendScreen::CreateHiddenCell() {
  if (AddFriendPrefab) return;
  FriendsListCell& cell = MakeCell();
  cell.HideFriendButtons();
  cell.GetNode().SetActive(false);
  AddFriendPrefab = cell;
}

void FriendScreen::BuildRequestCells() {
  FriendsRequestButtons.clear();
  for (const tarvocore::FriendRequest& request : PlayFabUserData::instance()->FriendRequests)
    AddRequestCell(request);
  ReorderCells();
}

void FriendScreen::AddRequestCell(const tarvocore::FriendRequest& request) {
  if (FriendsRequestButtons.contains(request.PlayFabId)) return;
  FriendsListCell& cell = MakeCell();
  cell.SetFriendOrRequest(false);
  cell.SetPlayFabId(request.PlayFabId);
  cell.NameText().SetText(request.Username);
  // Under the name, say what the row is: its buttons alone do not tell a request from a friend.
  cell.RankNumberText().SetText(UIManager::TranslateTerm(FRIENDREQUESTTITLE));
  FriendsRequestButtons[request.PlayFabId] = cell;
  // Callers that add several requests reorder once more at the end, which also covers the case of
  // no new row.
  ReorderCells();
}

// Adds missing rows, refreshes names, then removes the rows of players no longer listed. A null
// list removes every row.
void FriendScreen::FriendsChanged() {
  const auto& friends = PlayFabUserData::instance()->FriendData;
  if (friends) {
    for (const auto& [id, entry] : *friends)
      AddFriendCell(id);
    ShowFriendsNames();
  }
  // The predicate also destroys the node, since erasing the map entry alone would leave the row on
  // screen. Entries whose cell no longer exists are dropped too.
  std::erase_if(FriendCells, [&](const auto& entry) {
    const bool gone = !friends || !friends->contains(entry.first);
    if (gone && entry.second) entry.second->GetNode().Destroy();
    return gone || !entry.second;
  });
  UpdateEmptyNotice();
  UpdateFriendCount();
  ReorderCells();
}

void FriendScreen::ShowFriendsNames() {
  // The list was built from what was read before it opened, when a friend may still have had another name.
  for (const auto& [id, cell] : FriendCells) {
    const FriendData* entry = PlayFabUserData::instance()->FindFriend(id);
    if (!cell || !entry) continue;
    cell->NameText().SetText(entry->DisplayName);
    // The chat header keeps a copy of the name, so the open chat's partner needs the update as
    // well as the row.
    if (id == chatPartnerPlayfabID) ChatPartnerName->SetText(entry->DisplayName);
  }
}

void FriendScreen::FriendRequestsChanged() {
  const auto& requests = PlayFabUserData::instance()->FriendRequests;
  for (const tarvocore::FriendRequest& request : requests)
    AddRequestCell(request);
  std::erase_if(FriendsRequestButtons, [&](const auto& entry) {
    const bool gone = !PlayFabUserData::SpecifiedFriendRequestListContainsUser(requests, entry.first);
    if (gone && entry.second) entry.second->GetNode().Destroy();
    return gone || !entry.second;
  });
  UpdateEmptyNotice();
  ReorderCells();
}

void FriendScreen::UpdateEmptyNotice() {
  // Either a friend or a pending request is enough to hide the notice.
  NoFriends->SetActive(PlayFabUserData::instance()->FriendRequests.empty() && FriendCount() == 0);
}

void FriendScreen::UpdateFriendCount() {
  // With 3 friends and a limit of 50, the translated caption is followed by [3 / 50].
  MaxFriends->SetText(fmt::format("{} [{} / {}]", UIManager::TranslateTerm(TOTAL_FRIENDS), FriendCount(),
                                  GameData::Gameplay().MaxNumFriends));
}

// Makes the caption on first use and returns the handle to be stored by the caller, so later calls
// reuse the label. It also moves the label to the top, so it must run after the rows that belong
// under it have been moved there.
Handle<Label> FriendScreen::ShowCaption(Handle<Label> caption, const char* term) {
  if (!caption) {
    Label& made = Instantiate(TextSeparator, FriendParent);
    PlaceUnder(made.GetNode(), *FriendParent);
    made.SetTerm(term);
    caption = made;
  }
  caption->GetNode().SetActive(true);
  caption->GetNode().SetAsFirstSibling();
  return caption;
}

// Builds the order from the bottom up, as each SetAsFirstSibling puts its node above all earlier
// ones: requests, their caption, friends, their caption. The list therefore reads friends first,
// and within a group the map's order is reversed: ids A and B show B above A. With only one group
// present the rows stay where they are and the captions are hidden.
void FriendScreen::ReorderCells() {
  if (!FriendsRequestButtons.empty() && !FriendCells.empty()) {
    for (const auto& [id, cell] : FriendsRequestButtons) {
      if (cell) cell->GetNode().SetAsFirstSibling();
    }
    RequestText = ShowCaption(RequestText, REQUESTS_CAPTION);
    for (const auto& [id, cell] : FriendCells) {
      if (cell) cell->GetNode().SetAsFirstSibling();
    }
    FriendText = ShowCaption(FriendText, FRIENDS_CAPTION);
  } else if (RequestText && FriendText) {
    RequestText->GetNode().SetActive(false);
    FriendText->GetNode().SetActive(false);
  }
  // Shades alternate by position among all children, captions included. With the friends caption
  // at position 0, the first friend is at 1 and takes AlphaB, the next at 2 takes AlphaA.
  int count = 0;
  for (Node* child : FriendParent->Children()) {
    if (auto* cell = child->Get<FriendsListCell>()) SetAlpha(cell, count % 2 == 0);
    ++count;
  }
}

void FriendScreen::SetAlpha(FriendsListCell* cell, bool useAlphaA) {
  if (!cell) return;
  // White leaves the background's own colours alone, so only the opacity differs between rows.
  if (Image* background = cell->Background()) background->SetColor({1, 1, 1, useAlphaA ? AlphaA : AlphaB});
}

void FriendScreen::BgCellButtonPressed(FriendsListCell* cell) {
  if (!amInFriendTab && cell) StartChat(cell->NameText().Text(), cell->PlayFabId());
}

FriendsListCell* FriendScreen::FriendCell(const std::string& playfabID) const {
  const auto found = FriendCells.find(playfabID);
  return found == FriendCells.end() ? nullptr : found->second.Get();
}

// Presence can show in two places, the open chat and the row, and each is updated only if it
// concerns this player.
void FriendScreen::HandleOnlineStatusChanged(const std::string& userKey, bool isOnline) {
  if (userKey == chatPartnerPlayfabID) ShowPartnerPresence(isOnline);
  if (FriendsListCell* cell = FriendCell(userKey)) cell->SetOnlineStatus(isOnline);
  ReorderCells();
  FriendDisplay->SetText(std::to_string(PhotonController::GetCurrentOnlineUsers()));
}

void FriendScreen::ShowPartnerPresence(bool isOnline) {
  ChatOnlineStatus->SetSprite(isOnline ? OnlineSprite : OfflineSprite);
}

void FriendScreen::SearchForFriend() {
  const int limit = GameData::Gameplay().MaxNumFriends;
  // At the limit no request is sent: with a limit of 50, the 50th friend already brings up the
  // popup.
  if (FriendCount() >= limit) {
    UIManager::instance()->ShowMessagePopup(UIManager::TranslateTerm(TOOMANYFRIENDSTITLE),
                                            UIManager::TranslateTerm(TOOMANYFRIENDSBODY),
                                            UIManager::TranslateTerm(CLOSEBUTTON));
    return;
  }
  PlayFabManager::instance()->FindFriendByUsername(
      SearchField->Text(), WhileAlive(this, [this](const OptionalError& error) {
        // A refused name stays, so that the player can correct it.
        if (!error) {
          SearchField->SetText("");
          TarvoEvent::instance()->LogTagEvent(TarvoEventType::RequestFriend);
        }
        UIManager::instance()->ShowMessagePopup(
            UIManager::TranslateTerm(FRIENDREQUESTTITLE),
            error ? RefusalText(*error) : UIManager::TranslateTerm(FRIENDREQUESTSENT),
            UIManager::TranslateTerm(CLOSEBUTTON));
      }));
}

// Picks the text in order: a translated line for an unknown name, then the server's own message,
// then the try-later line. ServiceUnavailable gets the last even when it carries a message, and so
// does any other error whose message is empty.
std::string FriendScreen::RefusalText(const tarvocore::BackendError& error) {
  using tarvocore::BackendErrorCode;
  if (error.Code == BackendErrorCode::AccountNotFound) return UIManager::TranslateTerm(FRIENDREQUESTFAIL);
  // The server says why it refused in its own words; without an answer there is nothing to say but later.
  if (error.Code != BackendErrorCode::ServiceUnavailable && !error.Message.empty()) return error.Message;
  return UIManager::TranslateTerm(TRY_LATER);
}

void FriendScreen::OnMainAnimatorStateEnter(int /*shortNameHash*/, int tagHash) {
  // Tags arrive as hashes, so the name is hashed for the comparison. Entering the closed state
  // while the screen is not closing must not exit it.
  if (tagHash != NameHash(CLOSED_TAG) || !isClosing) return;
  // Puts the list back in place of a chat that was open at closing, and scrolls it to the top, so
  // that the next opening starts from the list.
  FriendScreenRoot->SetActive(true);
  FriendCellsLayout->SetAnchoredPosition({FriendCellsLayout->AnchoredPosition().x, 0});
  if (Node* parent = FriendCellsLayout->GetNode().Parent()) parent->SetActive(true);
  ClearFriendLists();
  Exit();
  isClosing = false;
}

// Runs on closing and again from Unload, when some of the nodes may be gone, hence the test of
// each handle. A second run finds empty maps and a cleared subscription flag, and does nothing
// more to them.
void FriendScreen::ClearFriendLists() {
  if (SearchField) SearchField->SetText("");
  if (ChatScreenRoot) ChatScreenRoot->SetActive(false);
  if (HeaderText) HeaderText->SetTerm(FRIENDS_CAPTION);
  for (auto* cells : {&FriendsRequestButtons, &FriendCells}) {
    for (const auto& [id, cell] : *cells) {
      if (cell) cell->GetNode().Destroy();
    }
    cells->clear();
  }
  if (ChatContent) ChatContent->DestroyChildren();
  chatPartnerPlayfabID.clear();
  UnsubscribeHandlers();
}

}  // namespace tarvo
