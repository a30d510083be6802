#include "game/shell/loading_picture.h"

#include "platform/clock/wait_gate.h"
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
  // Nothing makes this true: the stop request at the program's end ends the
  // wait, and the thread with it.
  plat::WaitSlot forever;
  forever.Wait([] { return false; });
}
