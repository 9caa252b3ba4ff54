#pragma once

#include <string>

#include "services/event_file.h"

namespace tarvo {

/// Customer support: the server's help pages, opened in the system's browser. Who asked is noted only in the
/// `EventFile`. Each page answers whether a browser took it, as one may not, on a machine without one.
/// Main thread only.
class SupportService {
 public:
  /// The ids in the title data "HelpshiftData".
  static constexpr std::string_view PRIVACY_FAQ_ID = "1";
  static constexpr std::string_view TERMS_FAQ_ID = "2";

  static void Login(const std::string& identifier, const std::string& name);
  static void UpdateMetaData(const EventAttributes& metaData);

  /// Pages cannot answer, so no message ever waits.
  static int GetNotificationCount() { return 0; }
  static bool ShowConversation();
  static bool ShowFAQs();
  static bool ShowSingleFAQ(std::string_view faqId);
  /// Where the FAQ of that id is; any id that is not the privacy or terms page is the help page.
  static std::string AddressOf(std::string_view faqId);
};

}  // namespace tarvo
