#include "platform/sound/audio_device.h"

#include <SDL.h>

#include <mutex>

#include "platform/dynload/shared_library.h"
#include "platform/sound/mixer.h"

namespace plat {
namespace {

void AlsaSilent(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every card it looks for and does not find on standard error;
// without a sound device that is a screenful of noise for a program that
// simply goes on without sound. Its reports go nowhere instead: the library
// is loaded here (and stays loaded, so SDL's own loading finds the same one
// with the silent handler in place).
void QuietAlsaReports() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* alsa = OpenSharedLibrary("libasound.so.2");
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    int (*set)(Handler) = nullptr;
    if (Resolve(alsa, "snd_lib_error_set_handler", &set)) set(&AlsaSilent);
  });
}

// SDL is loaded when a device is first opened, not with the program: most
// programs that link the sound module (the tools, the tests) never open one,
// and SDL brings some fifty shared libraries that every start would load and
// relocate. The library stays loaded once opened (its device threads and
// state live as long as the program).
struct SdlCalls {
  decltype(&SDL_SetHint) setHint = nullptr;
  decltype(&SDL_SetHintWithPriority) setHintWithPriority = nullptr;
  decltype(&SDL_ResetHint) resetHint = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};

// SDL's calls, or nullptr when the library (or one of its calls) is missing:
// then no device opens and the program runs silent.
const SdlCalls* Sdl() {
  static const SdlCalls* calls = [] () -> const SdlCalls* {
    void* library = OpenSharedLibrary("libSDL2-2.0.so.0");
    if (library == nullptr) return nullptr;
    static SdlCalls loaded;
    const bool complete = Resolve(library, "SDL_SetHint", &loaded.setHint) &&
                          Resolve(library, "SDL_SetHintWithPriority", &loaded.setHintWithPriority) &&
                          Resolve(library, "SDL_ResetHint", &loaded.resetHint) &&
                          Resolve(library, "SDL_InitSubSystem", &loaded.initSubSystem) &&
                          Resolve(library, "SDL_QuitSubSystem", &loaded.quitSubSystem) &&
                          Resolve(library, "SDL_OpenAudioDevice", &loaded.openAudioDevice) &&
                          Resolve(library, "SDL_PauseAudioDevice", &loaded.pauseAudioDevice) &&
                          Resolve(library, "SDL_CloseAudioDevice", &loaded.closeAudioDevice);
    return complete ? &loaded : nullptr;
  }();
  return calls;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<Mixer> mixer, const char* driver,
                                               uint32_t blockFrames) {
  const SdlCalls* sdl = Sdl();
  if (sdl == nullptr) return nullptr;
  // The program handles its own signals; SDL must not install handlers.
  sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver named by the caller wins over the environment's choice.
  if (driver != nullptr) {
    sdl->setHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  } else {
    sdl->resetHint(SDL_HINT_AUDIODRIVER);
  }
  QuietAlsaReports();
  if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

  std::unique_ptr<AudioDevice> device(new AudioDevice);
  device->mixer_ = std::move(mixer);
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(device->mixer_->outputRate());
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(blockFrames);
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID id = sdl->openAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    sdl->quitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->id_ = id;
  sdl->pauseAudioDevice(id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  if (id_ != 0) {
    // Joins the device thread: no callback runs after this.
    // A device was opened, so SDL is loaded.
    Sdl()->closeAudioDevice(id_);
    Sdl()->quitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  device->mixer_->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
  {
    std::lock_guard<std::mutex> hold(device->blocksMutex_);
    ++device->blocks_;
  }
  device->blocksDone_.notify_all();
}

void AudioDevice::WaitForBlocks(uint64_t count) {
  std::unique_lock<std::mutex> hold(blocksMutex_);
  const uint64_t target = blocks_ + count;
  blocksDone_.wait(hold, [&] { return blocks_ >= target; });
}

}  // namespace plat
