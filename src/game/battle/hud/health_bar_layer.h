#pragma once

namespace tarvo {

/// Which layers of a health bar a change moves. The top one shows a result as soon as the referee reports
/// it; the bottom one follows when the attack lands.
enum class HealthBarLayer { AllImmediate, All, Top, Bottom };

}  // namespace tarvo
