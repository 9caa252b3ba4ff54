#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Image;

/// The overlay above a character's model on its description screen: the costume button or, for a costume that
/// the player does not own, a lock and a veil over the model. No options.
class CharacterSkinLock : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  bool IsSkinLocked() const { return isSkinLocked; }
  void SetSkinLocked(bool value);
  bool IsInCostumeMenu() const { return isInCostumeMenu; }
  void SetInCostumeMenu(bool value);
  bool IsShown() const { return isShown; }
  void SetShown(bool value);
  void SetModel(Node& model);

  void Exposed_ShowCostumes() { OnCostumesClicked(); }

  Event<> OnCostumesClicked;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  /// Made anew when it has gone with the model that it hung under.
  Node& Fader();
  void Refresh();

  Handle<Image> lockIcon;
  Handle<Image> costumeIcon;
  Handle<Node> skinFader;
  bool isSkinLocked = false;
  bool isInCostumeMenu = false;
  bool isShown = false;
};

}  // namespace tarvo
