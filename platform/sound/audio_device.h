// The audio device: SDL2's audio subsystem playing the mixer's output. SDL's
// device thread calls the mixer for every block it needs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace plat {

class Mixer;

class AudioDevice {
 public:
  // Opens the default output of `driver` (nullptr: SDL's choice, which the
  // environment may steer) for 16-bit stereo at the mixer's rate, in blocks of
  // `blockFrames`, and starts it. nullptr when no device opens.
  static std::unique_ptr<AudioDevice> Open(std::shared_ptr<Mixer> mixer, const char* driver, uint32_t blockFrames);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Blocks until the device thread has delivered `count` more blocks.
  void WaitForBlocks(uint64_t count);

 private:
  AudioDevice() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  std::shared_ptr<Mixer> mixer_;
  uint32_t id_ = 0;
  std::mutex blocksMutex_;
  std::condition_variable blocksDone_;
  uint64_t blocks_ = 0;
};

}  // namespace plat
