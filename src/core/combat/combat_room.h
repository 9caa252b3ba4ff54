#pragma once

namespace tarvo {
class RandomSource;
}

namespace tarvocore {

class BattleData;
class Packet;

/// What the skills need of the referee's room. They call it only while the room holds its lock.
class CombatRoom {
 public:
  virtual ~CombatRoom() = default;

  virtual const BattleData& Data() const = 0;
  virtual tarvo::RandomSource& Random() = 0;
  virtual bool IsRemoteServer() const = 0;
  virtual void SendToPlayer(const Packet& packet, int side) = 0;
};

}  // namespace tarvocore
