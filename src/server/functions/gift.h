#pragma once

#include "core/progression/reward.h"

namespace tarvo {

class Backend;

/// Queues the gift that a player, named by id, user name or display name, is shown and granted after the next
/// log-in. Throws for an unknown player, a gift that cannot be granted, or while another one waits.
void QueueGift(Backend& backend, const std::string& who, const tarvocore::StartupGift& gift);

}  // namespace tarvo
