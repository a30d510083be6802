// Screen shots: the back surface written as a numbered JPEG file
// ("00000000.jpg", "00000001.jpg", ...) in the game's folder. The frame
// present takes one when the player asks (PrintScreen), right after the copy
// to the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// Where the search for a free file name begins; 0 at start, never reset while
// the program runs.
extern uint32_t gScreenShotCounter;

// Writes the back surface as the next free numbered JPEG file in `folder` (the
// game's folder: the working folder). Names already taken are passed over and
// no file is ever overwritten. Failures are not reported to the player.
bool SaveScreenShot(const std::filesystem::path& folder = ".");

// Converts 16-bit pixels in the display's layout into 3 bytes a pixel (blue,
// green, red), rows in order. Each channel's bits land in the top of its
// byte; the low bits are 0.
void ScreenToRgb24(uint8_t* buffer, const uint16_t* pixels, int width, int height);

// Writes a blue-green-red picture (rows of width x 3 bytes) as a JPEG file of
// quality 100 under a name that must not exist yet. Fails with errno EEXIST
// when it does; a failed write leaves no file behind.
bool JpegWriteFile(const std::filesystem::path& folder, std::string_view name, const uint8_t* picture, int width,
                   int height);

// Puts the counter back to 0 (tests).
void ScreenShotReset();
