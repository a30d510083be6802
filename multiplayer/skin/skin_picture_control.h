// What the skinned controls share: the control window, its saved class
// procedure, its rectangle and parent, and pictures of the UI archive
// ("Vk7_19.qvc") loaded by member number (0: no picture) and drawn 1:1.
#pragma once

#include <cstdint>

#include "platform/win/controls/controls.h"
#include "platform/win/win_types.h"
#include "w95_lib/gdi/dib_picture.h"

// The UI archive of the network, lobby and replay windows.
inline constexpr char kUiArchive[] = "Vk7_19.qvc";

// Loads member `member` of the UI archive into the picture; a member 0 or
// one that cannot be loaded leaves it empty.
void SkinLoadPicture(DibPicture& picture, uint16_t member);

// The window's background was just painted over its controls: each child
// is asked to draw again over it.
void SkinChildrenInvalidate(plat::HWND window);

// Sends a key message to the main window (its key handling and accelerators).
void SkinPassToMainWindow(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
