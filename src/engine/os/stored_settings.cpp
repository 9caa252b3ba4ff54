/*
 * Keeps the settings in memory as one JSON object and writes it whole to the profile when it has
 * changed. The file is read once, when the service is made; after that, getting and setting touch
 * only memory. Saving happens at the end of a frame, on the engine's pause event, on request and
 * at destruction. `isChanged` says that a save is due, and `isFailing` that one has failed, which
 * stops the attempts at each frame's end until a value changes.
 */
#include "engine/os/stored_settings.h"

#include "base/files.h"
#include "base/log.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

class SettingsFile : public Tracked {
 public:
  SettingsFile() {
    if (!Engine::Options().ProfileFolder.empty()) {
      path = Engine::Options().ProfileFolder / StoredSettings::FILE_NAME;
      Read();
    }
    Engine::On(Phase::FrameEnded).Subscribe(this, &SettingsFile::SaveUnlessFailing);
    // Tries even after a failure, unlike the save at the end of a frame.
    Engine::OnPaused().Subscribe(this, [this](bool) { Save(); });
  }
  ~SettingsFile() { Save(); }

  const Json& Get(std::string_view key) const { return values[key]; }

  void Set(std::string_view key, Json value) {
    // Setting the same value again causes no write, and does not restart a failing save.
    if (values[key] == value) return;
    values.Set(key, std::move(value));
    MarkChanged();
  }

  void Delete(std::string_view key) {
    if (values.Erase(key)) MarkChanged();
  }

  void DeleteAll() {
    values = Json::Object();
    MarkChanged();
  }

  bool Save() {
    // Without a profile there is no file: the values live as long as the service, and saving
    // counts as done.
    if (!isChanged || path.empty()) return true;
    try {
      WriteFileAtomically(path, values.Dump(1), {.Private = true});
      isChanged = false;
    } catch (const std::system_error& error) {
      Log::Warning("Cannot save the settings: {}", error.what());
      isFailing = true;
    }
    return !isChanged;
  }

 private:
  void Read() {
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return;
    auto stored = Json::TryParse(ReadFile(path).value_or(""));
    // Well-formed JSON of another kind, such as a list, counts as damaged too, as the keys need an
    // object.
    if (stored && stored->IsObject()) {
      values = std::move(*stored);
      return;
    }
    // It holds the device id, and with that the account: keep it for repair.
    const std::string aside = path.string() + ".damaged";
    std::filesystem::rename(path, aside, ignored);
    Log::Warning("The settings cannot be read and start afresh; the old file is now {}", aside);
  }

  void MarkChanged() {
    isChanged = true;
    isFailing = false;
  }

  void SaveUnlessFailing() {
    if (!isFailing) Save();
  }

  std::filesystem::path path;
  Json values = Json::Object();
  bool isChanged = false;
  bool isFailing = false;
};

SettingsFile& File() {
  return Engine::Service<SettingsFile>();
}

}  // namespace

bool StoredSettings::HasKey(std::string_view key) {
  // A stored null counts as absent.
  return !File().Get(key).IsNull();
}

int StoredSettings::GetInt(std::string_view key, int fallback) {
  const Json& value = File().Get(key);
  // A whole number beyond the range of `int`, such as 3000000000, gives the fallback instead of a
  // cut-off value.
  return value.IsInteger() && std::in_range<int>(value.AsInt64()) ? value.AsInt() : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
  const Json& value = File().Get(key);
  return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
  const Json& value = File().Get(key);
  return value.IsString() ? value.AsString() : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int value) {
  File().Set(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  File().Set(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  File().Set(key, value);
}

void StoredSettings::DeleteKey(std::string_view key) {
  File().Delete(key);
}

void StoredSettings::DeleteAll() {
  File().DeleteAll();
}

bool StoredSettings::Save() {
  return File().Save();
}

}  // namespace tarvo
