#include "engine/audio/audio.h"

#include <SDL.h>

#include "base/log.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr int BUFFER_FRAMES = 1024;  // 23 ms.

void FillBuffer(void* mixer, Uint8* bytes, int count) {
  static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<glm::vec2*>(bytes), count / sizeof(glm::vec2)});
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
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  const SDL_AudioSpec format{.freq = SAMPLE_RATE,
                             .format = AUDIO_F32SYS,
                             .channels = 2,
                             .samples = BUFFER_FRAMES,
                             .callback = FillBuffer,
                             .userdata = &mixer};
  if (started) device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
  if (device == 0) {
    Log::Warning("Playing without sound: {}", SDL_GetError());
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
