/*
 * Connects the player's account and the help screens to SupportService. Creation subscribes to the
 * login event, and the first login signs the player in to support. The methods that open a page
 * log the call, then ask the service, and pass a page name and address to PageLink if it reports
 * failure.
 */
#include "game/home/support/helpshift_manager.h"

#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/support/page_link.h"
#include "game/shell/utils/console_log.h"
#include "services/support_service.h"

namespace tarvo {
namespace {

const RegisterComponent<HelpshiftManager> REGISTRATION("HelpshiftManager");

void LogCall(std::string_view message) {
  ConsoleLog::PrintLine(message, Utils::LogLevel::Information, "HelpshiftManager");
}

constexpr const char* HELP_PAGE_NAME = "IDS_TARVO_D01_UI_PAGE_HELP";

std::string_view PageNameOf(std::string_view faqId) {
  if (faqId == SupportService::PRIVACY_FAQ_ID) return "IDS_TARVO_D01_UI_PAGE_PRIVACY";
  if (faqId == SupportService::TERMS_FAQ_ID) return "IDS_TARVO_D01_UI_PAGE_TERMS";
  // An id other than the two legal pages gets the general help title.
  return HELP_PAGE_NAME;
}

}  // namespace

void HelpshiftManager::OnCreate() {
  Singleton::OnCreate();
  // The PlayFabManager has to exist by now, as it is used without a check.
  PlayFabManager::instance()->onPlayerLogin.Subscribe(this, &HelpshiftManager::InitializeHelpshiftManager);
}

void HelpshiftManager::InitializeHelpshiftManager() {
  // Leaving the event at once keeps a later login from signing in to support again.
  PlayFabManager::instance()->onPlayerLogin.Unsubscribe(this);
  // The account info must be filled in before the login event is raised, because value() needs it
  // to be present.
  const auto& account = PlayFabUserData::instance()->UserAccountInfo.value();
  SupportService::Login(account.PlayFabId, account.DisplayName);
}

int HelpshiftManager::GetNumberOfUnreadMessages() const {
  LogCall("Get Number Of Unread Messages");
  return SupportService::GetNotificationCount();
}

void HelpshiftManager::ShowConversation() const {
  LogCall("Showing Conversation");
  if (!SupportService::ShowConversation())
    PageLink::ShowUnopened(HELP_PAGE_NAME, SupportService::AddressOf(""));
}

void HelpshiftManager::ShowFAQs() const {
  LogCall("Showing FAQs");
  if (!SupportService::ShowFAQs()) PageLink::ShowUnopened(HELP_PAGE_NAME, SupportService::AddressOf(""));
}

void HelpshiftManager::ShowSingleFAQ(std::string_view faqId) const {
  LogCall(fmt::format("Showing FAQ {}", faqId));
  if (!SupportService::ShowSingleFAQ(faqId))
    PageLink::ShowUnopened(PageNameOf(faqId), SupportService::AddressOf(faqId));
}

void HelpshiftManager::updateMetaData() const {
  LogCall("Updating MetaData");
  // The segments are packed as JSON text into a single value.
  SupportService::UpdateMetaData({{"hs-tags", ToJson(PlayFabUserData::instance()->Segments).Dump()},
                                  {"enableContactUs", "after_viewing_faqs"}});
}

}  // namespace tarvo
