// Plays a WAVE file by its path, asynchronously, as tools do for a quick
// listen: the call returns at once while the sound plays on its own device.
#pragma once

#include <filesystem>
#include <memory>

namespace plat {

class DirectSound;

enum class SoundFileMode {
  kReplace,   // stops a sound still playing and starts this one
  kIfSilent,  // drops this one while another still plays
};

// Reads the file (RIFF WAVE, PCM, 1-2 channels of 8 or 16 bits) and starts
// it. False when the file cannot be read or is not such a sound, when it is
// dropped, or when no audio device can be opened (the program then stays
// silent).
bool PlaySoundFile(const std::filesystem::path& file, SoundFileMode mode = SoundFileMode::kReplace);

// Uses `sound` for the file player instead of the audio device (tests), or
// the device again for nullptr; stops what plays.
void PlaySoundFileUse(std::shared_ptr<DirectSound> sound);
// Whether the file player's last sound still plays.
bool PlaySoundFilePlaying();

}  // namespace plat
