#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"

namespace tarvo {

enum class NarrativeLineSideType { LEFT, RIGHT, COUNT };

struct NarrativeLine {
  void Describe(Fields& fields);

  /// "player" is the player's main character. Without one, the animated figure `ExtraAssetID` speaks.
  std::string CharacterID;
  std::string ExtraAssetID;
  NarrativeLineSideType Side = NarrativeLineSideType::LEFT;
  /// A trigger of the animated figure.
  std::string Expression;
  std::string Term;
  std::string Audio;
};

struct NarrativeSequence {
  void Describe(Fields& fields);

  std::string SequenceID;
  std::vector<NarrativeLine> Sequence;
};

/// The story's dialogues, refilled after each load of the title data. Of two with one id, the first counts.
/// One index for each engine, on the main thread.
class NarrativeSequenceManager {
 public:
  static void PopulateNarrativeSequence();
  /// Null for an unknown id.
  static std::shared_ptr<const NarrativeSequence> GetSequence(const std::string& id);
};

}  // namespace tarvo
