#pragma once

#include <map>
#include <string>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Camera;
class Label;

/// Shows the player's active team as three models in a panel, each with its level, and opens the description
/// of a tapped slot. It owns the models it loads. Slots without an anchor show nothing, which leaves a panel
/// that only opens descriptions.
class CharacterModelPanel : public Component {
 public:
  enum class ModelType { MainCharacter, Support1, Support2 };

  void Describe(Fields& fields) override;

  /// 0 the main character, 1 and 2 the supports.
  void OpenDescriptionScreen(int index);
  Routine UpdateCharacterModels();
  void UpdateCharacterModel(const std::string& characterId, const std::string& skinId, int colorIndex,
                            Node* anchor, ModelType type, float scale);
  void RemoveModel(ModelType type);
  void ClearLoadedModels();
  static void FaceCamera(Node& target, const Camera& camera);

  int ModelsLoading() const { return modelsLoading; }
  Node* LoadedModel(ModelType type) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Slot {
    Node* anchor;
    float scale;
    Node* levelContainer;
    Label* levelLabel;
  };

  Slot SlotOf(ModelType type) const;
  void OnCharactersChanged();
  void ShowModel(Node& model, ModelType type, int level);

  Handle<Node> characterMainModelPosition;
  Handle<Node> characterSupport1ModelPosition;
  Handle<Node> characterSupport2ModelPosition;
  float characterMainModelScale = 15;
  float characterSupport1ModelScale = 15;
  float characterSupport2ModelScale = 15;
  Handle<Node> characterMainModelLevelContainer;
  Handle<Node> characterSupport1LevelContainer;
  Handle<Node> characterSupport2LevelContainer;
  Handle<Label> characterMainModelLevelLabel;
  Handle<Label> characterSupport1LevelLabel;
  Handle<Label> characterSupport2LevelLabel;
  bool disableAutoUpdate = false;

  std::map<ModelType, Handle<Node>> LoadedModels;
  /// The latest load of each slot, so that an older one that answers late is dropped.
  std::map<ModelType, int> latestLoad;
  int modelsLoading = 0;
};

}  // namespace tarvo
