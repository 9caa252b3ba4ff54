#pragma once

#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/backend/skills/skill_level_up_manager.h"
#include "game/characters/description/description_screen.h"
#include "game/characters/loadout_element.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/store.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/battle_test.h"

namespace tarvo {

/// A new player with every package, the screen system, the store and the skill level-up service, who opens
/// character descriptions directly.
class DescriptionFixture : public BattleTest {
 protected:
  DescriptionFixture() {
    LoadPlayer();
    Node& managers = Node::Create("CharacterManagers");
    managers.Add<TutorialManager>();
    managers.Add<SkillLevelUpManager>();
    managers.Add<Store>().Initialize({}, [] { ADD_FAILURE() << "The store did not load"; });
    WaitForBackend();
  }

  static UIManager& Ui() { return *UIManager::instance(); }

  /// Hands the player these rewards, such as "GM=200", as the backend grants a gift at start-up.
  void Give(const std::vector<std::string>& rewards) {
    std::vector<std::string> arguments = {Session().PlayFabId};
    arguments.insert(arguments.end(), rewards.begin(), rewards.end());
    ASSERT_EQ(server.Gift(arguments), 0) << server.Log();
    BackendClient::Current().ExecuteCloudScript({"grantGiftItems"}, {}, {});
    WaitForBackend();
    LoadPlayer();
  }

  static LoadoutCharacter Character(const std::string& id) {
    return {GameData::CharacterDB().GetCharacter(id),
            std::make_shared<tarvocore::PlayerCharacter>(*UserData().GetPlayerCharacter(id))};
  }

  /// Opens the description as the loadout widget does, in the look that the character wears.
  DescriptionScreen& OpenDescription(const std::string& id) {
    const auto& record = *UserData().GetPlayerCharacter(id);
    Ui().ShowScreen(ScreenNames::CharacterDescription,
                    {Character(id), record.GetCachedSkin(), record.GetCachedColor(record.GetCachedSkin())});
    return WaitForDescription();
  }

  DescriptionScreen& WaitForDescription() {
    WaitUntil(
        [] {
          const auto* screen = Ui().GetScreen<DescriptionScreen>(ScreenNames::CharacterDescription);
          return screen && screen->CurrentState() == TarvoScreen::ScreenState::Update && !screen->Busy();
        },
        "the description with its model");
    RunSeconds(0.5);
    return *Ui().GetScreen<DescriptionScreen>(ScreenNames::CharacterDescription);
  }

  void Leave() {
    // The back key does nothing while the screen is busy, as with a model on its way.
    WaitUntil([] { return !Ui().GetScreen<DescriptionScreen>(ScreenNames::CharacterDescription)->Busy(); },
              "the description to rest");
    PressKey(Key::Escape);
    WaitUntil([] { return !Ui().IsShowing(ScreenNames::CharacterDescription); }, "the description to close");
  }

  static std::string TextOf(std::string_view path) {
    const Node* node = FindNode(path);
    return node && node->IsActiveInHierarchy() ? node->Get<Label>()->Text() : "(hidden)";
  }

  /// The balances as the backend has them.
  std::map<std::string, int> ServerWallet() {
    const auto mine = UserData().VirtualCurrencies;
    LoadPlayer();
    auto theirs = UserData().VirtualCurrencies;
    EXPECT_EQ(mine, theirs) << "the wallet on screen is the server's";
    return theirs;
  }
};

}  // namespace tarvo
