// Music, spoken voices and other long sounds: MP3 streams opened from a file or
// played in place from a member stored in an archive, decoded a little ahead on
// the game thread (MusicServe) and mixed with the sound channels' mixer.
//
// The "driver" is the link to that mixer: MusicInit needs sound to be running.
// Streams are named by handles (0: none); a handle of a closed stream, or of a
// stream after MusicShutdown, names nothing and every call on it does nothing.
// No code is ever loaded from the folder MusicInit is given.
//
// Game thread only (the mixer's device thread takes what was decoded).
#pragma once

#include <cstdint>
#include <string_view>

class ArchiveReader;

using HSTREAM = uint32_t;

struct MusicDriver {
  bool open = false;
  uint32_t lastServe = 0;  // clock time of the last service
  uint32_t rate = 0, bits = 0, channels = 0;  // the format asked for
};
extern MusicDriver gMusicDriver;

// How much decoded sound each stream keeps ahead of the mixer.
constexpr uint32_t MUSIC_BUFFER_MS = 2000;
// MusicServe serves at most once in this many milliseconds.
constexpr uint32_t MUSIC_SERVE_INTERVAL = 100;

// Shuts down any earlier driver and opens one on the sound channels' mixer.
// The folder names where the original library looked for plug-ins; nothing is
// loaded from it. False when sound is not running or the format is not 8 or
// 16 bits, 1 or 2 channels at a sane rate.
bool MusicInit(std::string_view folder, uint32_t rate, uint32_t bits, uint32_t channels);
// Closes every stream and the driver.
void MusicShutdown();

// Opens a stream on an MP3 file below the game folder; the handle (0 when it
// failed) goes to `out`. True when a stream was opened.
bool MusicOpenFile(std::string_view name, HSTREAM* out);
// Opens a stream on member `index` of the archive, played in place from the
// archive file; the member must be stored (method 0). `reader` loads the
// member; the stream keeps its own handle on the archive file, so the reader
// may be closed or reused while it plays.
bool MusicOpenArchiveEntry(ArchiveReader& reader, std::string_view archivePath, uint32_t index, HSTREAM* out);
void MusicClose(HSTREAM stream);
// Closes the reader that served an archive stream.
void MusicReleaseArchive(ArchiveReader& reader);

// Sets the loop count (1 plays once, 0 repeats until stopped) and starts the
// stream; a stream started before starts again from its beginning.
void MusicStart(HSTREAM stream, int32_t loopCount);
void MusicHalt(HSTREAM stream);
void MusicPause(HSTREAM stream);
void MusicResume(HSTREAM stream);
// True only while the stream plays: finished, paused and stopped streams give false.
bool MusicStatus(HSTREAM stream);

// The average of the two levels in percent.
int32_t MusicGetVolume(HSTREAM stream);
// Both levels := percent / 100.
void MusicSetVolume(HSTREAM stream, int32_t percent);

// Decodes ahead for every stream, when at least MUSIC_SERVE_INTERVAL
// milliseconds of the clock have passed since the last service.
void MusicServe();

// Position and length in milliseconds; -1 without a driver or stream.
int32_t MusicGetPosition(HSTREAM stream);
int32_t MusicGetLength(HSTREAM stream);
void MusicSetPosition(HSTREAM stream, int32_t ms);
// Playback rate in frames per second (the stream's own rate until changed); -1
// without a driver or stream.
int32_t MusicGetRate(HSTREAM stream);
void MusicSetRate(HSTREAM stream, int32_t rate);
