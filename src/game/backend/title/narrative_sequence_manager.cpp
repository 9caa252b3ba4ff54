/*
 * Builds an index of dialogues by id from the title data and hands them out.
 * PopulateNarrativeSequence has to run once the title data is there; until then GetSequence finds
 * nothing. Both work on the one map held by the engine service.
 */
#include "game/backend/title/narrative_sequence_manager.h"

#include "core/data/constants.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

struct NarrativeIndex {
  std::map<std::string, std::shared_ptr<const NarrativeSequence>> NarrativeSequences;
};

}  // namespace

void NarrativeLine::Describe(Fields& fields) {
  fields.Optional("CharacterID", CharacterID);
  fields.Optional("ExtraAssetID", ExtraAssetID);
  fields.Optional("Side", Side);
  fields.Optional("Expression", Expression);
  fields.Optional("Term", Term);
  fields.Optional("Audio", Audio);
}

void NarrativeSequence::Describe(Fields& fields) {
  fields.Required("SequenceID", SequenceID);
  fields.Optional("Sequence", Sequence);
}

void NarrativeSequenceManager::PopulateNarrativeSequence() {
  auto& sequences = Engine::Service<NarrativeIndex>().NarrativeSequences;
  // Cleared ahead of the checks, so without a session or a list the index ends up empty rather
  // than stale.
  sequences.clear();
  if (!PlayFabManager::instance()) return;
  const auto records = PlayFabManager::instance()->GetTitleData<std::vector<NarrativeSequence>>(
      tarvocore::Constants::NARRATIVE_LIST_TITLE_DATA_NAME);
  if (!records) return;
  for (const NarrativeSequence& record : *records) {
    // emplace leaves an existing id untouched, which is what makes the first record count.
    sequences.emplace(record.SequenceID, std::make_shared<NarrativeSequence>(record));
  }
}

// The shared pointer keeps a sequence alive for its holder even after a refill has cleared the
// index.
std::shared_ptr<const NarrativeSequence> NarrativeSequenceManager::GetSequence(const std::string& id) {
  const auto& sequences = Engine::Service<NarrativeIndex>().NarrativeSequences;
  const auto found = sequences.find(id);
  return found == sequences.end() ? nullptr : found->second;
}

}  // namespace tarvo
