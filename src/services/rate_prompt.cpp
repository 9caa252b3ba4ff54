/*
 * Turns a request for a review into one event with the store's address.
 */
#include "services/rate_prompt.h"

#include "services/event_file.h"

namespace tarvo {

void RatePrompt::RequestReview(const std::string& storeUrl) {
  EventFile::Append("rating", "request", "review", {{"url", storeUrl}});
}

}  // namespace tarvo
