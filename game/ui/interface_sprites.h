// The interface's sprite groups shared by every tribe, loaded once at boot
// from the interface archive, and the indexes the drawing code finds them by.
// Each group is a palette followed by sprites drawn through it.
//
//   members  sprites  kept
//   142-191  49       first + 6: the small characters (hotkey letters,
//                     control-group digits, the hold mark)
//   192-256  64       first: the owner markers
//   257-297  40       first: the status group (digits, status frames);
//                     + 32 and + 35 the resource counters, + 33 and + 34
//                     the tooltip icons
//   298-306  8        first: the order-point marker frames 0-7
#pragma once

#include <cstdint>

struct InterfaceSprites {
  int32_t characters = -1;
  int32_t ownerMarkers = -1;
  int32_t status = -1;
  int32_t resourceA = -1;    // status + 32
  int32_t tooltipA = -1;     // status + 33
  int32_t tooltipB = -1;     // status + 34
  int32_t resourceB = -1;    // status + 35
  int32_t orderMarkers = -1;
  // The palette of each group, in the order of the table above.
  int32_t palettes[4] = {-1, -1, -1, -1};
};
extern InterfaceSprites gInterfaceSprites;

// Loads the four groups in order. False at the first member that fails
// (gArchiveReader names it); the indexes of the groups loaded before it are
// kept, the rest stay -1.
bool InterfaceSpriteGroups();

// Every index back to -1 (tests).
void InterfaceSpritesReset();
