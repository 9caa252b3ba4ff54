#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class GachaRewardsScreen;

/// Opens the chest screen with the nearest chest to `chestIndex` that there is, or with none, and answers it
/// once it is set up. Nothing opens if `opener` has gone by the time that the chests are loaded.
void ShowChest(Component& opener, int chestIndex, bool asksForTap,
               std::function<void(Handle<GachaRewardsScreen>)> onShown);

}  // namespace tarvo
