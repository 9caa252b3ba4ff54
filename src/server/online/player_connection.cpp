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

}  // namespace

PlayerConnection::PlayerConnection(Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token)
    : gate(gate), token(token) {
  AllowSeconds(gate.Limits().AuthorizeSeconds);
}

void PlayerConnection::OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) {
  if (IsFlooding()) return Close();
  Packet message(buffer.Value);
  if (stage == Stage::Authorized) return ProcessUserOperation(message);
  if (stage != Stage::Greeted || message.PopMessageCode() != MessageCode::AuthorizeUserRequest)
    return Close();
  Authorize(message.HasMore() ? message.PopString() : "");
}

void PlayerConnection::Send(const Packet& message) {
  if (const auto connection = Token()) connection->Send(message);
}

void PlayerConnection::OnRemoved() {
  gate.Places().Leave(*this);
  OnEnded();
}

void PlayerConnection::Close() {
  if (const auto connection = Token()) connection->Disconnect();
}

void PlayerConnection::AllowSeconds(double seconds) {
  deadline = gate.Now() + seconds;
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
  if (!gate.Places().Keep(*this)) return;
  AllowSeconds(gate.Limits().HandshakeSeconds);
  stage = Stage::Authorized;
  Send(*Packet::Create(MessageCode::AuthorizeUserResponse, true));
}

// The game closes the connection once it has shown the text; if it does not, the handshake's time runs out.
void PlayerConnection::Refuse(const char* textKey) {
  Send(*Packet::Create(MessageCode::AuthorizeUserResponse, false, textKey));
}

}  // namespace tarvo
