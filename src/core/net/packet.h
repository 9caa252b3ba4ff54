#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/data/constants.h"
#include "core/net/message_code.h"

namespace tarvocore {

class Packet;
class Peer;

using ByteSpan = std::span<const uint8_t>;

/// A read past the end of a message, or a write past the end of the buffer.
class PacketError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

struct ReturnToPool {
  void operator()(Packet* packet) const noexcept;
};

/// Owns a pooled packet and gives it back exactly once.
using PacketPtr = std::unique_ptr<Packet, ReturnToPool>;

/// One battle message: a length header, a code and scrambled fields, with a cursor. The sender pushes the
/// fields in the order of docs/protocol.md and the receiver pops them in the same order.
/// A packet has no lock; it belongs to one thread at a time.
class Packet {
 public:
  /// Keeps fields from being legible on the wire; it is no secret, and every peer must use the same one.
  static constexpr std::string_view KEY = "Trv0";

  /// A new message with `fields` already pushed.
  template <typename... Fields>
  static PacketPtr Create(tarvocore::MessageCode messageCode, const Fields&... fields) {
    PacketPtr packet = Create();
    packet->SetMessageCode(messageCode);
    (packet->Push(fields), ...);
    return packet;
  }

  /// A copy of a received message, header included, with the cursor at its code.
  static PacketPtr Create(ByteSpan message, std::weak_ptr<Peer> owner);

  /// A pooled packet as its previous user left it.
  static PacketPtr Create();

  /// Gives a packet back before its handle goes out of scope.
  static void Destroy(PacketPtr packet) { packet.reset(); }

  /// The code of a whole message, header included, read without a cursor: `Error` when it holds none.
  static tarvocore::MessageCode CodeOf(ByteSpan message);

  /// Scrambles or unscrambles one field in place; the key restarts with every field.
  static void Obfuscate(std::span<uint8_t> field);

  Packet() = default;
  explicit Packet(ByteSpan message, std::weak_ptr<Peer> owner = {});

  /// Starts the message afresh with this code.
  void SetMessageCode(tarvocore::MessageCode messageCode);

  void Push(bool value);
  void Push(uint8_t value);
  void Push(int16_t value);
  void Push(int32_t value);
  void Push(double value);
  /// Sends ASCII; any other character of the UTF-8 text becomes "?".
  void Push(std::string_view text);
  void Push(const char* text) { Push(std::string_view(text)); }

  /// Enumerations travel as int32.
  template <typename Enum>
  requires std::is_enum_v<Enum>
  void Push(Enum value) { Push(static_cast<int32_t>(value)); }

  /// Rewinds the cursor so that the next pop is the code.
  void SetPositionToHeader() { position = Constants::HEADERSIZE; }
  void PushPositionToEndOfPacket() { position = length; }

  /// A message too short to hold a code reads as `Error`, which every receiver ignores.
  tarvocore::MessageCode PopMessageCode();
  bool PopBool();
  uint8_t PopByte();
  int16_t PopInt16();
  int32_t PopInt32();
  double PopDouble();
  std::string PopString();

  /// Whether anything is left to pop: the test for a field that may be absent.
  bool HasMore() const { return position < length; }

  void CopyTo(Packet& target) const;
  PacketPtr Copy() const;

  /// Replaces the message by `source`, header included, and puts the cursor at `newPosition`.
  void Overwrite(ByteSpan source, int newPosition);

  int Position() const { return position; }

  /// The whole message as it goes on the wire, wherever the cursor stands.
  ByteSpan Bytes() const { return ByteSpan(PacketBuffer).first(length); }

  /// The code last given to SetMessageCode; receiving and reading do not set it.
  tarvocore::MessageCode MessageCode = tarvocore::MessageCode::Error;

  /// The peer that a received packet came from.
  std::weak_ptr<Peer> Owner;

 private:
  template <typename T>
  void PushField(T value);
  template <typename T>
  T PopField();

  std::span<uint8_t> Append(size_t size);
  ByteSpan Consume(size_t size);
  void RecordSize();

  std::array<uint8_t, Constants::PACKET_BUFFER_SIZE> PacketBuffer;
  int position = 0;
  int length = 0;
};

}  // namespace tarvocore
