#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

/// Marks the node of a scene on which a log is shown. It has no behaviour of its own.
class LogViewer : public Component {};

const RegisterComponent<LogViewer> REGISTRATION("LogViewer");

}  // namespace
}  // namespace tarvo
