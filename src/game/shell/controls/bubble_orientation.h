#pragma once

namespace tarvo {

/// The side of its target on which a tooltip sits.
enum class BubbleOrientation { Bottom, Right, Top, Left };

}  // namespace tarvo
