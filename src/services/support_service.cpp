/*
 * Opens the support pages in the system's browser and notes player details in the event file; a
 * page request goes through AddressOf and PathOf to a path, which the launch settings turn into a
 * full address.
 */
#include "services/support_service.h"

#include "engine/os/device.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

constexpr std::string_view SUPPORT = "support";
constexpr std::string_view HELP_PAGE = "/help";

// Unknown ids fall through to the help page instead of failing: "2" gives "/terms", while "7"
// gives "/help".
std::string_view PathOf(std::string_view faqId) {
  return faqId == SupportService::PRIVACY_FAQ_ID ? "/privacy"
         : faqId == SupportService::TERMS_FAQ_ID ? "/terms"
                                                 : HELP_PAGE;
}

}  // namespace

void SupportService::Login(const std::string& identifier, const std::string& name) {
  EventFile::Append(SUPPORT, "login", identifier, {{"Name", name}});
}

void SupportService::UpdateMetaData(const EventAttributes& metaData) {
  EventFile::Append(SUPPORT, "profile", "MetaData", metaData);
}

bool SupportService::ShowConversation() {
  return Device::OpenUrl(AddressOf(""));
}

bool SupportService::ShowFAQs() {
  return Device::OpenUrl(AddressOf(""));
}

bool SupportService::ShowSingleFAQ(std::string_view faqId) {
  return Device::OpenUrl(AddressOf(faqId));
}

std::string SupportService::AddressOf(std::string_view faqId) {
  return LaunchSettings::Current().UrlOf(PathOf(faqId));
}

}  // namespace tarvo
