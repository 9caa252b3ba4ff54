/*
 * Maps an AIList entry to its fields and answers how the opponent regards a column.
 */
#include "core/data/ai_parameters_database_element.h"

#include "base/fields.h"

namespace tarvocore {

void AIParametersDatabaseElement::Describe(tarvo::Fields& fields) {
  fields.Optional("ID", ID);
  fields.Optional("Name", Name);
  fields.Optional("TurnTimeRange", TurnTimeRange);
  fields.Optional("ActiveColumns", ActiveColumns);
  fields.Optional("MaxChainLength", MaxChainLength);
  fields.Optional("AdjacentLinkPref", AdjacentLinkPref);
  fields.Optional("MaxColumnSize", MaxColumnSize);
  fields.Optional("ColorWeights", ColorWeights);
  fields.Optional("CrashChainLengthThreshold", CrashChainLengthThreshold);
  fields.Optional("PowerGemPref", PowerGemPref);
}

std::string_view AIParametersDatabaseElement::GetActiveColumn(int column) const {
  // The negative test must come first, as the index is used unchecked below. The returned view
  // points into ActiveColumns, so it is good only while the profile lives unchanged.
  if (column < 0 || column >= std::ssize(ActiveColumns)) return ACTIVE_COLUMN;
  return ActiveColumns[column];
}

}  // namespace tarvocore
