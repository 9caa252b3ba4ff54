#pragma once

namespace tarvo {

/// What a reward card shows. Up to `demo7` each name is also a reward id, in lower case.
enum class RewardFrameTypeId {
  gd,      ///< Gold.
  gm,      ///< Gems.
  tk,      ///< Tickets.
  bf,      ///< Blank fragments.
  ch = 5,  ///< A character.
  va,
  vt,
  xp,
  rp,  ///< Rank points.
  demo,
  demo2,
  demo3,
  demo4,
  demo5,
  demo6,
  demo7,
  sk,   ///< A costume.
  col,  ///< A costume's colour.
  skill,
  None,
};

}  // namespace tarvo
