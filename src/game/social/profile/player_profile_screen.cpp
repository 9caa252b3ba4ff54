/*
 * Shows a player's profile, the user's own or another's, with the friend actions that fit. Init
 * settles whose profile it is and how the two players stand to each other, sets the buttons from
 * that and runs LoadProfile. The reply is first sorted into plain fields and then drawn by
 * ShowLoadout, ShowRanks and ShowTexts; if it fails, OnStart offers to read it again. profileType
 * and requestType decide which buttons are seen, so each friend action updates them once the
 * backend agrees and then refreshes the panel. BeginRequest and EndRequest bracket these actions
 * so that one runs at a time.
 */
#include "game/social/profile/player_profile_screen.h"

#include <fmt/core.h>

#include "base/log.h"
#include "core/combat/player_loadout.h"
#include "core/data/constants.h"
#include "core/progression/backend_error.h"
#include "core/progression/backend_keys.h"
#include "core/progression/player_character.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/leaderboards/social_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PlayerProfileScreen> REGISTRATION("PlayerProfileScreen");

constexpr const char* BACK_TERM = "IDS_TARVO_D01_UI_FRIEND_PROFILE_BTN_BACK";
constexpr const char* WINS_TERM = "IDS_TARVO_D01_UI_FRIEND_PROFILE_PLAYERSTATS_WINS";
constexpr const char* UNLOCKED_TERM = "IDS_TARVO_D01_UI_FRIEND_PROFILE_PLAYERSTATS_UNLOCKED_CHARS";
constexpr const char* MAXED_TERM = "IDS_TARVO_D01_UI_FRIEND_PROFILE_PLAYERSTATS_MAXED_CHARS";
constexpr std::string_view HIGHEST_POINTS = "highest_points";
constexpr std::string_view WINS = "wins";

const std::string& OwnId() {
  return PlayFabManager::instance()->PlayFabId;
}

std::shared_ptr<Sprite> RankSprite(const tarvocore::PvpRank& rank) {
  // A rank without an icon gives no sprite, which spares a lookup of the bare folder path.
  return rank.Icon.empty() ? nullptr : Resources::Load<Sprite>("Icons/Ranks/" + rank.Icon);
}

/// Another player's choice of character, or nothing when the game knows no such character.
std::string KnownCharacter(const std::string& id) {
  return GameData::CharacterDB().GetCharacter(id) ? id : std::string();
}

std::string HexOf(Color color) {
  const auto channel = [](float value) {
    // Clamping keeps each channel to two hex digits: 1.2 becomes 255 and prints as FF, where an
    // unclamped 306 would print as 132. Rounding takes 0.5 to 128, or 80.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
  };
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b),
                     channel(color.a));
}

}  // namespace

void PlayerProfileScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("loadoutWidgetPrefab", loadoutWidgetPrefab);
  fields.Required("playerNameText", playerNameText);
  fields.Required("rankedWinsText", rankedWinsText);
  fields.Required("charactersUnlockedText", charactersUnlockedText);
  fields.Required("maxLevelCharactersText", maxLevelCharactersText);
  fields.Required("currentPointsText", currentPointsText);
  fields.Required("currentRankingText", currentRankingText);
  fields.Required("highestPointsText", highestPointsText);
  fields.Required("highestRankingText", highestRankingText);
  fields.Optional("statValueColor", statValueColor);
  fields.Required("avatarImage", avatarImage);
  fields.Required("onlineIndicator", onlineIndicator);
  fields.Required("currentRankImage", currentRankImage);
  fields.Required("highestRankImage", highestRankImage);
  fields.Required("onlineSprite", onlineSprite);
  fields.Required("offlineSprite", offlineSprite);
  fields.Required("addFriendButton", addFriendButton);
  fields.Required("cancelFriendRequestButton", cancelFriendRequestButton);
  fields.Required("acceptFriendRequestButton", acceptFriendRequestButton);
  fields.Required("rejectFriendRequestButton", rejectFriendRequestButton);
  fields.Required("challengeButton", challengeButton);
  fields.Required("unfriendButton", unfriendButton);
  fields.Required("otherPlayerButtonPanel", otherPlayerButtonPanel);
  fields.Required("selfButtonPanel", selfButtonPanel);
  fields.Optional("processingRequestButtonGroup", processingRequestButtonGroup);
  fields.Handler("Exposed_RequestFriend", &PlayerProfileScreen::Exposed_RequestFriend);
  fields.Handler("Exposed_AcceptFriendRequest", &PlayerProfileScreen::Exposed_AcceptFriendRequest);
  fields.Handler("Exposed_RejectFriendRequest", &PlayerProfileScreen::Exposed_RejectFriendRequest);
  fields.Handler("Exposed_CancelFriendRequest", &PlayerProfileScreen::Exposed_CancelFriendRequest);
  fields.Handler("Exposed_ChallengeFriend", &PlayerProfileScreen::Exposed_ChallengeFriend);
  fields.Handler("Exposed_RemoveFriend", &PlayerProfileScreen::Exposed_RemoveFriend);
  fields.Handler("Exposed_ShowLeaderboardUI", &PlayerProfileScreen::Exposed_ShowLeaderboardUI);
}

Routine PlayerProfileScreen::Init(ScreenOptions options) {
  // Init may run again on the same instance, and the handler must not be subscribed twice.
  PhotonController::instance()->onOnlineStatusChanged.Unsubscribe(this);
  PhotonController::instance()->onOnlineStatusChanged.Subscribe(
      this, &PlayerProfileScreen::HandleOnlineStatusChanged);
  // This clears playfabId, so it comes before the new id is set. It also puts profileType back to
  // self, which stands unless another player is found below.
  ResetShownData();
  const auto player = PlayFabUserData::instance();
  const std::string* shown = options.Count() > 0 ? options.Find<std::string>(0) : nullptr;
  // Opened without an id, the screen shows the user's own profile.
  playfabId = shown ? *shown : OwnId();
  if (shown) {
    // The relation is read from these lists, so they are refreshed before it is decided.
    co_await ReloadFriendLists();
    // The user's own id may also be passed explicitly, and the profile type then stays self.
    if (playfabId != OwnId()) {
      const bool isFriend = player->Friends && player->Friends->contains(playfabId);
      profileType = isFriend ? PlayerProfileTypes::friend_ : PlayerProfileTypes::nonfriend;
    }
  }
  otherPlayerButtonPanel->SetActive(!IsSelf());
  selfButtonPanel->SetActive(IsSelf());

  bool isOnline = false;
  if (IsNonFriend()) {
    // A request from the other player is looked for first, so if there is one each way the buttons
    // to accept and reject are shown.
    requestType = player->FriendRequestsContainsUser(playfabId)           ? FriendRequestTypes::Incoming
                  : player->OutgoingFriendRequestsContainsUser(playfabId) ? FriendRequestTypes::Outgoing
                                                                          : FriendRequestTypes::NotRequested;
  } else if (IsFriend()) {
    const FriendData* entry = player->FindFriend(playfabId);
    // A friend who is not found in the list counts as offline.
    isOnline = entry && entry->IsOnline;
  } else {
    // For the user's own profile the state of the chat connection stands for being online.
    isOnline = PhotonController::instance()->ConnectionStatus() == PhotonConnectionStatus::Connected;
  }
  // Needs both profileType and requestType, so it waits until the relation is settled.
  UpdateButtonPanel();
  SetOnlineStatus(isOnline);
  TarvoEvent::instance()->LogPlayerProfileScreen(playfabId == OwnId(), !IsNonFriend());

  co_await LoadProfile();
}

void PlayerProfileScreen::OnStart() {
  TarvoScreen::OnStart();
  // Init has already waited for the first answer, so the flag is final by now.
  if (!profileLoaded) StartRoutine(OfferReload());
}

Routine PlayerProfileScreen::LoadProfile() {
  // Both flags are cleared on each run, because OfferReload calls this again after a failure.
  profileAnswered = false;
  profileLoaded = false;
  PlayFabManager::instance()->GetPlayerProfileData(playfabId, WhileAlive(this, [this](const auto& reply) {
                                                     // The result is stored before the answer is marked
                                                     // as arrived, since the wait below ends on that mark
                                                     // and the code after it reads the result.
                                                     profileLoaded = OnProfile(reply);
                                                     profileAnswered = true;
                                                   }));
  co_await Until([this] { return profileAnswered; });

  // The figures stand before the screen's own backdrop, as on the other menus.
  const std::string arena = PlayFabManager::instance()->IsArenaValid(selectedArena)
                                ? selectedArena
                                : PlayFabUserData::instance()->SelectedArena();
  // The arena is loaded even when the profile could not be read. If the profile names no valid
  // arena, the user's own choice takes its place.
  co_await SceneLoader::instance()->TryLoadArena(arena, /*asMenu=*/true, /*active=*/false);
  // Without the profile the screen shows none of it, and offers to read it again once it is up.
  if (!profileLoaded) co_return;
  // Drawing starts only here, when all the fields have been filled from the reply.
  ShowLoadout();
  ShowRanks();
  ShowTexts();

  bool portraitAnswered = false;
  // Without a main character no portrait is asked for, and waiting for one would never end.
  if (mainChar.CharacterId.empty()) co_return;
  CharacterLoader::LoadPortraitOfLook(
      mainChar.CharacterId, mainChar.SkinId, mainChar.ColorIndex, IconType::PlayerProfilePortrait,
      WhileAlive(this, [this, &portraitAnswered](const std::shared_ptr<Sprite>& sprite) {
        // If no sprite comes, the picture stays as it was, but the wait still has to end.
        if (sprite) avatarImage->SetSprite(sprite);
        portraitAnswered = true;
      }));
  // The callback writes to a local of this routine by reference, so the routine must not finish
  // before the answer has come.
  co_await Until([&portraitAnswered] { return portraitAnswered; });
}

Routine PlayerProfileScreen::OfferReload() {
  // Filled in when the player accepts, which is how the code after the popup tells a retry from a
  // way out.
  const Answer<> reload;
  const PopupRequest question = {.Message = LOAD_FAILED,
                                 .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_RETRY", reload},
                                 .Cancel = ButtonAction{BACK_TERM, WhileAlive(this, [this] { Exit(); })}};
  co_await UIManager::RunGenericPopup(question);
  // The other button has already asked the screen to exit, so nothing is left to do.
  if (!reload.HasArrived()) co_return;
  // The screen is up during a reload, and its buttons must not act on a profile that is still
  // being read.
  SetInteractable(false);
  co_await LoadProfile();
  SetInteractable(true);
  // A further failure asks again in a new routine, so the player can retry as often as needed.
  if (!profileLoaded) StartRoutine(OfferReload());
}

void PlayerProfileScreen::ResetShownData() {
  playfabId.clear();
  username.clear();
  currentRankId.clear();
  highestRankId.clear();
  currentRank = nullptr;
  highestRank = nullptr;
  // CountCharacters adds to charactersAtMaxLevel without clearing it, so its count relies on this
  // zero.
  wins = charactersUnlocked = charactersAtMaxLevel = currentRankPoints = highestRankPoints = 0;
  mainChar.Clear();
  support1Char.Clear();
  support2Char.Clear();
  selectedArena.clear();
  profileType = PlayerProfileTypes::self;
}

Routine PlayerProfileScreen::ReloadFriendLists() {
  // Both reads end, and raise or answer, also when they fail.
  bool requestsRead = false;
  bool friendsRead = false;
  const auto player = PlayFabUserData::instance();
  // Subscribed before the update is asked for, so that an answer that comes at once is not missed.
  const auto requests =
      player->onFriendRequestsChanged.Subscribe(this, [&requestsRead] { requestsRead = true; });
  player->UpdateFriendRequests();
  player->UpdateFriends(WhileAlive(this, [&friendsRead](const OptionalError&) { friendsRead = true; }));
  co_await Until([&] { return requestsRead && friendsRead; });
  // The handler refers to a local, so it has to go before this routine ends. Passing the returned
  // value removes this one subscription.
  player->onFriendRequestsChanged.Unsubscribe(requests);
}

bool PlayerProfileScreen::OnProfile(const tarvocore::CloudScriptReply& reply) {
  if (reply.Error) {
    Log::Warning("PlayerProfileScreen: [{}] {}", reply.Error->Error, reply.Error->Message);
    // On a failure no field has been touched yet, so a later retry starts from the values that
    // ResetShownData left.
    return false;
  }
  const auto profile = TryFromJson<tarvocore::PlayerProfileData>(reply.FunctionResult);
  if (!profile) return false;
  // This must come first, because the points below are looked up by the currentRankId that it
  // sets.
  ProcessUserData(profile->UserData);
  // Without a stored rank the statistics are skipped: wins and points stay at 0 beside the lowest
  // rank.
  if (profile->UserData.contains(tarvocore::CurrentRankPlayFabKey)) {
    ProcessStatistics(profile->PlayerStatistics);
    currentRankPoints = PlayFabUserData::GetUsersPoints(profile->PlayerStatistics, currentRankId);
  }
  // A player without a name is shown by id, so the heading is not left blank.
  username = profile->Username.empty() ? playfabId : profile->Username;
  return true;
}

void PlayerProfileScreen::ProcessUserData(const std::map<std::string, std::string>& userData) {
  // Keys that are not listed here are passed over.
  for (const auto& [key, value] : userData) {
    if (key == tarvocore::Constants::LOADOUT_PLAYFAB_KEY) {
      ReadLoadout(value);
    } else if (key == tarvocore::CurrentRankPlayFabKey) {
      // An id that the ladder does not know is treated as if none were stored.
      currentRankId = GameData::Ranks().GetById(value) ? value : "";
    } else if (key == tarvocore::HighestRankPlayFabKey) {
      highestRankId = GameData::Ranks().GetById(value) ? value : "";
    } else if (key == tarvocore::Constants::USER_CHARACTERS_PLAYFAB_KEY) {
      CountCharacters(value);
    } else if (key == tarvocore::Constants::SELECTED_ARENA_PLAYFAB_KEY) {
      selectedArena = value;
    }
  }
  // The current rank falls back to the bottom of the ladder. The highest one may stay empty, and
  // ShowRanks then works it out from the points.
  if (currentRankId.empty()) currentRankId = GameData::Ranks().GetByIndex(0)->Id;
}

void PlayerProfileScreen::ReadLoadout(const std::string& text) {
  const auto loadout = ParseStored<tarvocore::PlayerLoadout>(text);
  // A loadout that cannot be read leaves the three characters cleared, and the slots are then
  // shown empty.
  if (!loadout) return;
  const std::string main = KnownCharacter(loadout->MainCharacterID);
  // The skin goes with the character: when the id is unknown both are left empty.
  mainChar = {main, main.empty() ? "" : loadout->MainCharacterSkinID, loadout->MainCharacterColorIndex};
  CharacterData* supports[] = {&support1Char, &support2Char};
  for (int slot = 0; slot < 2; ++slot) {
    supports[slot]->Clear();
    // A loadout may name fewer than two supports. With a single id, slot 1 is cleared and passed
    // over.
    if (slot >= std::ssize(loadout->SupportCharacterIDs)) continue;
    supports[slot]->CharacterId = KnownCharacter(loadout->SupportCharacterIDs[slot]);
    // Skin and colour are read only for a known character, and ShowLoadout goes by the empty id.
    if (supports[slot]->CharacterId.empty()) continue;
    supports[slot]->SkinId = loadout->GetSupportSkinID(slot);
    supports[slot]->ColorIndex = loadout->GetSupportColorIndex(slot);
  }
}

void PlayerProfileScreen::CountCharacters(const std::string& text) {
  charactersUnlocked = 0;
  const auto owned = ParseStored<tarvocore::CharacterMap>(text);
  if (!owned) return;
  for (const auto& [key, character] : *owned) {
    const auto* entry = GameData::CharacterDB().GetCharacter(character.CharacterDatabaseID);
    // Characters that are unknown or not yet released count towards neither figure.
    if (!entry || !entry->Released) continue;
    // One at the top level counts in both figures, and an entry at level 0 is not unlocked yet.
    // Levels 0, 3 and the maximum thus give two unlocked and one maxed.
    if (GameData::Levels().IsMaxCharacterLevel(character)) {
      ++charactersAtMaxLevel;
      ++charactersUnlocked;
    } else if (character.CharacterLevel != 0) {
      ++charactersUnlocked;
    }
  }
}

void PlayerProfileScreen::ProcessStatistics(const std::vector<tarvocore::StatisticValue>& statistics) {
  // A statistic that is not in the list leaves its figure at 0.
  for (const auto& statistic : statistics) {
    if (statistic.StatisticName == HIGHEST_POINTS) highestRankPoints = statistic.Value;
    if (statistic.StatisticName == WINS) wins = statistic.Value;
  }
}

void PlayerProfileScreen::ShowLoadout() {
  LoadoutWidget* widget = LoadoutWidget::Instance();
  // One widget is shared, so an existing one is taken over and the prefab is used only when there
  // is none.
  if (!widget) widget = &LoadoutWidget::CreateFromPrefab(*loadoutWidgetPrefab);
  widget->Initialize(this, /*interactable=*/false);
  const std::pair<LoadoutElementSlot*, const CharacterData*> slots[] = {
      {widget->mainCharacterSlot, &mainChar},
      {widget->supportCharacter1Slot, &support1Char},
      {widget->supportCharacter2Slot, &support2Char}};
  for (const auto& [slot, character] : slots) {
    if (!slot) continue;
    slot->SetMode(LoadoutElementSlot::InteractionMode::Preview);
    // A shared slot may still hold the model from its last use, so an empty character has to clear
    // it and not merely skip it.
    if (character->CharacterId.empty()) {
      slot->ClearLoadedCharacter();
      slot->UnloadModel();
    } else {
      slot->LoadCharacterModel(character->CharacterId, character->SkinId, character->ColorIndex,
                               /*force=*/false,
                               /*fromDescription=*/false);
    }
  }
}

void PlayerProfileScreen::ShowRanks() {
  const auto& ladder = GameData::Ranks();
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  // A stored id decides. Without one the points are matched against the ladder as it stands at the
  // server's time. ProcessUserData has already given the current rank an id, so this second way
  // mainly serves the highest rank.
  const auto rankOf = [&](const std::string& id, int points) -> const tarvocore::PvpRank* {
    if (!id.empty()) return ladder.GetById(id);
    return points >= 0 ? ladder.GetFromPoints(points, now) : nullptr;
  };
  currentRank = rankOf(currentRankId, currentRankPoints);
  highestRank = rankOf(highestRankId, highestRankPoints);
  const std::pair<const tarvocore::PvpRank*, std::pair<Label*, Image*>> shown[] = {
      {currentRank, {currentRankingText, currentRankImage}},
      {highestRank, {highestRankingText, highestRankImage}}};
  for (const auto& [rank, parts] : shown) {
    // If neither the id nor the points lead to a rank, the lowest one is drawn, while the field
    // itself stays null.
    const tarvocore::PvpRank& showing = rank ? *rank : *ladder.GetByIndex(0);
    parts.first->SetText(UIManager::TranslateTerm(showing.Name));
    parts.second->SetSprite(RankSprite(showing));
  }
}

std::string PlayerProfileScreen::StatLine(const char* term, int value) const {
  // With the label "Wins", a white statValueColor and the value 12 this gives "Wins
  // <color=#FFFFFFFF>12</color>".
  return fmt::format("{} <color=#{}>{}</color>", UIManager::TranslateTerm(term), HexOf(statValueColor),
                     value);
}

void PlayerProfileScreen::ShowTexts() {
  // Players choose their own names, so a tag typed into one must appear as plain text. This is set
  // before the name is assigned.
  playerNameText->SetMarkup(false);
  playerNameText->SetText(username);
  rankedWinsText->SetText(StatLine(WINS_TERM, wins));
  charactersUnlockedText->SetText(StatLine(UNLOCKED_TERM, charactersUnlocked));
  maxLevelCharactersText->SetText(StatLine(MAXED_TERM, charactersAtMaxLevel));
  currentPointsText->SetText(std::to_string(currentRankPoints));
  highestPointsText->SetText(std::to_string(highestRankPoints));
}

std::optional<std::string> PlayerProfileScreen::GetParameterValue(const std::string& parameter) {
  // Fills the player's name into translated texts, such as the question in Exposed_RemoveFriend.
  if (parameter == "USERNAME") return username;
  return std::nullopt;
}

void PlayerProfileScreen::HandleOnlineStatusChanged(const std::string& userKey, bool isOnline) {
  // The event reports other users too, and only the player on show concerns this screen.
  if (userKey == playfabId) SetOnlineStatus(isOnline);
}

void PlayerProfileScreen::SetOnlineStatus(bool isOnline) {
  // For a stranger the status is not shown at all, whatever value was passed.
  if (IsNonFriend()) {
    onlineIndicator->GetNode().SetActive(false);
    return;
  }
  onlineIndicator->GetNode().SetActive(true);
  // A friend can be challenged only while online. The user's own profile has no such button to
  // set.
  if (IsFriend()) challengeButton->SetInteractable(isOnline);
  onlineIndicator->SetSprite(isOnline ? onlineSprite : offlineSprite);
  // White leaves the offline sprite in its own colours.
  onlineIndicator->SetColor(isOnline ? Color{0.21f, 0.78f, 0.35f, 1} : Color{1, 1, 1, 1});
}

void PlayerProfileScreen::UpdateButtonPanel() {
  SetNonFriendButtonsActiveState(IsNonFriend());
  SetFriendButtonsActiveState(IsFriend());
}

void PlayerProfileScreen::SetNonFriendButtonsActiveState(bool active) {
  // The comparison with the user's own id keeps the button hidden there even if profileType says
  // otherwise.
  addFriendButton->SetActive(active && requestType == FriendRequestTypes::NotRequested &&
                             playfabId != OwnId());
  cancelFriendRequestButton->SetActive(active && requestType == FriendRequestTypes::Outgoing);
  acceptFriendRequestButton->SetActive(active && requestType == FriendRequestTypes::Incoming);
  rejectFriendRequestButton->SetActive(active && requestType == FriendRequestTypes::Incoming);
}

void PlayerProfileScreen::SetFriendButtonsActiveState(bool active) {
  challengeButton->GetNode().SetActive(active);
  unfriendButton->SetActive(active);
}

bool PlayerProfileScreen::BeginRequest() {
  // False means that another request is still running, and the caller must then stop. After true,
  // EndRequest has to follow on success and failure alike, or the buttons stay disabled.
  if (processingRequest) return false;
  processingRequest = true;
  for (const auto& button : processingRequestButtonGroup) {
    if (button) button->SetInteractable(false);
  }
  return true;
}

void PlayerProfileScreen::EndRequest(const OptionalError& error) {
  // The callbacks call this before they look at their result, so the buttons come back in every
  // case.
  processingRequest = false;
  for (const auto& button : processingRequestButtonGroup) {
    if (button) button->SetInteractable(true);
  }
  if (!error) return;
  Log::Warning("PlayerProfileScreen: [{}] {}", BackendErrorName(error->Code), error->Message);
  // Nothing changed, and the buttons are there to try again.
  UIManager::instance()->ShowMessagePopup("", "IDS_TARVO_D01_UI_ERROR_TRY_LATER",
                                          "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK");
}

void PlayerProfileScreen::Exposed_RequestFriend() {
  if (!BeginRequest()) return;
  PlayFabManager::instance()->RequestFriend(playfabId, WhileAlive(this, [this](const OptionalError& error) {
                                              EndRequest(error);
                                              if (error) return;
                                              // The state changes only when the backend has taken
                                              // the request, and the add button then gives way to
                                              // the cancel button.
                                              requestType = FriendRequestTypes::Outgoing;
                                              SetNonFriendButtonsActiveState(IsNonFriend());
                                            }));
}

void PlayerProfileScreen::Exposed_AcceptFriendRequest() {
  if (!BeginRequest()) return;
  PlayFabManager::instance()->AcceptFriendRequest(
      playfabId, WhileAlive(this, [this](bool accepted, const OptionalError& error) {
        EndRequest(error);
        // An answer can come without an error and still not be an acceptance; the request then
        // stays as it was.
        if (error || !accepted) return;
        profileType = PlayerProfileTypes::friend_;
        // Exposed_RemoveFriend leaves requestType alone. If Incoming were kept here, unfriending
        // would bring back the accept and reject buttons.
        requestType = FriendRequestTypes::NotRequested;
        UpdateButtonPanel();
        PhotonController::instance()->RequestFriend(playfabId);
      }));
}

void PlayerProfileScreen::Exposed_RejectFriendRequest() {
  if (!BeginRequest()) return;
  PlayFabManager::instance()->RejectFriendRequest(
      playfabId, WhileAlive(this, [this](bool processed, const OptionalError& error) {
        EndRequest(error);
        if (error || !processed) return;
        profileType = PlayerProfileTypes::nonfriend;
        // With the request gone the add button appears, so the user can still ask in turn.
        requestType = FriendRequestTypes::NotRequested;
        UpdateButtonPanel();
      }));
}

void PlayerProfileScreen::Exposed_CancelFriendRequest() {
  if (!BeginRequest()) return;
  PlayFabManager::instance()->CancelFriendRequest(playfabId,
                                                  WhileAlive(this, [this](const OptionalError& error) {
                                                    EndRequest(error);
                                                    if (error) return;
                                                    // Puts the add button back in place of the cancel
                                                    // button.
                                                    requestType = FriendRequestTypes::NotRequested;
                                                    SetNonFriendButtonsActiveState(IsNonFriend());
                                                  }));
}

void PlayerProfileScreen::Exposed_ChallengeFriend() {
  // This goes out over the chat connection, so it does not take part in the request guard.
  PhotonController::instance()->SendMatchRequest(playfabId, "");
}

void PlayerProfileScreen::Exposed_ShowLeaderboardUI() {
  if (const auto social = SocialManager::instance()) social->ShowLeaderboardUI();
}

void PlayerProfileScreen::Exposed_RemoveFriend() {
  // There is no point in asking while another request runs, as the answer could not be acted on.
  if (processingRequest) return;
  const auto remove = WhileAlive(this, [this] {
    // Checked again on "yes", because another request may have begun while the question was open.
    if (!BeginRequest()) return;
    PlayFabManager::instance()->RemoveFriend(
        playfabId, WhileAlive(this, [this](const OptionalError& error) {
          EndRequest(error);
          if (error) return;
          // The two calls below read profileType, so it changes first. SetOnlineStatus then hides
          // the indicator, since the player is now a stranger.
          profileType = PlayerProfileTypes::nonfriend;
          UpdateButtonPanel();
          SetOnlineStatus(false);
          // The cached friend list still holds this player until it is read again.
          PlayFabUserData::instance()->UpdateFriends();
          PhotonController::instance()->SendRemoveFriendUpdate(playfabId);
        }));
  });
  UIManager::instance()->ShowYesNoPopup(
      "IDS_TARVO_D01_UI_FRIEND_PROFILE_HEADER_UNFRIEND",
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_FRIEND_PROFILE_DESC_UNFRIEND", this),
      "IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", remove, "IDS_TARVO_D01_UI_SYSTEMS_BTN_NO");
}

void PlayerProfileScreen::Unload() {
  // Another player's characters must not stay in the shared widget for whichever screen uses it
  // next. The user's own are left standing.
  if (!IsSelf()) {
    if (LoadoutWidget* widget = LoadoutWidget::Instance()) {
      for (LoadoutElementSlot* slot : {widget->mainCharacterSlot.Get(), widget->supportCharacter1Slot.Get(),
                                       widget->supportCharacter2Slot.Get()}) {
        if (!slot) continue;
        slot->ClearLoadedCharacter();
        slot->UnloadModel();
      }
    }
  }
  // The chat controller may be gone by the time the screen unloads, so it is checked here.
  if (const auto chat = PhotonController::instance()) chat->onOnlineStatusChanged.Unsubscribe(this);
  // The bundle is released only if it was loaded, and the sweep for unused assets comes after it
  // so that it can pick up what the bundle leaves behind.
  if (AssetBundleManager::IsAssetBundleLoaded(ResourceConstants::ARENA_ICONS_ASSET_BUNDLE)) {
    AssetBundleManager::UnloadAssetBundle(ResourceConstants::ARENA_ICONS_ASSET_BUNDLE, false, false);
    Resources::UnloadUnusedAssets();
  }
  TarvoScreen::Unload();
}

}  // namespace tarvo
