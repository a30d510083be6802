// Frames of a world run as the game draws them: the sample content's tile set
// and unit sprites, drawn by the frame render into a buffer of its own and
// written as PNG files. The scenario's unit types are made by code and have
// no pictures, so while a frame is drawn each borrows the look (animation
// block and sprites) of a content type of its kind; the type tables, the fog
// grids and the local player are put back right after, so a run computes the
// same bits with and without frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr int32_t SHOT_WIDTH = 640;
inline constexpr int32_t SHOT_HEIGHT = 480;

// Where a frame looks from: the map pixel at its top-left corner, and the
// player whose sight (fog and local overlays) it shows.
struct ShotView {
  int32_t x = 0, y = 0;
  uint32_t player = 0;
};

// Reads the content set in `folder` (its main palette, unit types and their
// sprites, the fog masks and tile set 0). False, with the file and reason in
// `error`, when a part is missing or broken. Call before the world is built:
// loading the types overwrites the type table.
bool WorldShotsOpen(const std::filesystem::path& folder, std::string& error);

// Draws the world as it is now and writes the frame to `file`.
bool WorldShotWrite(const std::filesystem::path& file, const ShotView& view, std::string& error);
