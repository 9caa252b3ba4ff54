/*
 * Fills one row of a player list and acts on its buttons. The row's id is set first, since the
 * profile request, the friend lookup, the chat lookup and the button handlers all go by it. Init
 * then asks for the profile, and the reply runs through OnProfile into ProcessUserData, which
 * settles the rank and starts the avatar's load. Presence, last message and unread count are
 * pushed in by the owner through their setters. The rank label is shared: it holds points or a
 * statistic, or the last chat message in their place.
 */
#include "game/social/friends/friends_list_cell.h"

#include "base/log.h"
#include "core/combat/player_loadout.h"
#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/friend_screen.h"

namespace tarvo {
namespace {

const RegisterComponent<FriendsListCell> REGISTRATION("FriendsListCell");

constexpr std::size_t LAST_MESSAGE_LENGTH = 30;
/// Fixed here, whatever the title data allows a search.
constexpr std::size_t MAX_FRIENDS_TO_ACCEPT = 20;

// An empty icon name gives null instead of a load of the bare folder path. The callers treat null
// differently: ProcessUserData hands it on to the image, while SetRankImageByID keeps the picture
// already there.
std::shared_ptr<Sprite> MiniRankSprite(const std::string& icon) {
  return icon.empty() ? nullptr : Resources::Load<Sprite>("Icons/Ranks/" + icon);
}

void ReloadFriends() {
  PlayFabUserData::instance()->UpdateFriendsList();
}

/// The first `count` characters, not bytes, of a text in UTF-8.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  // Each pass steps over one lead byte and then over its continuation bytes, those of the form
  // 10xxxxxx, so the cut never splits a character. For "né!" with a count of 2 the bytes are 6E C3
  // A9 21: the first pass leaves `end` at 1, the second at 3, and "né" comes back. A text shorter
  // than the count comes back whole.
  std::size_t end = 0;
  for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      ++end;
  }
  return text.substr(0, end);
}

}  // namespace

// The name and rank labels are required because the other methods use them unchecked. An optional
// field may be missing from a row's layout, so test it before each use.
void FriendsListCell::Describe(Fields& fields) {
  fields.Optional("AvatarImage", AvatarImage);
  fields.Required("nameText", nameText);
  fields.Optional("rankImage", rankImage);
  fields.Required("rankNumberText", rankNumberText);
  fields.Optional("chatButton", chatButton);
  fields.Optional("fightChallengeButton", fightChallengeButton);
  fields.Optional("online", online);
  fields.Optional("OnlineObj", OnlineObj);
  fields.Optional("OfflineObj", OfflineObj);
  fields.Optional("AcceptButton", AcceptButton);
  fields.Optional("RejectButton", RejectButton);
  fields.Optional("ChatBadge", ChatBadge);
  fields.Optional("UnreadChats", UnreadChats);
  fields.Optional("ProfileButton", ProfileButton);
  fields.Optional("RemoveButton", RemoveButton);
  fields.Optional("unreadFont", unreadFont);
  fields.Handler("StartChat", &FriendsListCell::StartChat);
  fields.Handler("ChallengeToFight", &FriendsListCell::ChallengeToFight);
  fields.Handler("RemoveFriend", &FriendsListCell::RemoveFriend);
  fields.Handler("AcceptFriendRequest", &FriendsListCell::AcceptFriendRequest);
  fields.Handler("RejectFriendRequest", &FriendsListCell::RejectFriendRequest);
  fields.Handler("OpenPlayerProfile", &FriendsListCell::OpenPlayerProfile);
  fields.Handler("BgButtonPressed", &FriendsListCell::BgButtonPressed);
}

// A null screen empties the handle, after which StartChat and BgButtonPressed do nothing.
void FriendsListCell::SetParentScreen(FriendScreen* screen) {
  parentScreen = screen ? Handle<FriendScreen>(*screen) : Handle<FriendScreen>();
}

// Looked up afresh on each call. The leaderboard takes the image off its odd rows, so callers must
// allow for null.
Image* FriendsListCell::Background() const {
  return GetNode().Get<Image>();
}

// The flag tells a loaded avatar from a picture the image held beforehand, which would otherwise
// pass for the player's own.
std::shared_ptr<Sprite> FriendsListCell::Avatar() const {
  return AvatarImage && hasAvatar ? AvatarImage->GetSprite() : nullptr;
}

bool FriendsListCell::IsPlayer() const {
  return playfabId == PlayFabManager::instance()->PlayFabId;
}

bool FriendsListCell::IsFriend() const {
  return PlayFabUserData::instance()->FindFriend(playfabId) != nullptr;
}

// A player who is not in the friend list, such as the sender of a request, goes by the text now in
// the name label.
std::string FriendsListCell::FriendName() const {
  const FriendData* entry = PlayFabUserData::instance()->FindFriend(playfabId);
  return entry ? entry->DisplayName : nameText->Text();
}

// The reply comes later, when the row may already have been destroyed with its list; WhileAlive
// ties the callback, which holds `this`, to the row's life.
void FriendsListCell::Init(bool isFriendCell, int statValue) {
  PlayFabManager::instance()->GetPlayerProfileData(
      playfabId, WhileAlive(this, [this, isFriendCell, statValue](const tarvocore::CloudScriptReply& reply) {
        OnProfile(reply, isFriendCell, statValue);
      }));
}

// An error or an unreadable reply ends here: the texts stay as they were and the row's button is
// not enabled.
void FriendsListCell::OnProfile(const tarvocore::CloudScriptReply& reply, bool isFriendCell, int statValue) {
  if (reply.Error) {
    Log::Error("FriendsListCell: [{}] {}", reply.Error->Error, reply.Error->Message);
    return;
  }
  const auto profile = TryFromJson<tarvocore::PlayerProfileData>(reply.FunctionResult);
  if (!profile) return;
  // Has to run before the points are read, as it sets the `currentRankId` by which they are looked
  // up.
  ProcessUserData(profile->UserData);
  if (isFriendCell) {
    rankNumberText->SetText(
        std::to_string(PlayFabUserData::GetUsersPoints(profile->PlayerStatistics, currentRankId)));
    // The points stand only for a friend without a stored chat: a last message shown before the profile
    // came stays.
    SetLastMessage();
  } else {
    nameText->SetText(profile->Username);
    rankNumberText->SetText(std::to_string(statValue));
  }
  // Comes last, so that a row is enabled once its profile is shown.
  if (auto* button = GetNode().Get<Button>()) button->SetInteractable(true);
}

void FriendsListCell::ProcessUserData(const std::map<std::string, std::string>& userData) {
  const auto& ranks = GameData::Ranks();
  // Starting from the lowest rank gives players without a stored rank a valid id too. The ladder
  // must hold at least one rank.
  currentRankId = ranks.GetByIndex(0)->Id;
  if (const auto found = userData.find(std::string(tarvocore::Constants::LOADOUT_PLAYFAB_KEY));
      found != userData.end()) {
    if (const auto loadout = ParseStored<tarvocore::PlayerLoadout>(found->second)) {
      ShowAvatar(loadout->GetMainCharacterIconString());
    }
  }
  if (const auto found = userData.find(std::string(tarvocore::CurrentRankPlayFabKey));
      found != userData.end()) {
    // An unknown rank is no rank: the row keeps the lowest.
    if (const auto* rank = ranks.GetById(found->second)) {
      currentRankId = rank->Id;
      // The picture changes just for a rank that was found; the fallback to the lowest rank leaves
      // it alone.
      if (rankImage) rankImage->SetSprite(MiniRankSprite(rank->Icon));
    }
  }
}

// The id may name a skin or a colour, so the owning character is worked out first and an unknown
// one is dropped before any load. The icon itself is loaded by the full id, which keeps the chosen
// look.
void FriendsListCell::ShowAvatar(const std::string& characterId) {
  const std::string ownerId = tarvocore::Reward::GetCharacterIdFromSkinOrColorReward(characterId);
  if (!GameData::CharacterDB().GetCharacter(ownerId)) return;
  CharacterLoader::LoadIcon(characterId, IconType::Selection, WhileAlive(this, [this](const auto& sprite) {
                              if (!sprite || !AvatarImage) return;
                              AvatarImage->SetSprite(sprite);
                              hasAvatar = true;
                            }));
}

// Besides the presence marks this moves the row: online to the top, offline to the bottom. The
// order of calls therefore shapes the list. With rows A, B, C, the calls A online, B offline, C
// online give A B C, then A C B, then C A B.
void FriendsListCell::SetOnlineStatus(bool isOnline) {
  if (fightChallengeButton) fightChallengeButton->SetInteractable(isOnline);
  if (OnlineObj) OnlineObj->SetActive(isOnline);
  if (OfflineObj) OfflineObj->SetActive(!isOnline);
  isOnline ? GetNode().SetAsFirstSibling() : GetNode().SetAsLastSibling();
}

// Leaves the row in its place and shows the mark for friends alone; anyone else's presence stays
// hidden even when `isOnline` is true.
void FriendsListCell::SetOnlineStatusLeaderboard(bool isOnline) {
  if (OnlineObj) OnlineObj->SetActive(isOnline && IsFriend());
}

void FriendsListCell::SetRankImageByID(const tarvocore::PvpRank& rank) {
  if (!rankImage) return;
  if (auto sprite = MiniRankSprite(rank.Icon)) rankImage->SetSprite(std::move(sprite));
}

void FriendsListCell::SetLastMessage() {
  if (playfabId.empty()) return;
  const auto& histories = PlayFabManager::instance()->ChatHistory;
  const auto found = histories.find(playfabId);
  // Without a stored chat the row keeps its points; an emptied one shows nothing.
  if (found == histories.end()) return;
  if (found->second.Messages.empty()) {
    rankNumberText->GetNode().SetActive(false);
    return;
  }
  // The last stored message is taken as the latest; the check for an empty list above is what
  // makes back() valid.
  const tarvocore::MessageData& last = *found->second.Messages.back();
  // Turned off before the text goes in, so that tags typed by a player appear as plain characters.
  rankNumberText->SetMarkup(false);
  rankNumberText->SetText(FirstCharacters(last.Message, LAST_MESSAGE_LENGTH));
  // Undoes the hiding done above for an emptied chat, once there is a message again.
  rankNumberText->GetNode().SetActive(true);
  // An unread line gets a white ground and, where one is set, the unread font. A read line changes
  // neither.
  if (last.IsRead == 0) {
    if (Image* background = Background()) background->SetColor({1, 1, 1, 1});
    if (unreadFont) rankNumberText->SetFont(unreadFont);
  }
}

// With a count of 0 the badge is hidden and its old number left in place, as nobody sees it.
void FriendsListCell::SetUnreadMessages(int count) {
  if (!ChatBadge) return;
  ChatBadge->SetActive(count > 0);
  if (count > 0 && UnreadChats) UnreadChats->SetText(std::to_string(count));
}

// Works one way: it turns the template's friend row into a request row, and a later call with true
// does not bring the friend's buttons back.
void FriendsListCell::SetFriendOrRequest(bool isFriend) {
  if (isFriend) return;
  if (fightChallengeButton) fightChallengeButton->GetNode().SetActive(false);
  if (chatButton) chatButton->GetNode().SetActive(false);
  if (online) online->SetActive(false);
  if (RemoveButton) RemoveButton->SetActive(false);
  if (AcceptButton) AcceptButton->SetActive(true);
  if (RejectButton) RejectButton->SetActive(true);
}

void FriendsListCell::HideFriendButtons() {
  // The two buttons are asked for their nodes, while RemoveButton is a node handle already.
  // Missing ones enter the list as null and are skipped.
  for (Node* node : {chatButton ? &chatButton->GetNode() : nullptr,
                     fightChallengeButton ? &fightChallengeButton->GetNode() : nullptr, RemoveButton.Get()}) {
    if (node) node->SetActive(false);
  }
}

void FriendsListCell::StartChat() {
  if (parentScreen) parentScreen->StartChat(FriendName(), playfabId);
}

void FriendsListCell::ChallengeToFight() {
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::RequestBattle);
  PhotonController::instance()->SendMatchRequest(playfabId, FriendName());
}

void FriendsListCell::RemoveFriend() {
  // The callback holds nothing of the row, so the list is still read again if the row has gone by
  // then. After an error the list stays as it is.
  PlayFabManager::instance()->RemoveFriend(playfabId, [](const auto& error) {
    if (!error) ReloadFriends();
  });
}

void FriendsListCell::AcceptFriendRequest() {
  const auto& friends = PlayFabUserData::instance()->FriendData;
  // With 19 friends the request goes through and makes 20; with 20 it is refused with a popup.
  // While no friend data has been loaded the limit is not applied here.
  if (friends && friends->size() >= MAX_FRIENDS_TO_ACCEPT) {
    UIManager::instance()->ShowMessagePopup(UIManager::TranslateTerm(FriendScreen::TOOMANYFRIENDSTITLE),
                                            UIManager::TranslateTerm(FriendScreen::TOOMANYFRIENDSBODY),
                                            UIManager::TranslateTerm(FriendScreen::CLOSEBUTTON));
    return;
  }
  // The id is copied into the callback because the row may be gone when the answer comes. The list
  // is read again whether or not the request was accepted.
  PlayFabManager::instance()->AcceptFriendRequest(playfabId, [id = playfabId](bool accepted, const auto&) {
    TarvoEvent::instance()->LogTagEvent(TarvoEventType::AcceptFriend);
    // The friend's game reads its list again on a request's control text, and so sees the new friend.
    if (accepted) PhotonController::instance()->RequestFriend(id);
    ReloadFriends();
  });
}

void FriendsListCell::RejectFriendRequest() {
  PlayFabManager::instance()->RejectFriendRequest(playfabId, [](const auto&...) { ReloadFriends(); });
}

void FriendsListCell::OpenPlayerProfile() {
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::GoToFriendProfile);
  UIManager::instance()->ShowScreen(ScreenNames::PlayerProfile, {playfabId});
}

void FriendsListCell::BgButtonPressed() {
  if (parentScreen) parentScreen->BgCellButtonPressed(this);
}

}  // namespace tarvo
