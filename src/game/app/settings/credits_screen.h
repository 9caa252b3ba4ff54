#pragma once

#include <string>
#include <vector>

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class ScrollView;

/// Rolls the credits, waits while the player scrolls them, and closes at their end. Each line of the resource
/// "credits" is the key of a template, a comma and the texts for it, which may be text keys.
class CreditsScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// The texts in the rest of a line with that key.
  static std::vector<std::string> ReadColumns(std::string_view key, std::string_view rest);

 protected:
  Routine Init(ScreenOptions options) override;
  void OnUpdate() override;

 private:
  struct FieldTemplate {
    std::string DataKey;
    Handle<Node> TemplateObject;

    void Describe(Fields& fields);
  };

  void BuildCredits();
  void AddEntry(const Node& original, const std::vector<std::string>& columns);

  Handle<ScrollView> scrollRect;
  /// Lengths of the list in a second.
  float speed = 1;
  float delayAfterTouch = 1;
  float postDelayAcceleration = 1;
  /// Entries go in before this node.
  Handle<Node> endMarker;
  std::vector<FieldTemplate> templates;

  float movementRamp = 0;
  bool wasTouched = false;
  double delayStartTime = 0;
  bool hasBuiltCredits = false;
};

}  // namespace tarvo
