#include "game/shell/loading_picture.h"

#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/sprites/archive_picture.h"

namespace {

constexpr char kPictureArchive[] = "VK7_01.QVC";
constexpr unsigned kPicturePaletteMember = 7;

}  // namespace

void LoadingPictureShow() {
  if (!ShowArchivePicture(kPictureArchive, kPicturePaletteMember)) FatalArchiveReport(kLineFileErrorCaption);
}

void LoadingPictureProgram() {
  LoadingPictureShow();
  // The player leaves with Alt+F4 (its F4 key event wakes the wait); the
  // program's end closes the window. A stop request ends the wait as well.
  gInputState.quitRequest.store(0, std::memory_order_release);
  while (gInputState.quitRequest.load(std::memory_order_acquire) == 0) InputWaitKey();
}
