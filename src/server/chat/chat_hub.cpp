/*
 * Routes private lines and presence among the sockets of this process, and by published notices to
 * those of others. Each socket gets a Device, which admits one player after a token check and then
 * handles its messages in order, pausing while friends are looked up. Devices enter themselves as
 * raw pointers in the hub's shared maps and take themselves out when the socket closes. Every
 * change of status follows one order: read StatusOf, make the change, then pass the earlier value
 * to AnnounceStatus. Relayed notices change the same presence data, but are not published again.
 */
#include "server/chat/chat_hub.h"

#include <fmt/core.h>

#include <algorithm>
#include <random>

#include "base/log.h"
#include "server/api/arguments.h"

namespace tarvo {
namespace {

constexpr std::string_view PUBLIC_CHANNEL = "channelA";
constexpr std::size_t MAX_WATCHED_PLAYERS = 256;
constexpr std::size_t MAX_ID_LENGTH = 64;
constexpr int MAX_STATUS = 255;
// Messages that arrive while the friends of one are looked up wait, in order.
constexpr std::size_t MAX_WAITING_MESSAGES = 100;
// A device may send this many messages at once, and then this many a second.
constexpr double MESSAGE_BURST = 100;
constexpr double MESSAGES_PER_SECOND = 10;
// Another process that has said nothing for this long is taken to be gone, with its players.
constexpr double RELAY_SILENCE_SECONDS = 35;
// The database carries a notice of less than 8000 bytes between processes. A line whose notice would be
// longer is refused on every server, so that no line reaches the players of one process and not another's.
constexpr std::size_t MAX_NOTICE_BYTES = 7999;

std::string StatusMessage(const std::string& playerId, int status) {
  return Json::Object({{"type", "status"}, {"user", playerId}, {"status", status}}).Dump();
}

// Looks up without operator[], so that asking about an absent player adds no entry. The shared
// empty value lets callers loop over the result without a check.
template <class Map>
const typename Map::mapped_type& EntriesOf(const Map& map, const std::string& key) {
  static const typename Map::mapped_type none;
  const auto found = map.find(key);
  return found == map.end() ? none : found->second;
}

// Drops the key along with its last entry, so the maps hold no empty sets. An absent key or entry
// changes nothing.
template <class Map, class Entry>
void RemoveEntry(Map& map, const std::string& key, Entry entry) {
  const auto found = map.find(key);
  if (found != map.end() && found->second.erase(entry) && found->second.empty()) map.erase(found);
}

}  // namespace

// One socket's side of the hub. It moves from New through Checking to Identified, and any failure
// or the socket's end makes it Closed for good.
class ChatHub::Device : public MessageListener, public std::enable_shared_from_this<Device> {
 public:
  Device(ChatHub& hub, MessageSocket& socket) : hub(hub), socket(socket), lastMessageTime(hub.now()) {}

  int Status() const { return status; }
  void Send(std::string text) const { socket.Send(std::move(text)); }

  void OnMessage(const std::string& text) override {
    try {
      // Both limits close the device, as does text that is not JSON. With 100 messages waiting,
      // the next is refused.
      if (!TakeAllowance() || waiting.size() >= MAX_WAITING_MESSAGES) throw JsonError("too many messages");
      waiting.push_back(Json::Parse(text));
    } catch (const JsonError& error) {
      return Fail(error.what());
    }
    HandleWaiting();
  }

  /// Forgets a friendship that has ended.
  void Forget(const std::string& otherId) {
    // Counted even when the other is not a known friend, since a look-up under way may be about to
    // report them as one.
    ++endedFriendships;
    friends.erase(otherId);
    if (watched.erase(otherId)) RemoveEntry(hub.watchers, otherId, this);
  }

  void OnClosed() override {
    // Read while this device still counts, so that the announcement below can tell whether its
    // going lowered the player's status.
    const Presence statusBefore = hub.StatusOf(playerId);
    state = State::Closed;
    // The hub's maps hold plain pointers, so this device has to leave both before it is destroyed.
    for (const std::string& id : watched)
      RemoveEntry(hub.watchers, id, this);
    RemoveEntry(hub.online, playerId, this);
    hub.AnnounceStatus(playerId, statusBefore);
  }

 private:
  enum class State { New, Checking, Identified, Closed };

  /// In order, up to one that waits for its sender's friends to be looked up.
  void HandleWaiting() {
    try {
      while (!waiting.empty() && !isCheckingFriends && state != State::Closed) {
        // Stops with the message still at the front when a look-up starts; CheckFriends calls
        // HandleWaiting again once the answer is in.
        if (!Handle(Arguments(waiting.front()))) return;
        waiting.pop_front();
        // Forgotten after each message, so that somebody who has become a friend since is looked
        // up afresh for the next one.
        strangers.clear();
      }
    } catch (const JsonError& error) {
      Fail(error.what());
    }
  }

  /// False when the message has to wait for a look-up of friends, and is to be handled again then.
  bool Handle(const Arguments& message) {
    const std::string type = message.Text("type");
    using Texts = std::vector<std::string>;
    // Accepted once. A second auth, or any message sent before the token check has answered,
    // closes the device.
    if (state == State::New && type == "auth") {
      Identify(message.Text("username"), message.Text("token"));
    } else if (state != State::Identified) {
      Fail("not authenticated");
    } else if (type == "subscribe") {
      Subscribe(message.Get<Texts>("channels"));
    } else if (type == "setStatus") {
      SetStatus(message.Between("status", 0, MAX_STATUS));
    } else if (type == "addFriends") {
      return Watch(message.Get<Texts>("users"));
    } else if (type == "removeFriends") {
      Unwatch(message.Get<Texts>("users"));
    } else if (type == "private") {
      return SendPrivate(message.Text("to"), message.Text("message"));
    } else {
      Fail("unknown message type");
    }
    return true;
  }

  void Identify(const std::string& claimedId, std::string token) {
    state = State::Checking;
    // The weak pointer lets the device be destroyed while the token is checked. One that has
    // closed meanwhile fails the state test and is not admitted.
    hub.checkToken(std::move(token), [weak = weak_from_this(), claimedId](const auto& holder) {
      const auto self = weak.lock();
      if (!self || self->state != State::Checking) return;
      // A bad token gives an empty optional, which equals no id, so it fails like another player's
      // token.
      holder == claimedId ? self->Admit(claimedId) : self->Fail("not authenticated");
    });
  }

  void Admit(const std::string& id) {
    // Compared without converting a negative limit to a huge unsigned number. With a limit of 2, a
    // third device is refused. Both refusals come before the device joins `online`.
    if (std::cmp_greater_equal(EntriesOf(hub.online, id).size(), hub.devicesPerPlayer)) {
      return Fail("too many devices");
    }
    if (!socket.Keep(id)) return Fail("too many sockets from this address");
    playerId = id;
    state = State::Identified;
    // No announcement is needed here: a new device has status 0, which cannot raise the player's
    // highest.
    hub.online[id].insert(this);
    Send(Json::Object({{"type", "connected"}}).Dump());
  }

  void Subscribe(const std::vector<std::string>& channels) const {
    // One boolean for each requested channel, in the same order. Nothing is recorded about the
    // subscription.
    Json results = Json::Array();
    for (const std::string& channel : channels)
      results.Push(channel == PUBLIC_CHANNEL);
    Send(Json::Object({{"type", "subscribed"}, {"channels", ToJson(channels)}, {"results", results}}).Dump());
  }

  void SetStatus(int newStatus) {
    const Presence statusBefore = hub.StatusOf(playerId);
    status = newStatus;
    hub.AnnounceStatus(playerId, statusBefore);
  }

  /// Only friends are watched: the others are passed over.
  bool Watch(const std::vector<std::string>& ids) {
    std::set<std::string> unknown;
    for (const std::string& id : ids) {
      // True means handled, not successful: Fail has closed the device, and the message must not
      // wait for a look-up.
      if (id.size() > MAX_ID_LENGTH) return Fail("too many friends"), true;
      if (!friends.contains(id) && !strangers.contains(id)) unknown.insert(id);
    }
    // Nothing is watched until every id is known as friend or stranger, so handling the message
    // again from the start repeats no effect.
    if (!unknown.empty()) return CheckFriends(std::move(unknown)), false;
    for (const std::string& id : ids) {
      if (!friends.contains(id)) continue;
      if (watched.size() >= MAX_WATCHED_PLAYERS) return Fail("too many friends"), true;
      watched.insert(id);
      hub.watchers[id].insert(this);
      // The present status is sent at once, because AnnounceStatus later tells changes alone.
      Send(StatusMessage(id, hub.StatusOf(id).Overall));
    }
    return true;
  }

  void Unwatch(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
      watched.erase(id);
      RemoveEntry(hub.watchers, id, this);
    }
  }

  /// A plain line to somebody who is not a friend is dropped.
  bool SendPrivate(const std::string& addresseeId, const std::string& text) {
    // An open text must match an entry of openTexts exactly. It needs no look-up and reaches
    // strangers too.
    const bool mayReach =
        addresseeId == playerId || friends.contains(addresseeId) || hub.openTexts.contains(text);
    // After the look-up a stranger is in `strangers`, so the second pass drops the line instead of
    // looking up again.
    if (!mayReach && !strangers.contains(addresseeId)) return CheckFriends({addresseeId}), false;
    if (mayReach) Deliver(addresseeId, text);
    return true;
  }

  void Deliver(const std::string& addresseeId, const std::string& text) const {
    // The smaller id comes first, so both directions share one name: "a" to "b" and "b" to "a"
    // both give "a:b".
    const std::string channel = std::min(playerId, addresseeId) + ":" + std::max(playerId, addresseeId);
    const std::string message =
        Json::Object({{"type", "private"}, {"sender", playerId}, {"message", text}, {"channel", channel}})
            .Dump();
    const std::string notice =
        hub.Notice(Json::Object({{"kind", "private"}, {"to", addresseeId}, {"line", message}}));
    // Measured before any local delivery, so a refused line reaches nobody. Unlike Fail, this
    // leaves the device connected.
    if (notice.size() > MAX_NOTICE_BYTES) {
      return Send(Json::Object({{"type", "error"}, {"message", "message too long"}}).Dump());
    }
    // This device is passed over because it gets its copy below; otherwise a line to oneself would
    // arrive twice.
    for (const Device* device : EntriesOf(hub.online, addresseeId)) {
      if (device != this) device->Send(message);
    }
    Send(message);
    hub.PublishNotice(notice);
  }

  /// Looks up which of `ids` are friends, and then goes on with the waiting messages. A friendship that ends
  /// meanwhile makes the answer stale, and so the look-up is made again.
  void CheckFriends(std::set<std::string> ids) {
    isCheckingFriends = true;
    // Copies `ids` before they are moved into the call below, and notes the count of ended
    // friendships to compare when the answer comes.
    const auto onChecked = [weak = weak_from_this(), ids, endedBefore = endedFriendships](const auto& found) {
      const auto self = weak.lock();
      if (!self || self->state != State::Identified) return;
      self->isCheckingFriends = false;
      // A stale answer is not stored, so the waiting message finds its ids still unknown and
      // starts another look-up.
      if (self->endedFriendships == endedBefore) {
        for (const std::string& id : ids)
          (found.contains(id) ? self->friends : self->strangers).insert(id);
      }
      self->HandleWaiting();
    };
    hub.checkFriends(playerId, std::move(ids), onChecked);
  }

  // The allowance refills with time up to 100, and each message takes 1. A hundred messages at one
  // instant bring it from 100 to 0, and the next gives -1 and is refused. Half a second after
  // reaching 0, a message leaves 0 + 5 - 1 = 4. A clock that goes back counts as no time passed.
  bool TakeAllowance() {
    const DateTime time = hub.now();
    const double elapsed = std::max(TotalSeconds(time - std::exchange(lastMessageTime, time)), 0.0);
    allowance = std::min(allowance + elapsed * MESSAGES_PER_SECOND, MESSAGE_BURST) - 1;
    return allowance >= 0;
  }

  void Fail(std::string_view reason) {
    state = State::Closed;
    Send(Json::Object({{"type", "error"}, {"message", reason}}).Dump());
    socket.Close();
  }

  // Held by reference, so the hub and the socket must outlive their use here.
  ChatHub& hub;
  MessageSocket& socket;
  State state = State::New;
  std::string playerId;
  int status = 0;
  std::set<std::string> watched;
  /// Players known to be friends, and those found not to be while the first waiting message is handled.
  std::set<std::string> friends;
  std::set<std::string> strangers;
  std::deque<Json> waiting;
  bool isCheckingFriends = false;
  int endedFriendships = 0;
  DateTime lastMessageTime;
  double allowance = MESSAGE_BURST;
};

std::shared_ptr<MessageListener> ChatHub::Connect(MessageSocket& socket) {
  // Shared ownership is required: weak_from_this gives the callbacks nothing to lock otherwise.
  return std::make_shared<Device>(*this, socket);
}

void ChatHub::EndFriendship(const std::string& playerId, const std::string& otherId) {
  // Kept apart from the publishing, so that HandleRelayed can apply an ending from elsewhere
  // without sending it round again.
  EndFriendshipHere(playerId, otherId);
  Publish(Json::Object({{"kind", "ended"}, {"one", playerId}, {"other", otherId}}));
}

void ChatHub::EndFriendshipHere(const std::string& playerId, const std::string& otherId) {
  for (Device* device : EntriesOf(online, playerId))
    device->Forget(otherId);
  for (Device* device : EntriesOf(online, otherId))
    device->Forget(playerId);
}

std::string ChatHub::NewOrigin() {
  std::random_device seed;
  // Each number is padded to eight hex digits, so 0x1a2b becomes "00001a2b" and the halves cannot
  // run together ambiguously.
  return fmt::format("{:08x}{:08x}", seed(), seed());
}

void ChatHub::Relay(std::function<void(std::string)> publisher) {
  publish = std::move(publisher);
}

void ChatHub::OnRelayed(const std::string& text) {
  try {
    HandleRelayed(Json::Parse(text));
  } catch (const JsonError& error) {
    Log::Warning("A chat notice from another process was dropped: {}", error.what());
  }
}

void ChatHub::HandleRelayed(const Json& message) {
  const std::string& from = message["from"].AsString();
  // This process has already delivered its own notices, so acting on them again would double each
  // line.
  if (from == origin) return;
  // Any kind of notice is a sign of life, including "alive", which has no branch below.
  lastHeard[from] = now();
  const std::string& kind = message["kind"].AsString();
  if (kind == "private") {
    const std::string& line = message["line"].AsString();
    for (const Device* device : EntriesOf(online, message["to"].AsString()))
      device->Send(line);
  } else if (kind == "status") {
    const std::string& playerId = message["player"].AsString();
    const Presence before = StatusOf(playerId);
    const int status = message["status"].AsInt();
    auto& statuses = remoteStatus[playerId];
    // Only positive statuses are stored; 0 removes the entry, as an absent one already counts as
    // 0.
    status > 0 ? void(statuses[from] = status) : void(statuses.erase(from));
    if (statuses.empty()) remoteStatus.erase(playerId);
    AnnounceStatus(playerId, before);
  } else if (kind == "ended") {
    EndFriendshipHere(message["one"].AsString(), message["other"].AsString());
  } else if (kind == "hello") {
    PublishLocalStatuses();
  }
}

void ChatHub::OnRelayJoined() {
  // What the others said in the gap is lost: they tell it again.
  std::vector<std::string> origins;
  for (const auto& [other, time] : lastHeard)
    origins.push_back(other);
  // Goes through copies of the names, because ForgetOrigin erases from lastHeard, which would
  // break a loop over the map itself.
  for (const std::string& other : origins)
    ForgetOrigin(other);
  Publish(Json::Object({{"kind", "hello"}}));
  // The others may have missed this process's notices as well, so it tells its statuses along with
  // asking for theirs.
  PublishLocalStatuses();
}

// Has to run well within every 35 seconds, or the other processes take this one to be gone.
void ChatHub::OnRelayTick() {
  Publish(Json::Object({{"kind", "alive"}}));
  const DateTime time = now();
  std::vector<std::string> silent;
  for (const auto& [other, heard] : lastHeard) {
    if (TotalSeconds(time - heard) > RELAY_SILENCE_SECONDS) silent.push_back(other);
  }
  for (const std::string& other : silent)
    ForgetOrigin(other);
}

void ChatHub::ForgetOrigin(const std::string& other) {
  lastHeard.erase(other);
  // Collected first, since the loop below may erase from remoteStatus.
  std::vector<std::string> players;
  for (const auto& [playerId, statuses] : remoteStatus) {
    if (statuses.contains(other)) players.push_back(playerId);
  }
  for (const std::string& playerId : players) {
    const Presence before = StatusOf(playerId);
    auto& statuses = remoteStatus[playerId];
    statuses.erase(other);
    if (statuses.empty()) remoteStatus.erase(playerId);
    AnnounceStatus(playerId, before);
  }
}

std::string ChatHub::Notice(Json message) const {
  message.Set("from", origin);
  return message.Dump();
}

void ChatHub::PublishNotice(std::string notice) const {
  if (publish) publish(std::move(notice));
}

void ChatHub::Publish(Json message) const {
  if (publish) publish(Notice(std::move(message)));
}

void ChatHub::PublishLocalStatuses() const {
  for (const auto& [playerId, devices] : online) {
    // Publishes the local status, not the overall one; otherwise processes would echo one
    // another's statuses and keep them alive.
    Publish(Json::Object({{"kind", "status"}, {"player", playerId}, {"status", StatusOf(playerId).Local}}));
  }
}

ChatHub::Presence ChatHub::StatusOf(const std::string& playerId) const {
  Presence presence;
  for (const Device* device : EntriesOf(online, playerId))
    presence.Local = std::max(presence.Local, device->Status());
  // With devices here at 2 and 5 and another process reporting 7, Local is 5 and Overall is 7.
  presence.Overall = presence.Local;
  for (const auto& [other, status] : EntriesOf(remoteStatus, playerId))
    presence.Overall = std::max(presence.Overall, status);
  return presence;
}

void ChatHub::AnnounceStatus(const std::string& playerId, Presence before) const {
  const Presence now = StatusOf(playerId);
  // The two comparisons are independent. If the status here rises from 0 to 3 while another
  // process holds 5, the others are told, but the watchers still see 5 and hear nothing.
  if (now.Local != before.Local) {
    Publish(Json::Object({{"kind", "status"}, {"player", playerId}, {"status", now.Local}}));
  }
  if (now.Overall == before.Overall) return;
  for (const Device* watcher : EntriesOf(watchers, playerId))
    watcher->Send(StatusMessage(playerId, now.Overall));
}

}  // namespace tarvo
