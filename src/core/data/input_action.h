#pragma once

#include <cstdint>

namespace tarvocore {

/// What a player asks for. The tutorial's title data lists these by number.
enum class InputAction : std::uint8_t {
  none,
  exit,
  left,
  right,
  speedUpEnable,
  speedUpDisable,
  drop,
  pause,
  rotateClock,
  rotateCounter,
  lose,
  chargeSkills,
  chargeSkill1,
  chargeSkill2,
  chargeSuper,
  chargeSupport1,
  chargeSupport2,
  useSkill1,
  useSkill2,
  useSuper,
  useSupport1,
  useSupport2,
  cheatA,
  cheatB,
};

}  // namespace tarvocore
