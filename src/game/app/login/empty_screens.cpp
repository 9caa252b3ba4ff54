// Two screens that only keep their names: nothing opens them, and they do nothing.
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {
namespace {

class TitleSelectionScreen : public TarvoScreen {
  Routine Init(ScreenOptions) override { co_await NextFrame(); }
};

class SelectAccountScreen : public TarvoScreen {
  Routine Init(ScreenOptions) override { co_await NextFrame(); }
};

const RegisterComponent<TitleSelectionScreen> TITLE_SELECTION("TitleSelectionScreen");
const RegisterComponent<SelectAccountScreen> SELECT_ACCOUNT("SelectAccountScreen");

}  // namespace
}  // namespace tarvo
