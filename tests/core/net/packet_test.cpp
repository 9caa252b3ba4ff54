/*
 * Pins the message format byte by byte, and the code that cuts a received stream back into
 * messages. Packets are compared as raw bytes, read back field by field in the order they were
 * pushed, and filled to the limit of their buffer. Framing feeds a resolver with reads of any size
 * and collects what it delivers. Packets come from a shared pool that grows on demand and gets
 * them back.
 */
#include "core/net/packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/net/message_resolver.h"
#include "core/net/packet_manager.h"
#include "core/rules/explosion_chain_info.h"

namespace tarvocore {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ElementsAre;

Bytes BytesOf(const Packet& packet) {
  return {packet.Bytes().begin(), packet.Bytes().end()};
}

// Worked out by hand from the key, 54 72 76 30. A change here cuts off every released client.
TEST(Packet, KeepsItsWireBytes) {
  // The first two bytes are the length of the rest, low byte first. The key starts anew with each
  // field, and text lengths stay plain: "Hi" is 02 00 in the clear, then 48 ^ 54 = 1c and 69 ^ 72
  // = 1b.
  const std::pair<Packet, Bytes> cases[] = {
      {*Packet::Create(MessageCode::RoundFinalizeRequest), {0x02, 0x00, 0x38, 0x70}},
      {*Packet::Create(MessageCode::AuthorizeUserResponse, false, "Hi"),
       {0x07, 0x00, 0x31, 0x72, 0x54, 0x02, 0x00, 0x1c, 0x1b}},
      {*Packet::Create(MessageCode::AuthorizeUserRequest, ""), {0x04, 0x00, 0x30, 0x72, 0x00, 0x00}},
      {*Packet::Create(MessageCode::StunResponse, uint8_t{1}, true, -2),
       {0x08, 0x00, 0x73, 0x70, 0x55, 0x55, 0xaa, 0x8d, 0x89, 0xcf}},
      {*Packet::Create(MessageCode::P1SuperChargeResponse, 0.5),
       {0x0a, 0x00, 0x58, 0x71, 0x54, 0x72, 0x76, 0x30, 0x54, 0x72, 0x96, 0x0f}},
      {*Packet::Create(MessageCode::BoardStateRequest, int16_t{3}, 258),
       {0x08, 0x00, 0x22, 0x70, 0x57, 0x72, 0x56, 0x73, 0x76, 0x30}},
  };
  for (const auto& [packet, expected] : cases) {
    EXPECT_EQ(BytesOf(packet), expected) << static_cast<int>(packet.MessageCode);
  }
}

TEST(Packet, ReadsBackEveryKindOfField) {
  // A byte of 2 reads as true, and each character outside ASCII becomes one question mark, however
  // many bytes it takes in UTF-8.
  Packet packet(Packet::Create(MessageCode::GameOverResponse, uint8_t{2}, uint8_t{200}, int16_t{-7}, 1 << 30,
                               -1.25, "Señor 龍")
                    ->Bytes());
  EXPECT_EQ(packet.PopMessageCode(), MessageCode::GameOverResponse);
  EXPECT_TRUE(packet.PopBool());
  EXPECT_EQ(packet.PopByte(), 200);
  EXPECT_EQ(packet.PopInt16(), -7);
  EXPECT_EQ(packet.PopInt32(), 1 << 30);
  EXPECT_EQ(packet.PopDouble(), -1.25);
  EXPECT_TRUE(packet.HasMore());
  EXPECT_EQ(packet.PopString(), "Se?or ?");
  EXPECT_FALSE(packet.HasMore());
}

TEST(Packet, NeverReadsPastItsMessage) {
  const std::pair<const char*, Bytes> cases[] = {
      {"no length", {0x02, 0x00, 0x30, 0x72}},
      {"a text longer than the message", {0x05, 0x00, 0x30, 0x72, 0x02, 0x00, 0x1c}},
      {"a negative length", {0x05, 0x00, 0x30, 0x72, 0xff, 0xff, 0x1c}},
  };
  for (const auto& [name, bytes] : cases) {
    // The longer text leaves old bytes behind the end of the short message that overwrites it; a
    // read past the end could return those instead of throwing.
    const PacketPtr packet = Packet::Create(MessageCode::AuthorizeUserRequest, "somebody else's ticket");
    packet->Overwrite(bytes, Constants::HEADERSIZE);
    EXPECT_EQ(packet->PopMessageCode(), MessageCode::AuthorizeUserRequest);
    EXPECT_THROW(packet->PopString(), PacketError) << name;
  }
  // One byte is too short for a code, which gives Error and no exception.
  EXPECT_EQ(Packet(Bytes{0x01, 0x00, 0x38}).PopMessageCode(), MessageCode::Error);
}

TEST(Packet, FillsItsBufferAndNoMore) {
  // Two bytes each for the message length, the code and the text length.
  const std::string longest(Constants::PACKET_BUFFER_SIZE - 6, 'x');
  const PacketPtr packet = Packet::Create(MessageCode::DebugMessageResponse, longest);
  EXPECT_EQ(packet->Bytes().size(), Constants::PACKET_BUFFER_SIZE);
  EXPECT_THROW(packet->Push(true), PacketError);
  EXPECT_THROW(Packet::Create(MessageCode::DebugMessageResponse, longest + "x"), PacketError);
}

TEST(PacketManager, GrowsWhenDryAndTakesPacketsBack) {
  PacketManager::Initialize(2);
  {
    // The third packet finds the pool of two empty and makes it grow by two: three held and one
    // idle, four in all.
    const PacketPtr held[] = {Packet::Create(), Packet::Create(), Packet::Create()};
    EXPECT_EQ(PacketManager::IdleCount(), 1);
  }
  EXPECT_EQ(PacketManager::IdleCount(), 4);
}

class Framing : public testing::Test {
 protected:
  void Feed(ByteSpan read) {
    resolver.OnReceive(read, [this](Const<ByteSpan> message) {
      messages.emplace_back(message.Value.begin(), message.Value.end());
    });
  }

  MessageResolver resolver;
  std::vector<Bytes> messages;
};

TEST_F(Framing, FindsTheSameMessagesHoweverTheStreamIsSplit) {
  // Lengths 3, 0, 1 and 2, so an empty message is legal. The splits below include empty reads and
  // cuts inside a length.
  const Bytes stream = {3, 0, 1, 2, 3, 0, 0, 1, 0, 9, 2, 0, 7, 8};
  for (size_t first = 0; first <= stream.size(); ++first) {
    for (size_t second = first; second <= stream.size(); ++second) {
      messages.clear();
      Feed(ByteSpan(stream).first(first));
      Feed(ByteSpan(stream).subspan(first, second - first));
      Feed(ByteSpan(stream).subspan(second));
      ASSERT_THAT(messages, ElementsAre(Bytes{3, 0, 1, 2, 3}, Bytes{0, 0}, Bytes{1, 0, 9}, Bytes{2, 0, 7, 8}))
          << "split at " << first << " and " << second;
    }
  }
}

TEST_F(Framing, DiscardsTheReadThatHoldsAnImpossibleLength) {
  Bytes longest(Constants::PACKET_BUFFER_SIZE);
  longest[0] = 0xc6;
  longest[1] = 0x0d;
  Feed(longest);
  // 0x0dc6 is 3526, which with its own two bytes fills the buffer; 0x0dc7 is one too many, and
  // 0xffff is -1. The valid message behind such a length is lost with its read, but the next read
  // starts afresh.
  Feed(Bytes{0xc7, 0x0d, 1, 0, 5});
  Feed(Bytes{0xff, 0xff, 1, 0, 6});
  Feed(Bytes{1, 0, 7});
  EXPECT_THAT(messages, ElementsAre(longest, Bytes{1, 0, 7}));
}

// The smallest explosion report: seven int32 and one bool after the code.
TEST(Packet, KeepsTheWireBytesOfAnEmptyExplosionSummary) {
  const PacketPtr packet = Packet::Create(MessageCode::GemExplosionRequest);
  ExplosionChainInfo{.ChainCount = 1}.SerializeForMessage(*packet);
  const Bytes key = {0x54, 0x72, 0x76, 0x30};
  Bytes expected = {0x1f, 0x00, 0xc0, 0x70, 0x55, 0x72, 0x76, 0x30, 0x54};
  for (int zeros = 0; zeros < 6; ++zeros) {
    // Zero under the key gives the key itself. Code 2, chain count 4, bool 1 and six times 4 make
    // the 0x1f at the front.
    expected.insert(expected.end(), key.begin(), key.end());
  }
  EXPECT_EQ(BytesOf(*packet), expected);
}

}  // namespace
}  // namespace tarvocore
