/*
 * Loads and frees archive pictures, forwards key messages to the main window and invalidates a
 * window's children, for the skinned controls to share.
 */
#include "multiplayer/skin/skin_picture_control.h"

#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/win_types.h"

void SkinLoadPicture(DibPicture& picture, uint16_t member) {
  DibPictureFree(picture);
  if (member != 0) DibPictureLoadArchiveEntry(picture, kUiArchive, member);
}

void SkinPassToMainWindow(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Without a main window the key is dropped.
  if (plat::HWND main = plat::PrimaryWindow()) plat::SendMessage(main, message, wParam, lParam);
}

void SkinChildrenInvalidate(plat::HWND window) {
  // Only direct children are walked, not their own children.
  for (plat::HWND child = plat::GetWindow(window, plat::GW_CHILD); child;
       child = plat::GetWindow(child, plat::GW_HWNDNEXT)) {
    plat::InvalidateRect(child, nullptr, true);
  }
}
