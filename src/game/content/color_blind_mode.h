#pragma once

namespace tarvo {

/// The colours of the gems that the player has chosen, each of which has its own affinity definition. The
/// player's options store it.
enum class ColorBlindMode { Default, RedGreen, _Count };

}  // namespace tarvo
