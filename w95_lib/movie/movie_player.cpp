#include "w95_lib/movie/movie_player.h"

#include <memory>
#include <string>

#include "platform/clock/clock.h"
#include "platform/fs/file.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"

namespace {

plat::media::PixelLayout BackLayout() {
  return gDisplayState.is555 ? plat::media::PixelLayout::k555 : plat::media::PixelLayout::k565;
}

// Opens and plays a movie from `source`; false (failure flag set) when it does
// not open.
bool Play(std::unique_ptr<plat::media::ByteSource> source, int32_t x, int32_t y) {
  AppContext& app = gAppContext;
  auto movie = plat::media::Movie::Open(std::move(source), SoundMixer());
  if (!movie) {
    app.movieFailed = 1;
    return false;
  }
  app.movieSurfaceType = static_cast<uint32_t>(BackLayout());
  movie->SetVolume(plat::media::kMovieVolumeNormal);
  movie->SetPan(plat::media::kMoviePanCentre);
  app.moviePlaying.store(1);
  app.stopRequest.store(0);

  if (y == -1) {
    // Centred on the display; a movie larger than the screen is cut evenly on
    // both sides by the clipped copy.
    x = (gDisplayState.width - static_cast<int32_t>(movie->width())) / 2;
    y = (gDisplayState.height - static_cast<int32_t>(movie->height())) / 2;
  }
  app.movieX = x;
  app.movieY = y;

  while (movie->currentFrame() <= movie->frameCount() && app.stopRequest.load() == 0) {
    if (movie->Wait()) {
      // Not yet time: give the processor up (this wait is also where a
      // suspended game thread stops).
      plat::ActiveClock().Sleep(1);
      continue;
    }
    VideoShowFrame(*movie);
  }
  movie.reset();
  app.moviePlaying.store(0);
  app.movieFailed = 0;
  return true;
}

}  // namespace

void VideoShowFrame(plat::media::Movie& movie) {
  AppContext& app = gAppContext;
  movie.DoFrame();

  DisplayState& d = gDisplayState;
  if (d.backSurface) {
    plat::SurfaceDesc desc;
    plat::HRESULT r = d.backSurface->Lock(nullptr, &desc, plat::DDLOCK_WAIT);
    if (r == plat::DDERR_SURFACELOST) {
      r = d.backSurface->Restore();
      if (r == plat::DD_OK) r = d.backSurface->Lock(nullptr, &desc, plat::DDLOCK_WAIT);
    }
    d.lastResult = r;
    if (r == plat::DD_OK) {
      movie.CopyToBuffer(desc.surface, static_cast<size_t>(desc.pitch), desc.width, desc.height, app.movieX,
                         app.movieY, BackLayout());
      d.backSurface->Unlock(nullptr);
      gDisplayPresentFrame.load(std::memory_order_acquire)();
    }
  }

  // One frame stays on screen until a stop is asked for.
  if (movie.frameCount() == 1) return;
  if (movie.currentFrame() >= movie.frameCount()) {
    app.stopRequest.store(1);
  } else {
    movie.NextFrame();
  }
}

void VideoPlayFile(int32_t x, int32_t y) {
  auto source = plat::media::WholeFileSource(plat::fs::OpenRead(GameFolder(), gAppContext.movieFileName));
  if (!source) {
    gAppContext.movieFailed = 1;
    return;
  }
  Play(std::move(source), x, y);
}

bool VideoPlayArchiveEntry(int32_t x, int32_t y) {
  AppContext& app = gAppContext;
  const std::string path = app.movieArchivePath;
  if (!ArchiveLoadEntry(path, app.movieArchiveMember)) {
    ArchiveClose();
    app.movieFailed = 1;
    return false;
  }
  const long long offset = gArchiveReader.MemberFileOffset();
  const ArchiveEntry entry = gArchiveReader.Entry();
  ArchiveClose();
  // Played in place: only a stored member's bytes in the file are the movie.
  if (entry.method != ARCHIVE_STORED) {
    app.movieFailed = 1;
    return false;
  }
  auto source = plat::media::FileRangeSource(plat::fs::OpenRead(GameFolder(), path), offset, entry.storedSize);
  if (!source) {
    app.movieFailed = 1;
    return false;
  }
  return Play(std::move(source), x, y);
}

void VideoPlayMemory(std::span<const uint8_t> bytes, int32_t x, int32_t y) {
  Play(plat::media::MemoryViewSource(bytes), x, y);
}

void VideoRequestStop() { gAppContext.stopRequest.store(1); }
