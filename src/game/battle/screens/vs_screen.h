#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/rules/gem_color_code.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class BattleCharacterController;
class DropGemDisplay;
class Image;
class Label;
class Renderer;
class VsLogo;

/// The intro of a match: the two main characters take the stage in turn, between their players' names and
/// ranks. Then it tells the referee that this client is ready, and closes. Its one option is a
/// `std::shared_ptr<const BattleParameters>`.
class VsScreen : public TarvoScreen {
 public:
  static constexpr std::string_view ANIM_PARAM_IS_PVP = "IsPvP";
  static constexpr std::string_view ANIM_PARAM_IS_READY = "IsReady";
  static constexpr std::string_view ANIM_PARAM_HAS_RANK = "HasRank";
  static constexpr std::string_view RAMP_PROPERTY_NAME = "_Ramp";

  void Describe(Fields& fields) override;
  void Unload() override;

  /// The opponent is a person.
  bool IsPvp() const { return battle->Player2UserInfo.has_value(); }
  void ShowCharacterName(int playerID, bool visible);
  void ShowVSLogo();
  void HideVSLogo();
  /// The counter gems that a side's main character drops, or none when it is not in the database.
  static const std::vector<tarvocore::GemColorCode>* GetDropPattern(
      const BattleParameters::Characters& characters);

 protected:
  void OnCreate() override;
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  using UserInfo = std::optional<BattleParameters::UserInfo>;

  struct Side {
    Handle<Label> nameText;
    Handle<Label> pointsText;
    std::vector<Handle<Image>> rankImages;
    Handle<DropGemDisplay> dropGemDisplay;
    /// Shown when this side's rank sets the look of the screen.
    std::vector<Handle<Node>> biasGroup;
  };

  void ShowBiasRank();
  void ShowDropPattern(int playerID) const;
  static void ConfigureIntroProfileWithUserInfo(const UserInfo& userInfo, const std::string& characterName,
                                                const Side& side);
  Routine PlaySequence();
  /// Starts a side's `Intro_1` and listens to its updates and exits, from the first point on.
  void StartIntro(int playerID);
  void StopListening(BattleCharacterController& character);
  /// True when `eventTriggerRatios` has a point left that the intro has come to; then passes that one point.
  bool PassIntroPoint(CharacterAnimType animType, float normalizedTime, int& reached);
  void OnLeftIntroUpdate(CharacterAnimType animType, float normalizedTime);
  void OnLeftIntroExit(CharacterAnimType animType);
  void OnRightIntroUpdate(CharacterAnimType animType, float normalizedTime);
  void OnRightIntroExit(CharacterAnimType animType);
  /// Gives the left character back its looks and the screen, when its intro never came to an end.
  void ReleaseLeftIntro();
  void OnAnimationSequenceExit(int /*state*/, int /*tag*/) { hasFinishedAnimating = true; }

  std::array<Side, 2> sides;
  Handle<VsLogo> vsBackground;
  Handle<Label> rankText;
  /// Take the colours of the rank.
  std::vector<Handle<Renderer>> swirls;
  /// Points in the normalized time of an intro.
  std::array<float, 5> eventTriggerRatios = {0.2f, 0.35f, 0.65f, 0.8f, 0.975f};

  std::shared_ptr<const BattleParameters> battle;
  /// The next of `eventTriggerRatios` that the running intro is to come to.
  int triggerIndex = 0;
  std::array<bool, 2> hasIntroEnded = {};
  /// The left intro has been left: its character is hidden and shows itself again.
  bool hasLeftIntroExited = false;
  bool isComplete = false;
  bool hasFinishedAnimating = false;
};

}  // namespace tarvo
