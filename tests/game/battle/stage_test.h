/*
 * Prepares battle data and local packages, then lets a test load an arena, bring in characters and
 * wait for their animations, working through the one BattleManager instance. ShowArena and Enter
 * start loads that finish later and return only once the result can be used. A test that needs no
 * picture can call Enter without ShowArena.
 */
#pragma once

#include "core/combat/player_loadout.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/backend/game_data.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "support/local_packages.h"
#include "support/screen_test.h"
#include "support/title_data.h"

namespace tarvo {

/// Real characters on the stage, with no boards, no HUD and no referee.
class StageTest : public ScreenTest {
 protected:
  static constexpr int FULL_HEALTH = 1000;

  StageTest() {
    GameData::SetBattle(RealBattleData());
    GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVPOnline;
    UseLocalPackages(*this);
  }

  static BattleManager& Director() { return *BattleManager::instance(); }

  /// Loads the arena, and shows its picture where the HUD would.
  void ShowArena(std::string id) {
    Node& screen = Spawn(R"({"style": "screen", "children": [
        {"name": "Backdrop", "style": "backdrop"}, {"name": "Arena", "rect": {"top": 0, "height": 710}, "RawImage": {}}]})");
    // The screen has to survive a scene change while the arena loads, or there would be nothing
    // left to show the picture.
    screen.KeepAcrossScenes();
    screen.Get<Canvas>()->SetCamera(CameraManager::instance()->UICamera);
    // The UI camera draws only the UI layer, so the characters reach the screen through the arena
    // texture and are not drawn a second time.
    CameraManager::instance()->UICamera->CullingMask = Layers::Mask(Layers::UI);
    RawImage& picture = *screen.GetInChildren<RawImage>();
    // Subscribing comes before InitArenaRendering so that the first texture is not missed. The
    // size given there has the same height, 710, as the Arena rectangle.
    Director().onArenaTextureReady.Subscribe(&picture,
                                             [&picture](auto texture) { picture.SetTexture(texture); });
    Director().InitArenaRendering({1080, 710}, nullptr);

    BattleParameters parameters(BattleMode::Default, WithSkill("vekt_01", "_sp_01"),
                                WithSkill("vekt_01", "_sp_01"));
    parameters.Arena = std::move(id);
    Director().LoadArena(parameters, {});
    // The character light serves as the sign that the arena has finished loading.
    WaitUntil([] { return Director().CharacterDirectionalLight != nullptr; }, "the arena");
  }

  // The skill is a suffix to the character's id: "vekt_01" with "_sp_01" gives "vekt_01_sp_01".
  static tarvocore::PlayerLoadout WithSkill(const std::string& id, const std::string& skill) {
    tarvocore::PlayerLoadout loadout;
    loadout.MainCharacterID = id;
    loadout.SkillIDs = {id + skill};
    return loadout;
  }

  /// A main character, or the first support of its side.
  BattleCharacterController& Enter(const std::string& id, bool isLeft, bool isMain = true) {
    // The load callback writes to this local by reference, so the wait below must see the model
    // arrive before the method returns.
    Handle<Node> model;
    Director().LoadCharacter({isLeft, id, 0, 1, {}, true}, isMain, 0,
                             [&model](Node* loaded) { model = loaded; });
    WaitUntil([&] { return model != nullptr; }, id);
    auto& character = *model->GetInParent<BattleCharacterController>();
    character.SetHealth(FULL_HEALTH, -1);
    // Main characters also need their underlay, which can arrive after the model; supports do not
    // wait for one.
    if (isMain) WaitUntil([&] { return character.CinematicUnderlay != nullptr; }, "the underlay");
    RunFrames(3);
    return character;
  }

  // Both the controller and its state machine must have got there: the type has to match and the
  // state must have played at least `share` of its length, so 0.5 means halfway. The default
  // accepts the state as soon as it begins.
  void WaitForState(const BattleCharacterController& character, CharacterAnimType type, float share = 0) {
    WaitUntil(
        [&] {
          return character.CurrentAnimationState == type &&
                 character.StateMachine->CurrentState().NormalizedTime >= share;
        },
        EnumName(type), 10);
  }
};

}  // namespace tarvo
