/*
 * Lists the three modes a battle can run in.
 */
#pragma once

namespace tarvo {

enum class BattleMode { Default, AnimationTest, Simulation };

}  // namespace tarvo
