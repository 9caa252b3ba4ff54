#include "server/online/player_connection.h"

#include "base/log.h"
#include "core/net/user_token.h"
#include "server/online/gate.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;

// The game shows these in the player's language.
constexpr const char* BAD_TICKET = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_NOTAUTHORIZED";
constexpr const char* UNAVAILABLE = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_SERVERNOTAVAILABLE";
constexpr const char* ELSEWHERE = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_ELSEWHERE";

}  // namespace

PlayerConnection::PlayerConnection(Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token)
    : gate(gate), token(token) {
  AllowSeconds(gate.Limits().AuthorizeSeconds);
}

void PlayerConnection::OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) {
  if (IsFlooding()) return Close();
  Packet message(buffer.Value);
  const Stage now = stage;
  if (now == Stage::Authorized) return ProcessUserOperation(message);
  // The game may still send what it sent before it heard why, which must not cut off the reason.
  if (now == Stage::Dismissed) return;
  if (now != Stage::Greeted || message.PopMessageCode() != MessageCode::AuthorizeUserRequest) return Close();
  Authorize(message.HasMore() ? message.PopString() : "");
}

void PlayerConnection::Send(const Packet& message) {
  if (const auto connection = Token()) connection->Send(message);
}

void PlayerConnection::OnRemoved() {
  hasEnded = true;
  gate.Places().Leave(*this);
  // Its player is known once it has authorised; `CheckTicket` leaves for one that ends while it enters.
  if (const Stage now = stage; now == Stage::Authorized || now == Stage::Dismissed) {
    gate.Players().Leave(*this, who.Id);
  }
  OnEnded();
}

void PlayerConnection::Close() {
  if (const auto connection = Token()) connection->Disconnect();
}

void PlayerConnection::AllowSeconds(double seconds) {
  deadline = gate.Now() + seconds;
}

bool PlayerConnection::Dismiss(const char* textKey) {
  if (Stage expected = Stage::Authorized; !stage.compare_exchange_strong(expected, Stage::Dismissed)) {
    return false;
  }
  gate.Players().Leave(*this, who.Id);
  if (!OnDismissed()) return true;
  gate.Places().Change(*this, ConnectionPlaces::Standing::Waiting);
  AllowSeconds(gate.Limits().AuthorizeSeconds);
  Refuse(textKey);
  return true;
}

bool PlayerConnection::IsFlooding() {
  if (const double now = gate.Now(); now >= secondStart + 1) {
    secondStart = now;
    messagesThisSecond = 0;
  }
  return ++messagesThisSecond > gate.Limits().MessagesPerSecond;
}

void PlayerConnection::Authorize(const std::string& ticket) {
  stage = Stage::Checking;
  if (!gate.Workers()->TryPost([self = shared_from_this(), ticket] { self->CheckTicket(ticket); })) {
    Refuse(UNAVAILABLE);
  }
}

void PlayerConnection::CheckTicket(const std::string& ticket) {
  // One that was closed to make room while it waited here needs no answer.
  if (!gate.Places().Holds(*this)) return;
  try {
    auto contender = Contender::Load(gate.GetBackend(), ticket);
    if (!contender) return Refuse(BAD_TICKET);
    who = std::move(*contender);
  } catch (const std::exception& error) {
    Log::Warning("A ticket could not be checked: {}", error.what());
    return Refuse(UNAVAILABLE);
  }
  if (!gate.Places().Change(*this, ConnectionPlaces::Standing::Idle)) return;
  AllowSeconds(gate.Limits().HandshakeSeconds);
  // Its order is taken before its player hears of it, so that a connection that the player opens after
  // hearing comes later, even where that one's ticket is checked first.
  const std::uint64_t order = gate.Players().TakeOrder();
  // Before it stands for the player, so that a newer connection that dismisses it does so after this answer.
  stage = Stage::Authorized;
  Send(*Packet::Create(MessageCode::AuthorizeUserResponse, true));
  const auto older = gate.Players().Enter(shared_from_this(), who.Id, order);
  if (hasEnded) gate.Players().Leave(*this, who.Id);
  if (older && older->Dismiss(ELSEWHERE)) gate.Count(Gate::Dismissal::Replaced);
}

// The game closes the connection once it has shown the text; if it does not, the handshake's time runs out.
void PlayerConnection::Refuse(const char* textKey) {
  Send(*Packet::Create(MessageCode::AuthorizeUserResponse, false, textKey));
}

}  // namespace tarvo
