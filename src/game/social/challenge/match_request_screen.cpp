/*
 * Shows a challenge between two players in one of three layouts: received, sent, or called off by
 * the other side. Init stores the parameters, hides all parts and requests the other player's
 * profile; the reply completes the parameters, picks the layout and starts the icon load, whose
 * callback sets the flag that Init waits for. The buttons pass the answer to the chat controller
 * and leave. A notice that the challenge is over switches to the third layout and starts a timed
 * exit.
 */
#include "game/social/challenge/match_request_screen.h"

#include <fmt/core.h>

#include "base/log.h"
#include "core/combat/player_loadout.h"
#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"

namespace tarvo {
namespace {

const RegisterComponent<MatchRequestScreen> REGISTRATION("MatchRequestScreen");

/// Points with a separator of thousands, such as "1,250 RP".
std::string PointsText(int points) {
  std::string digits = std::to_string(points);
  // Going from right to left keeps the remaining offsets valid: "1234567" becomes "1234,567" at 4,
  // then "1,234,567" at 1. Three digits or fewer skip the loop. `ShowPlayerInfo` replaces negative
  // points with 0 beforehand, so no minus sign gets in among the digits.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits + " RP";
}

}  // namespace

void MatchRequestScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("incomingHeader", incomingHeader);
  fields.Required("incomingBody", incomingBody);
  fields.Required("incomingButtons", incomingButtons);
  fields.Required("outgoingHeader", outgoingHeader);
  fields.Required("outgoingBody", outgoingBody);
  fields.Required("outgoingButtons", outgoingButtons);
  fields.Required("declinedRequestHeader", declinedRequestHeader);
  fields.Required("declinedRequestBody", declinedRequestBody);
  fields.Required("declinedRequestButtons", declinedRequestButtons);
  fields.Required("playerNameText", playerNameText);
  fields.Required("playerRPText", playerRPText);
  fields.Required("playerIcon", playerIcon);
  fields.Optional("iconOutlineColor", iconOutlineColor);
  fields.Handler("AcceptMatchRequest", &MatchRequestScreen::AcceptMatchRequest);
  fields.Handler("DeclineMatchRequest", &MatchRequestScreen::DeclineMatchRequest);
}

Routine MatchRequestScreen::Init(ScreenOptions options) {
  if (options.Count() == 0) {
    Log::Error("Match Request Screen must be initialized with a MatchRequestScreen.ScreenParameters object");
    co_return;
  }
  parameters = options.Get<ScreenParameters>(0);
  if (!parameters.Type) Log::Error("MatchResultScreen: RequestType is required");
  // The flag and the parts are reset before the request goes out, because its reply is what sets
  // them again.
  loaded = false;
  for (Node* part : {incomingHeader.Get(), incomingBody.Get(), incomingButtons.Get(), outgoingHeader.Get(),
                     &outgoingBody->GetNode(), outgoingButtons.Get(), &declinedRequestHeader->GetNode(),
                     &declinedRequestBody->GetNode(), declinedRequestButtons.Get()}) {
    part->SetActive(false);
  }
  PlayFabManager::instance()->GetPlayerProfileData(
      parameters.PlayFabId, WhileAlive(this, [this](const auto& reply) { OnProfile(reply); }));
  // A failed profile request also ends this wait, since `OnProfile` goes on to load an icon in
  // either case.
  co_await Until([this] { return loaded; });
}

void MatchRequestScreen::OnProfile(const tarvocore::CloudScriptReply& reply) {
  // An error and a reply that cannot be parsed both leave this empty; the values passed in the
  // options then stand, and `ShowPlayerInfo` fills whatever is still blank.
  const auto profile =
      reply.Error ? std::nullopt : TryFromJson<tarvocore::PlayerProfileData>(reply.FunctionResult);
  if (reply.Error) Log::Error("MatchRequestScreen: [{}] {}", reply.Error->Error, reply.Error->Message);
  if (profile) {
    // Another player's data: a rank or character that the game does not know counts as none.
    const auto& data = profile->UserData;
    if (const auto rank = data.find(std::string(tarvocore::CurrentRankPlayFabKey)); rank != data.end()) {
      if (GameData::Ranks().GetById(rank->second)) {
        // Rank and points are replaced together, so the points shown belong to the rank whose
        // colour is used.
        parameters.RankId = rank->second;
        parameters.RankDisplayPoints =
            PlayFabUserData::GetUsersPoints(profile->PlayerStatistics, rank->second);
      }
    }
    if (const auto team = data.find(std::string(tarvocore::Constants::LOADOUT_PLAYFAB_KEY));
        team != data.end()) {
      const auto loadout = ParseStored<tarvocore::PlayerLoadout>(team->second);
      if (loadout && GameData::CharacterDB().GetCharacter(loadout->MainCharacterID)) {
        parameters.MainCharacterID = loadout->GetMainCharacterIconString();
      }
    }
    parameters.DisplayName = profile->Username;
  }
  if (parameters.DisplayName.empty()) parameters.DisplayName = parameters.PlayFabId;
  // A challenge withdrawn before the profile came keeps its notice.
  InitRequestType(closing.IsRunning());
  ShowPlayerInfo();
}

void MatchRequestScreen::ShowPlayerInfo() {
  if (parameters.RankId.empty()) parameters.RankId = GameData::Ranks().GetByIndex(0)->Id;
  if (parameters.MainCharacterID.empty()) {
    parameters.MainCharacterID =
        tarvocore::PlayerLoadout::DefaultPlayer1Loadout().GetMainCharacterIconString();
  }
  if (!parameters.RankDisplayPoints || *parameters.RankDisplayPoints < 0) parameters.RankDisplayPoints = 0;

  // The name comes from another player, so markup is turned off before the text is set; tags in it
  // appear as plain characters.
  playerNameText->SetMarkup(false);
  playerNameText->SetText(parameters.DisplayName);
  playerRPText->SetText(PointsText(*parameters.RankDisplayPoints));
  if (iconOutlineColor) {
    const auto* rank = GameData::Ranks().GetById(parameters.RankId);
    // An unknown rank or a colour that does not parse falls back to opaque white.
    iconOutlineColor->SetColor(Color::Parse(rank ? rank->ShadowColor : "").value_or(Color{1, 1, 1, 1}));
  }
  CharacterLoader::LoadIcon(parameters.MainCharacterID, IconType::Selection,
                            WhileAlive(this, [this](const std::shared_ptr<Sprite>& icon) {
                              if (icon) playerIcon->SetSprite(icon);
                              // Set even when no icon came, in which case the image keeps its
                              // sprite; otherwise Init would wait for ever.
                              loaded = true;
                            }));
}

// The override beats the request type: it turns off both request layouts, whichever one applied,
// and shows the notice alone.
void MatchRequestScreen::InitRequestType(bool overrideDeclined) {
  const bool incoming = !overrideDeclined && parameters.IsIncoming();
  const bool outgoing = !overrideDeclined && parameters.IsOutgoing();
  for (Node* part : {incomingHeader.Get(), incomingBody.Get(), incomingButtons.Get()})
    part->SetActive(incoming);
  for (Node* part : {outgoingHeader.Get(), &outgoingBody->GetNode(), outgoingButtons.Get()})
    part->SetActive(outgoing);
  for (Node* part :
       {&declinedRequestHeader->GetNode(), &declinedRequestBody->GetNode(), declinedRequestButtons.Get()})
    part->SetActive(overrideDeclined);
}

void MatchRequestScreen::OnStart() {
  if (parameters.IsOutgoing()) dots = StartRoutine(AnimateDots());
  TarvoScreen::OnStart();
}

// Returns whether `text` changed. The first call changes it at once, as no change has been
// recorded; later ones need more than `interval` since the last change. With a maximum of 3,
// "Wait" grows to "Wait...", and the fourth change brings back "Wait". A long frame still makes
// one change only, because the time is noted afresh instead of being caught up.
bool WaitingDots::Advance(float deltaTime, std::string& text) {
  elapsed += deltaTime;
  if (lastChange && elapsed - *lastChange <= interval) return false;
  lastChange = elapsed;
  if (count >= maxDots) {
    count = 0;
    // Removes however many dots the text ends in, not `count` of them, since the caller may hand
    // over a text that was replaced in the meantime.
    while (!text.empty() && text.back() == '.')
      text.pop_back();
  } else {
    ++count;
    text += '.';
  }
  return true;
}

Routine MatchRequestScreen::AnimateDots() {
  WaitingDots waiting(DOT_UPDATE_TIME, MAX_DOTS);
  while (true) {
    // Yields on every pass; without it this endless loop would never give control back.
    co_await NextFrame();
    // The body's text may be a translation that is made only now, so it is read afresh each time.
    std::string text = outgoingBody->Text();
    if (waiting.Advance(Time::DeltaTime(), text)) outgoingBody->SetText(text);
  }
}

void MatchRequestScreen::AcceptMatchRequest() {
  // Without a chat controller no answer is sent, but the screen still closes.
  if (const auto chat = PhotonController::instance()) chat->AcceptMatchRequest(parameters.PlayFabId);
  Exit();
}

void MatchRequestScreen::DeclineMatchRequest() {
  if (const auto chat = PhotonController::instance()) {
    // One handler serves both directions: a received challenge is declined, while the player's own
    // is cancelled.
    if (parameters.IsIncoming()) {
      chat->DeclineMatchRequest(parameters.PlayFabId);
    } else {
      chat->CancelMatchRequest(parameters.PlayFabId);
    }
  }
  Exit();
}

void MatchRequestScreen::NotifyRequestWasCancelledOrDeclined() {
  // In English: "Challenge Canceled", "NAME has canceled their challenge"; "Declined", "NAME has declined
  // your request".
  const auto say = [this](std::string_view header, std::string_view body) {
    declinedRequestHeader->SetText(UIManager::TranslateTerm(header));
    declinedRequestBody->SetText(
        fmt::format(fmt::runtime(UIManager::TranslateTerm(body)), parameters.DisplayName));
  };
  if (parameters.IsIncoming()) {
    say("IDS_TARVO_D01_UI_CHALLENGE_CANCELED_TITLE", "IDS_TARVO_D01_UI_CHALLENGE_CANCELED_BODY");
  } else {
    // The wait for an answer is over, so the dots of the sent request stop.
    dots.Stop();
    say("IDS_TARVO_D01_UI_CHALLENGE_DECLINED_TITLE", "IDS_TARVO_D01_UI_CHALLENGE_DECLINED_BODY");
  }
  // The body now contains the other player's name, which must not be read as markup.
  declinedRequestBody->SetMarkup(false);
  InitRequestType(true);
  // The handle is kept because `OnProfile` asks whether it is running: a profile that arrives
  // after the notice must not bring the request layout back.
  closing = StartRoutine(CloseAutomatically());
}

Routine MatchRequestScreen::CloseAutomatically() {
  co_await Seconds(AUTOMATIC_CLOSE_TIME);
  Exit();
}

void MatchRequestScreen::Unload() {
  // Both routines end before the base class unloads, so that a pending timed exit cannot call
  // `Exit` after the player has already left by a button.
  dots.Stop();
  closing.Stop();
  TarvoScreen::Unload();
}

}  // namespace tarvo
