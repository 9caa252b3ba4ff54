/*
 * Loads character models, icons and fades through CharacterLoader and checks what arrives, both
 * from packages and from raw assets. CharacterLoaderTest works on the real cast with local
 * packages. PuppetTest instead assembles a small invented character, which lets it try mirrored
 * attachments and faulty clips. Loads answer through callbacks, so the helpers wait for the answer
 * and hand it back as a return value.
 */
#include "game/battle/character/character_loader.h"

#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_player.h"
#include "engine/assets/resources.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "game/backend/game_data.h"
#include "game/battle/character/skin_fader.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "support/backend_test.h"
#include "support/local_packages.h"

namespace tarvo {
namespace {

class CharacterLoaderTest : public BackendTest {
 protected:
  CharacterLoaderTest() : BackendTest({.Content = true}) {
    LogIn();
    UseLocalPackages(*this);
  }

  // Waits until the loader calls done. A failed load must also call it, with null, or the wait
  // would not be answered.
  Node* Load(const std::string& id, AnimType type = AnimType::Select, const std::string& skin = "",
             int color = 0, bool mirrored = false) {
    return Await<Node*>(
        [&](auto done) { CharacterLoader::LoadModelWithAnimator(id, type, done, skin, color, mirrored); });
  }

  // A null icon becomes the text "none", so that a missing icon can be compared like a name.
  template <class Start>
  std::string IconName(Start start) {
    const auto icon = Await<std::shared_ptr<Sprite>>(start);
    return icon ? icon->Name() : "none";
  }

  // Reads the first skinned renderer below the model, through its shared material, so a change
  // made by a fader shows up here.
  static Color ColorOf(Node& model, std::string_view property) {
    return model.GetInChildren<SkinnedMeshRenderer>()->SharedMaterial()->GetColor(property);
  }

  // Takes the first entry of the colour set, which the tests compare with _Color1. An unknown
  // model, an index past the list or a text that is no colour throws.
  static Color FirstColorOf(const std::string& modelId, int colorIndex) {
    return Color::Parse(CharacterLoader::SkinColors()->at(modelId).at(colorIndex).at(0)).value();
  }
};

TEST_F(CharacterLoaderTest, EveryCharacterLoadsForEveryUse) {
  const std::pair<AnimType, const char*> uses[] = {{AnimType::Battle, "_aoc"},
                                                   {AnimType::Support, "_support_aoc"},
                                                   {AnimType::Select, "_select_aoc"},
                                                   {AnimType::Info, "_info_aoc"}};
  for (const auto& character : GameData::CharacterDB().GetAllCharacters()) {
    for (const auto& [type, suffix] : uses) {
      Node* model = Load(character.ID, type);
      ASSERT_TRUE(model && model->Get<Animator>()) << character.ID << suffix;
      EXPECT_EQ(model->Get<Animator>()->Controller()->Name(), character.ID + suffix);
      const auto* events = model->Get<AnimationStateEventController>();
      // Models for the select screen are the only ones that come without an event controller.
      EXPECT_EQ(events != nullptr, type != AnimType::Select) << character.ID << suffix;
      if (events && type == AnimType::Battle) {
        EXPECT_FALSE(events->GetStateEvents(NameHash("Attack_1")).empty()) << character.ID;
      }
      // Without this, four copies of each character would pile up in the scene.
      model->Destroy();
    }
  }
}

TEST_F(CharacterLoaderTest, RequestsForOneModelGetTheirOwnCopiesAndColoursInOrder) {
  std::vector<Node*> models;
  // The three requests start without waiting for each other, and the checks below rely on answers
  // in the order of asking. Index 99 lies past the colour list and falls back to the colour set at
  // 0.
  for (const int color : {2, 1, 99}) {
    const auto keep = [&](Node* model) { models.push_back(model); };
    CharacterLoader::LoadModelWithAnimator("vekt_01", AnimType::Select, keep, "vekt_02", color);
  }
  WaitUntil([&] { return models.size() == 3; });
  EXPECT_EQ(models[0]->Name(), "vekt_02");
  EXPECT_EQ(ColorOf(*models[0], "_Color1"), FirstColorOf("vekt_02", 2));
  EXPECT_EQ(ColorOf(*models[1], "_Color1"), FirstColorOf("vekt_02", 1));
  EXPECT_EQ(ColorOf(*models[2], "_Color1"), FirstColorOf("vekt_02", 0)) << "as it was modelled";
}

// Covers an unknown character, an unknown skin and a skin name that leads to no model. The last
// case differs: the model does arrive, only without an Animator.
TEST_F(CharacterLoaderTest, WhatIsMissingIsAnsweredWithNothing) {
  EXPECT_EQ(Load("nobody_01"), nullptr);
  EXPECT_EQ(Load("vekt_01", AnimType::Battle, "vekt_99"), nullptr);
  EXPECT_EQ(Load("vekt_01", AnimType::Battle, "arena_icons"), nullptr);
  EXPECT_EQ(Load("vekt_01", AnimType::EditorBattle)->Get<Animator>(), nullptr)
      << "no controller: a bare model";
}

TEST_F(CharacterLoaderTest, TheSevenLatestModelsKeepTheirPackages) {
  // The first seven loads fill the list. Loading vekt_01 again makes it the most recent, so
  // brume_01 is now the oldest, and trisk_01, the eighth different model, pushes it out.
  for (const char* id : {"vekt_01", "brume_01", "halrin_01", "oska_01", "mobey_01", "pelva_01", "doral_01",
                         "vekt_01", "trisk_01"}) {
    Load(id)->Destroy();
  }
  // Unloading everything spares the packages of the remembered models, so only brume_01 is gone.
  AssetBundleManager::UnloadAllAssetBundles();
  EXPECT_FALSE(AssetBundleManager::IsAssetBundleLoaded("brume_01"));
  EXPECT_TRUE(AssetBundleManager::IsAssetBundleLoaded("halrin_01"));
  EXPECT_TRUE(AssetBundleManager::IsAssetBundleLoaded("vekt_01"));

  // Unloading by name does take away a remembered package, and the next load must cope with that.
  AssetBundleManager::UnloadAssetBundle("vekt_01", true, false);
  EXPECT_NE(Load("vekt_01"), nullptr);
}

TEST_F(CharacterLoaderTest, FindsIconsAndModelsInEitherMode) {
  const std::string skill = GameData::CharacterDB().GetAllAbilities().front().Id;
  // Raw mode has to come first: the check below expects the package of vekt_01 not to be loaded
  // there, and the second pass loads it.
  for (const bool raw : {true, false}) {
    SCOPED_TRACE(raw ? "raw assets" : "packages");
    AssetBundleManager::SetUseRawAssets(raw);
    // Each mode loads another character, so the second pass cannot be answered with the model from
    // the first.
    EXPECT_NE(Load(raw ? "oska_01" : "vekt_01")->Get<Animator>(), nullptr);
    EXPECT_EQ(AssetBundleManager::IsAssetBundleLoaded("vekt_01"), !raw);

    const auto icon = [&](const char* id, IconType type) {
      return IconName([&](auto done) { CharacterLoader::LoadIcon(id, type, done); });
    };
    EXPECT_EQ(icon("vekt_02", IconType::CharacterPortrait), "vekt_02_cp_01");
    EXPECT_EQ(icon("vekt_01", IconType::HealthbarSupport), "vekt_01_cp_02");
    EXPECT_EQ(icon("vekt_01", IconType::None), "none");
    EXPECT_EQ(IconName([&](auto done) {
                CharacterLoader::LoadSkillIcon("vekt_01", skill, SkillIconType::Full, done);
              }),
              skill);
    EXPECT_EQ(IconName([&](auto done) {
                CharacterLoader::LoadSkillIcon("vekt_01", skill, SkillIconType::Mini, done);
              }),
              skill + "_mini");
    // Here the icon is asked for by number instead of by ability: 4 gives a portrait of the
    // character and 5 has no icon.
    EXPECT_EQ(IconName([](auto done) { CharacterLoader::LoadSkillIcon("vekt_01", 4, done); }),
              "vekt_01_cp_03");
    EXPECT_EQ(IconName([](auto done) { CharacterLoader::LoadSkillIcon("vekt_01", 5, done); }), "none");
  }
}

TEST_F(CharacterLoaderTest, TheFaderDarkensOnlyTheModelThatItIsUnder) {
  Spawn(R"({"position": [0, 1, 7], "rotation": [0, 180, 0], "Camera": {"fieldOfView": 40}})");
  // Two copies of one model, because a fade written to a material that they share would darken
  // both.
  Node& first = *Load("vekt_01");
  Node& second = *Load("vekt_01");
  first.SetPosition({-0.6f, 0, 0});
  second.SetPosition({0.6f, 0, 0});
  const Color plain = ColorOf(first, "_Color");

  CharacterLoader::AddFadeToCharacter(first);
  Node& fader = first.GetInChildren<SkinFader>()->GetNode();
  Screenshot("skin_fader");
  EXPECT_LT(ColorOf(first, "_Color").r, plain.r);
  EXPECT_EQ(ColorOf(second, "_Color"), plain);
  // No frame runs between the move and the checks, so the old parent must get its colour back, and
  // the new one darken, within SetParent itself.
  fader.SetParent(&second);
  EXPECT_EQ(ColorOf(first, "_Color"), plain);
  EXPECT_NE(ColorOf(second, "_Color"), plain);
  fader.SetActive(false);
  EXPECT_EQ(ColorOf(second, "_Color"), plain);
}

/// A made-up character among the built-in resources, found in raw-asset mode.
class PuppetTest : public EngineTest {
 protected:
  // Nothing is visible to the loader until Mount. Two attachments are meant to fail: the model has
  // no "tail", and no "hat" for the second effect to depend on.
  PuppetTest() : EngineTest({.Content = true}) {
    Add("pip", "pip_modified", "template", R"({"children": [{"name": "l_hand"}, {"name": "r_hand"}]})");
    Add("pip", "glow", "template", "{}");
    Add("pip", "pip_def", "character_definition",
        R"({"id": "pip", "audioBank": "Master Bank", "persistEffects": [
        {"effectTemplate": "glow",
         "attachment": [{"attachName": "l_hand", "positionOffset": [1, 2, 3]}, {"attachName": "tail"}]},
        {"effectTemplate": "glow", "dependsOnGameObject": "hat", "attachment": [{"attachName": "r_hand"}]}]})");
    Add("pip_anims", "pip_aoc", "animator", R"({"states": {"Idle": {}}})");
    Add("pip_icons", "pip_cp_02", "embedded_sprite", R"({"sprite": "ui/skin/white"})");
  }

  // Records the asset twice, as a resource entry and as a path in its bundle, since raw mode finds
  // assets by way of the bundle list. Calls after Mount have no effect.
  void Add(const std::string& bundle, const std::string& name, const std::string& kind,
           const std::string& json) {
    entries.push_back({name, kind, ".json", json});
    paths[bundle].push_back({"Assets/Resources/" + name + ".json"});
  }

  void Mount() {
    std::vector<AssetBundleToolSerializedModel> bundles;
    for (const auto& [name, items] : paths) {
      bundles.push_back({.bundleName = name, .pathsToBundle = items});
    }
    const std::string config = Json::Object({{"bundles", ToJson(bundles)}}).Dump();
    // The new list replaces the whole configuration, so only the puppet's bundles are known
    // afterwards. The entry must exist, as the result of find is used unchecked, and it must be
    // rewritten before mounting.
    std::ranges::find(entries, "AssetBundlesConfig", &AssetData::Path)->Bytes = config;
    Resources::Mount(entries);
    AssetBundleManager::SetUseRawAssets(true);
  }

  Node* LoadMirrored() {
    Mount();
    // Copies of an Answer share one result, so the copy given to the loader fills this one.
    // HasArrived tells an answer of null from no answer yet, which FaultyClipsLeaveNoModelBehind
    // needs.
    const Answer<Node*> model;
    CharacterLoader::LoadModelWithAnimator("pip", AnimType::Battle, model, "", 0, true);
    WaitUntil([&] { return model.HasArrived(); });
    return model.await_resume();
  }

  // Starts from the built-in entries, so resources such as "ui/skin/white" can still be found
  // after mounting.
  std::vector<AssetData> entries = Resources::Entries();
  std::map<std::string, std::vector<AssetBundleItem>> paths;
};

TEST_F(PuppetTest, AMirroredModelHasItsEffectsClipsAndBank) {
  Add("pip_anims", "pip_anim", "custom_animation_group", R"({"AnimTypes": ["Victory"], "AnimObjects": [
      {"PathNames": ["l_hand"], "PropertyNames": ["m_LocalPosition.x"],
       "Paths": [{"Curves": [{"Type": "Transform", "Curve": [[0, 4], [1, 4]]}]}]}]})");
  Node& model = *LoadMirrored();

  // The effect defined for l_hand moves to r_hand, with its x offset turned from 1 to -1. The one
  // that needs the hat would have moved to l_hand, so no children there shows that it was left
  // out.
  ASSERT_EQ(model.Find("r_hand")->ChildCount(), 1);
  EXPECT_EQ(model.Find("r_hand/glow")->LocalPosition(), Vec3(-1, 2, 3));
  EXPECT_EQ(model.Find("r_hand/glow")->LocalScale(), Vec3(-1, 1, 1));
  EXPECT_EQ(model.Find("l_hand")->ChildCount(), 0);
  EXPECT_TRUE(AudioManager::instance()->IsBankLoaded("Master Bank"));
  AudioManager::instance()->UnloadCharacterBanks();
  EXPECT_FALSE(AudioManager::instance()->IsBankLoaded("Master Bank"));

  // The curve is 4 at both ends, so the exact time of the sample does not matter; mirroring turns
  // it into -4.
  model.Get<ClipPlayer>()->Play("Victory");
  RunFrames(2);
  EXPECT_EQ(model.Find("l_hand")->LocalPosition().x, -4);
}

TEST_F(PuppetTest, FaultyClipsLeaveNoModelBehind) {
  // One animation type with no animation objects: the lengths 1 and 0 do not match. The load must
  // log this, answer null and remove the model it had already made.
  Add("pip_anims", "pip_anim", "custom_animation_group", R"({"AnimTypes": ["Victory"]})");
  EXPECT_EQ(LoadMirrored(), nullptr);
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Anim data lengths dont match")));
  EXPECT_FALSE(FindNode("pip_modified"));
}

TEST_F(PuppetTest, AnIconMayBeAWrappedSprite) {
  Mount();
  std::shared_ptr<Sprite> icon;
  // There is no wait here, so in raw mode the callback has to run before LoadIcon returns. The
  // wrapper must yield the very sprite it names, not a copy.
  CharacterLoader::LoadIcon("pip", IconType::HealthbarSupport, [&](auto sprite) { icon = sprite; });
  EXPECT_EQ(icon, Resources::Require<Sprite>("ui/skin/white"));
}

}  // namespace
}  // namespace tarvo
