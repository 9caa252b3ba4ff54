#include "game/backend/title/arenas.h"
#include "game/devtools/screens/dev_screen.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

// Without title data there is no "ArenaData", and the list of arenas is empty, as it is for an empty value.
TEST_F(EngineTest, TheDeveloperScreenHasNoNextArenaWhileNoArenaIsListed) {
  ASSERT_TRUE(Arenas::All().empty());
  auto& screen = Spawn("{}").Add<DevScreen>();
  screen.SelectNextArena();
  screen.SelectNextArena();
  EXPECT_EQ(screen.SelectedArenaIndex, 0);
}

}  // namespace
}  // namespace tarvo
