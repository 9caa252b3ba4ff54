#include "engine/audio/audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include "base/log.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr int BUFFER_FRAMES = 1024;  // 23 ms.

void FillBuffer(void* mixer, Uint8* bytes, int count) {
  static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<glm::vec2*>(bytes), count / sizeof(glm::vec2)});
}

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

/// ALSA prints each step of a failed search for a sound card on standard error by itself; the one line
/// that matters is ours. It is looked up, not linked: the sound library loads it, where there is one.
void QuietenAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaError);
}

}  // namespace

Mixer& Audio::GetMixer() {
  return Engine::Service<Audio>().mixer;
}

Audio::Audio() {
  Engine::OnPaused().Subscribe(this, &Audio::SetPaused);
  if (Engine::Options().Graphics == GraphicsMode::Window) OpenDevice();
}

Audio::~Audio() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::OpenDevice() {
  if (device != 0) return true;
  QuietenAlsa();
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  const SDL_AudioSpec format{.freq = SAMPLE_RATE,
                             .format = AUDIO_F32SYS,
                             .channels = 2,
                             .samples = BUFFER_FRAMES,
                             .callback = FillBuffer,
                             .userdata = &mixer};
  if (started) device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
  if (device == 0) {
    if (!hasWarned) Log::Warning("Playing without sound: {}", SDL_GetError());
    hasWarned = true;
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SetPaused(false);
  return true;
}

void Audio::SetPaused(bool paused) {
  if (device != 0) SDL_PauseAudioDevice(device, paused);
}

}  // namespace tarvo
