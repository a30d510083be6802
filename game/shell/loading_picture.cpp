#include "game/shell/loading_picture.h"

#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_fatal.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/sprites/archive_picture.h"

bool LoadingPictureShow() {
  if (ShowArchivePicture(content::kSystemArchive, content::kLoadingPaletteMember)) return true;
  FatalArchiveReport(kLineFileErrorCaption);
  return false;
}

void LoadingPictureWaitForQuit() {
  // The player leaves with Alt+F4 (its F4 key event wakes the wait); the
  // program's end closes the window. A stop request ends the wait as well.
  gInputState.quitRequest.store(0, std::memory_order_release);
  while (gInputState.quitRequest.load(std::memory_order_acquire) == 0) InputWaitKey();
}
