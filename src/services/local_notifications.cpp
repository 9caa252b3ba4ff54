/*
 * Keeps the notices in a small JSON file and shows them through the desktop's library. There is no
 * copy in memory: `Schedule` and `ShowDue` each read the whole list with `Pending`, change it and
 * write it back with `Save`. `DesktopService` loads the library on first use, and a notice leaves
 * the list only when it was shown or replaced, or its entry cannot be read.
 */
#include "services/local_notifications.h"

#include <dlfcn.h>

#include <algorithm>

#include "base/files.h"
#include "base/json.h"
#include "engine/os/device.h"

namespace tarvo {
namespace {

constexpr const char* FILE_NAME = "notices.json";
constexpr const char* APP_NAME = "Tarvo";
constexpr std::size_t MAX_NOTICES = 16;

std::filesystem::path NoticeFile() {
  return Device::DataFolder() / FILE_NAME;
}

void Save(const std::vector<LocalNotifications::Notice>& notices) {
  Json list = Json::Array();
  for (const auto& notice : notices) {
    list.Push(Json::Object(
        {{"id", notice.Id}, {"due", notice.Due.ToString()}, {"title", notice.Title}, {"text", notice.Text}}));
  }
  try {
    WriteFileAtomically(NoticeFile(), list.Dump(), {.Durable = false});
  } catch (const std::exception&) {
    // A notice that cannot be kept is one the player does not see; the game goes on.
  }
}

/// The desktop's notification service, reached through its library when the system has one.
class DesktopService {
 public:
  // Built when the first due notice is to be shown, and kept for the rest of the run, so the
  // library is looked for once.
  static DesktopService& Get() {
    static DesktopService service;
    return service;
  }

  /// False where no service runs.
  bool Show(const std::string& title, const std::string& text) {
    if (!isReady) return false;
    void* notice = newNotice(title.c_str(), text.c_str(), nullptr);
    if (!notice) return false;
    const bool shown = show(notice, nullptr) != 0;
    // The notice belongs to this call and is released whether or not it was shown.
    unref(notice);
    return shown;
  }

 private:
  // Loads the library at run time, so the game also starts on a system without it. The function
  // types are written out by hand and must match the library's C declarations.
  DesktopService() {
    library = dlopen("libnotify.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    const auto init = reinterpret_cast<int (*)(const char*)>(dlsym(library, "notify_init"));
    newNotice = reinterpret_cast<void* (*)(const char*, const char*, const char*)>(
        dlsym(library, "notify_notification_new"));
    show = reinterpret_cast<int (*)(void*, void**)>(dlsym(library, "notify_notification_show"));
    unref = reinterpret_cast<void (*)(void*)>(dlsym(library, "g_object_unref"));
    // The initialisation comes last in the chain, so it is not called when a function is missing.
    isReady = init && newNotice && show && unref && init(APP_NAME) != 0;
  }

  void* library = nullptr;
  void* (*newNotice)(const char*, const char*, const char*) = nullptr;
  int (*show)(void*, void**) = nullptr;
  void (*unref)(void*) = nullptr;
  bool isReady = false;
};

}  // namespace

// A missing or unreadable file counts as an empty list. An entry without a numeric id or a
// readable due time is skipped, and so is gone from the file after the next `Save`; a missing
// title or text just becomes empty.
std::vector<LocalNotifications::Notice> LocalNotifications::Pending() {
  std::vector<Notice> notices;
  const auto text = ReadFile(NoticeFile());
  const auto list = text ? Json::TryParse(*text) : std::nullopt;
  if (!list || !list->IsArray()) return notices;
  for (const Json& entry : list->AsArray()) {
    if (!entry.IsObject() || !entry["id"].IsNumber()) continue;
    const auto due = DateTime::Parse(entry["due"].IsString() ? entry["due"].AsString() : "");
    if (!due) continue;
    notices.push_back({entry["id"].AsInt(), *due, entry["title"].IsString() ? entry["title"].AsString() : "",
                       entry["text"].IsString() ? entry["text"].AsString() : ""});
  }
  return notices;
}

void LocalNotifications::Schedule(int id, DateTime due, const std::string& title, const std::string& text) {
  auto notices = Pending();
  // Removed before the count, so a notice can be replaced in a full list: with 16 kept, a known id
  // leaves 15 and goes in, while a new id is dropped without a word.
  std::erase_if(notices, [id](const Notice& notice) { return notice.Id == id; });
  if (notices.size() >= MAX_NOTICES) return;
  notices.push_back({id, due, title, text});
  // Keeps the file in the order of ids that `Pending` passes on.
  std::ranges::sort(notices, {}, &Notice::Id);
  Save(notices);
}

void LocalNotifications::ShowDue(DateTime now) {
  auto notices = Pending();
  // The due time is tested first, so nothing is shown early. `Show` runs as part of the test, once
  // for each due notice, and one that it could not show stays for the next call.
  const auto shown = std::erase_if(notices, [now](const Notice& notice) {
    return notice.Due <= now && DesktopService::Get().Show(notice.Title, notice.Text);
  });
  if (shown > 0) Save(notices);
}

}  // namespace tarvo
