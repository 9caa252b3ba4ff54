#pragma once

#include "core/progression/backend_api.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Label;

/// One entry of the news feed, whose body folds away. The list around it lays itself out again.
class MobileNewsComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  void Initialize(std::string updateType, const tarvocore::TitleNewsItem& item);
  /// A text that is no text key shows as it is.
  void SetUpdateType(std::string term);
  void SetDate(DateTime date);
  void SetTitle(std::string term);
  void SetSubtitle(std::string term);
  void SetBody(std::string term);

  void ExpandAll() { Expand(true); }
  void HideAll() { Expand(false); }
  void Exposed_ExpandAllClicked();

 private:
  void Expand(bool isExpanded);

  Handle<Label> UpdateType;
  Handle<Label> Date;
  Handle<Label> Title;
  Handle<Label> Subtitle;
  Handle<Label> Body;
  Handle<Node> ExpandMarker;
};

}  // namespace tarvo
