#pragma once

#include "game/backend/title/narrative_sequence_manager.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class Image;
class Label;

/// The overlay that plays a dialogue, typing out one line for each tap. It takes no options: the opener calls
/// `Initialize` once it is set up.
class NarrativeSequenceScreen : public TarvoScreen {
 public:
  static constexpr const char* BundleName = "narrative";
  static constexpr const char* ControllerSuffix = "_controller";
  static constexpr const char* DefaultEmote = "default";
  static constexpr const char* PlayerCharacterIcon = "player";

  void Describe(Fields& fields) override;

  /// `onClose` runs once, when the screen unloads. An unknown or empty sequence closes at once.
  void Initialize(const std::string& sequenceId, std::function<void()> onClose);
  /// Hurries the typing, or goes on to the next line.
  void Next();
  void Unload() override;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  struct SideView {
    void Describe(Fields& fields);

    Handle<Node> Side;
    Handle<Label> Message;
    Handle<Image> Character;
    Handle<Animator> AnimatedCharacter;
  };

  void Reset();
  void PopulateScreen();
  Routine DisplayingText(Handle<Label> label, std::string term);
  static Routine ShowCharacter(Handle<Image> picture, std::string characterId);
  static Routine ShowFigure(Handle<Animator> figure, NarrativeLine line);

  std::vector<SideView> Sides;  // By `NarrativeLineSideType`.
  float NormalSecondsPerCharacter = 0.1f;
  float FastSecondsPerCharacter = 0.01f;

  std::shared_ptr<const NarrativeSequence> currentSequence;
  int currentLineIndex = 0;
  float SecondsPerCharacter = 0;
  RoutineHandle typing;
  RoutineHandle speakerLoad;
  std::function<void()> OnClose;
};

}  // namespace tarvo
