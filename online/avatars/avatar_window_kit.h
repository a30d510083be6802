// What the avatar and barter windows share: a subclassed skinned control,
// the panels' grey lines, and the loss of the lobby connection under them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "multiplayer/skin/layout_table.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

class SkinButton;

inline constexpr int32_t kAvatarPanelLineStep = 14;

// Creates the skinned control at its layout rectangle and subclasses it.
bool AvatarKitButton(plat::HWND parent, SkinButton& button, const char* caption, int id, const LayoutRect& r);
// Lines of grey text 14 pixels apart inside the panel's rectangle (left and
// top in by 2, bottom up by 2), transparent.
void AvatarKitPanelText(plat::HDC dc, plat::Rect r, std::initializer_list<std::string> lines);
// The lobby connection closed under `window`: the box of line 5, everything
// online closed, the window destroyed and the Connect window opened.
void AvatarKitLobbyLost(plat::HWND window);
