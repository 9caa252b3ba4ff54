/*
 * Registers a debug screen and six console-style screens by name and binds the handlers that their
 * templates call. All of them take their set-up from StubScreen, which waits one frame and reads
 * no options. The only handlers with an effect are the Exposed_Back ones, which call Exit.
 */
#include "game/devtools/screens/stub_screens.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;

const RegisterComponent<DebugScreen> DEBUG_SCREEN("DebugScreen");
const RegisterComponent<ConsoleArcadeScreen> CONSOLE_ARCADE("ConsoleArcadeScreen");
const RegisterComponent<ConsoleHomeScreen> CONSOLE_HOME("ConsoleHomeScreen");
const RegisterComponent<ConsoleHowToPlayScreen> CONSOLE_HOW_TO_PLAY("ConsoleHowToPlayScreen");
const RegisterComponent<ConsoleLocalMatchScreeen> CONSOLE_LOCAL_MATCH("ConsoleLocalMatchScreeen");
const RegisterComponent<ConsoleOnlineMatchScreen> CONSOLE_ONLINE_MATCH("ConsoleOnlineMatchScreen");
const RegisterComponent<ConsoleSettingsScreen> CONSOLE_SETTINGS("ConsoleSettingsScreen");

}  // namespace

Routine StubScreen::Init(ScreenOptions /*options*/) {
  co_await NextFrame();
}

DebugScreen::DebugScreen()
    : SkillIDArray{SkillID::SkillA, SkillID::SkillB, SkillID::SkillSuper, SkillID::SkillSupportA,
                   SkillID::SkillSupportB} {}

void DebugScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Handler("TogglePauseGame", &DebugScreen::TogglePauseGame);
  fields.Handler("ToggleMatchTimer", &DebugScreen::ToggleMatchTimer);
  fields.Handler("UpdateMatchTimer", &DebugScreen::UpdateMatchTimer);
  fields.Handler("Exposed_Back", &DebugScreen::Exposed_Back);
}

// The six console screens inherit this description, so a handler bound here reaches all of them.
// An override must call it to keep Exposed_Back.
void ConsoleScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Handler("Exposed_Back", &ConsoleScreen::Exposed_Back);
}

}  // namespace tarvo
