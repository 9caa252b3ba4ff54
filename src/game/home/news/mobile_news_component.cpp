/*
 * Fills one news entry with its type, date, title and body, and folds the body on request.
 * `Initialize` sets the texts and leaves the entry open, and a click then flips it through
 * `Expand`. No separate flag records the fold: the active state of the body's node is the state.
 */
#include "game/home/news/mobile_news_component.h"

#include "engine/text/label.h"

namespace tarvo {

const RegisterComponent<MobileNewsComponent> REGISTRATION("MobileNewsComponent");

void MobileNewsComponent::Describe(Fields& fields) {
  fields.Required("UpdateType", UpdateType);
  fields.Required("Date", Date);
  fields.Required("Title", Title);
  fields.Required("Subtitle", Subtitle);
  fields.Required("Body", Body);
  fields.Required("ExpandMarker", ExpandMarker);
  fields.Handler("Exposed_ExpandAllClicked", &MobileNewsComponent::Exposed_ExpandAllClicked);
}

void MobileNewsComponent::Initialize(std::string updateType, const tarvocore::TitleNewsItem& item) {
  SetUpdateType(std::move(updateType));
  SetDate(item.Timestamp);
  SetTitle(item.Title);
  SetBody(item.Body);
  ExpandAll();
}

void MobileNewsComponent::SetUpdateType(std::string term) {
  UpdateType->SetTerm(std::move(term));
}

// Year first and padded to two digits: month 3, day 7 at 9:05 ends in "03-07 09:05".
void MobileNewsComponent::SetDate(DateTime date) {
  const DateTime::Parts parts = date.ToParts();
  Date->SetText(fmt::format("{}-{:02}-{:02} {:02}:{:02}", parts.Year, parts.Month, parts.Day, parts.Hour,
                            parts.Minute));
}

void MobileNewsComponent::SetTitle(std::string term) {
  Title->SetTerm(std::move(term));
}

void MobileNewsComponent::SetSubtitle(std::string term) {
  Subtitle->SetTerm(std::move(term));
}

void MobileNewsComponent::SetBody(std::string term) {
  Body->SetTerm(std::move(term));
}

void MobileNewsComponent::Exposed_ExpandAllClicked() {
  // The body's own flag is read, not whether it is visible in the hierarchy, so a hidden parent
  // doesn't upset the toggle.
  Expand(!Body->GetNode().IsActiveSelf());
}

// The marker shows exactly when the body is folded. Changing one without the other would break
// that pairing.
void MobileNewsComponent::Expand(bool isExpanded) {
  Body->GetNode().SetActive(isExpanded);
  ExpandMarker->SetActive(!isExpanded);
}

}  // namespace tarvo
