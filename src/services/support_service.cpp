#include "services/support_service.h"

#include "engine/os/device.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

constexpr std::string_view SUPPORT = "support";
constexpr std::string_view HELP_PAGE = "/help";

void OpenPage(std::string_view path) {
  Device::OpenUrl(LaunchSettings::Current().UrlOf(path));
}

}  // namespace

void SupportService::Login(const std::string& identifier, const std::string& name) {
  EventFile::Append(SUPPORT, "login", identifier, {{"Name", name}});
}

void SupportService::UpdateMetaData(const EventAttributes& metaData) {
  EventFile::Append(SUPPORT, "profile", "MetaData", metaData);
}

void SupportService::ShowConversation() {
  OpenPage(HELP_PAGE);
}

void SupportService::ShowFAQs() {
  OpenPage(HELP_PAGE);
}

void SupportService::ShowSingleFAQ(std::string_view faqId) {
  OpenPage(faqId == PRIVACY_FAQ_ID ? "/privacy" : faqId == TERMS_FAQ_ID ? "/terms" : HELP_PAGE);
}

}  // namespace tarvo
