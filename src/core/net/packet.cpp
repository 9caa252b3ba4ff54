#include "core/net/packet.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/net/packet_manager.h"

namespace tarvocore {
namespace {

static_assert(std::endian::native == std::endian::little, "Fields are copied to the wire as they lie");
static_assert(Packet::KEY.size() == 4);

constexpr uint8_t LAST_ASCII = 0x7f;

bool IsUtf8Continuation(char byte) {
  return (static_cast<uint8_t>(byte) & 0xc0) == 0x80;
}

uint8_t AsAscii(uint8_t byte) {
  return byte > LAST_ASCII ? '?' : byte;
}

}  // namespace

void ReturnToPool::operator()(Packet* packet) const noexcept {
  PacketManager::Push(std::unique_ptr<Packet>(packet));
}

PacketPtr Packet::Create() {
  return PacketManager::pop();
}

PacketPtr Packet::Create(ByteSpan message, std::weak_ptr<Peer> owner) {
  PacketPtr packet = Create();
  packet->Overwrite(message, Constants::HEADERSIZE);
  packet->Owner = std::move(owner);
  return packet;
}

Packet::Packet(ByteSpan message, std::weak_ptr<Peer> owner) : Owner(std::move(owner)) {
  Overwrite(message, Constants::HEADERSIZE);
}

MessageCode Packet::CodeOf(ByteSpan message) {
  std::array<uint8_t, sizeof(int16_t)> field{};
  if (message.size() < Constants::HEADERSIZE + field.size()) return tarvocore::MessageCode::Error;
  std::memcpy(field.data(), message.data() + Constants::HEADERSIZE, field.size());
  Obfuscate(field);
  int16_t code = 0;
  std::memcpy(&code, field.data(), sizeof code);
  return static_cast<tarvocore::MessageCode>(code);
}

void Packet::Obfuscate(std::span<uint8_t> field) {
  for (size_t i = 0; i < field.size(); ++i) {
    field[i] ^= static_cast<uint8_t>(KEY[i % KEY.size()]);
  }
}

void Packet::SetMessageCode(tarvocore::MessageCode messageCode) {
  MessageCode = messageCode;
  SetPositionToHeader();
  Push(static_cast<int16_t>(messageCode));
}

void Packet::Push(bool value) {
  PushField<uint8_t>(value ? 1 : 0);
}

void Packet::Push(uint8_t value) {
  PushField(value);
}

void Packet::Push(int16_t value) {
  PushField(value);
}

void Packet::Push(int32_t value) {
  PushField(value);
}

void Packet::Push(double value) {
  PushField(value);
}

void Packet::Push(std::string_view text) {
  const size_t characters = text.size() - std::ranges::count_if(text, IsUtf8Continuation);
  const std::span<uint8_t> field = Append(sizeof(int16_t) + characters);
  const auto prefix = static_cast<int16_t>(characters);
  std::memcpy(field.data(), &prefix, sizeof prefix);

  const std::span<uint8_t> body = field.subspan(sizeof prefix);
  auto next = body.begin();
  for (const char byte : text) {
    if (!IsUtf8Continuation(byte)) *next++ = AsAscii(static_cast<uint8_t>(byte));
  }
  Obfuscate(body);
}

MessageCode Packet::PopMessageCode() {
  if (length - position < static_cast<int>(sizeof(int16_t))) return tarvocore::MessageCode::Error;
  return static_cast<tarvocore::MessageCode>(PopInt16());
}

bool Packet::PopBool() {
  return PopByte() != 0;
}

uint8_t Packet::PopByte() {
  return PopField<uint8_t>();
}

int16_t Packet::PopInt16() {
  return PopField<int16_t>();
}

int32_t Packet::PopInt32() {
  return PopField<int32_t>();
}

double Packet::PopDouble() {
  return PopField<double>();
}

std::string Packet::PopString() {
  int16_t characters = 0;
  std::memcpy(&characters, Consume(sizeof characters).data(), sizeof characters);
  if (characters < 0) throw PacketError(fmt::format("A text cannot be {} characters long", characters));

  const ByteSpan field = Consume(characters);
  std::string text(field.begin(), field.end());
  const std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  Obfuscate(bytes);
  std::ranges::transform(bytes, bytes.begin(), AsAscii);
  return text;
}

void Packet::CopyTo(Packet& target) const {
  target.MessageCode = MessageCode;
  target.Overwrite(Bytes(), position);
}

PacketPtr Packet::Copy() const {
  PacketPtr copy = Create();
  CopyTo(*copy);
  return copy;
}

void Packet::Overwrite(ByteSpan source, int newPosition) {
  if (source.size() < Constants::HEADERSIZE || source.size() > PacketBuffer.size()) {
    throw PacketError(fmt::format("A message cannot be {} bytes long", source.size()));
  }
  std::memmove(PacketBuffer.data(), source.data(), source.size());
  length = static_cast<int>(source.size());
  position = std::clamp(newPosition, 0, length);
  RecordSize();
}

template <typename T>
void Packet::PushField(T value) {
  const std::span<uint8_t> field = Append(sizeof value);
  std::memcpy(field.data(), &value, sizeof value);
  Obfuscate(field);
}

template <typename T>
T Packet::PopField() {
  std::array<uint8_t, sizeof(T)> field;
  std::memcpy(field.data(), Consume(field.size()).data(), field.size());
  Obfuscate(field);
  return std::bit_cast<T>(field);
}

std::span<uint8_t> Packet::Append(size_t size) {
  if (size > PacketBuffer.size() - position) {
    throw PacketError(fmt::format("No room for {} more bytes at offset {}", size, position));
  }
  const std::span<uint8_t> field = std::span(PacketBuffer).subspan(position, size);
  position += static_cast<int>(size);
  length = position;
  RecordSize();
  return field;
}

ByteSpan Packet::Consume(size_t size) {
  if (static_cast<int>(size) > length - position) {
    throw PacketError(fmt::format("No {} bytes at offset {} of a {}-byte message", size, position, length));
  }
  const ByteSpan field = Bytes().subspan(position, size);
  position += static_cast<int>(size);
  return field;
}

// Runs after every change, so the bytes are always ready to be sent.
void Packet::RecordSize() {
  const auto bodySize = static_cast<int16_t>(length - Constants::HEADERSIZE);
  std::memcpy(PacketBuffer.data(), &bodySize, sizeof bodySize);
}

}  // namespace tarvocore
