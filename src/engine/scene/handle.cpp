/*
 * Keeps the throw for empty handles out of the `Handle` template.
 */
#include "engine/scene/handle.h"

#include <stdexcept>

namespace tarvo {

void ThrowEmptyHandle() {
  throw std::logic_error("followed a handle that is empty or whose target was destroyed");
}

}  // namespace tarvo
