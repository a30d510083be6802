// What the panel reads and calls of the modules around it, one table each:
// the layout, icon banks and drawers of the interface layout; the selection
// and pointer state of the mouse handling; the replay player and the avatar
// captions of the online windows. The program fills them at start-up; every
// call through a table is counted (the layout's and the selection's entries
// each keep their own count), and an unset entry answers as its comment says.
#pragma once

#include <cstdint>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

struct PanelPoint {
  int32_t x = 0, y = 0;
};

// A layout element of ids 404-412: where its picture goes and its hot
// rectangle.
struct PanelElement {
  PanelPoint draw;
  PanelPoint hot;
  int32_t width = 0, height = 0;
};

// The interface layout of the current screen width with the sprite groups
// the panel draws with.
struct PanelLayoutView {
  int32_t screenWidth = 800, screenHeight = 600;
  PanelPoint commandSlots[16];
  PanelPoint largeSlots[6];
  PanelPoint portraits[14];
  PanelPoint queue[5];
  PanelPoint equipment[7];  // ids 429-435
  PanelPoint statusPanel;
  PanelElement elements[9];  // ids 404-412
  // The progress bar: top-left, bottom row, length and fill colour.
  int32_t barX = 0, barY = 0, barBottom = 0, barLength = 0;
  uint16_t barColour = 0;
  uint16_t white = 0xffff;           // the selection box
  uint16_t tooltipOutline = 0x62eb;  // dark grey
  // First sprites of the groups: the panel group (0 the panel picture, 1-6
  // the menu buttons), the replay controls, the status group (0-9 small
  // digits, 10-19 large digits, 36 + statusFrameOffset the bar frame), the
  // hotkey letters (the digit 0 first) and the tooltip cost icons 1-4.
  int32_t panelSprites = -1;
  int32_t replaySprites = -1;
  int32_t statusSprites = -1;
  int32_t statusFrameOffset = 0;
  int32_t letterSprites = -1;
  int32_t costIcons[5] = {-1, -1, -1, -1, -1};
};

// An icon bank: `count` square pictures of size x size bytes, row after
// row, each byte an index into a 256-entry table of screen colours.
enum PanelBank : int32_t {
  BANK_UNIT = 0,   // 38 x 38, by unit type
  BANK_LARGE_UNIT, // 50 x 50, by unit type
  BANK_COMMAND,    // by command id - 170
  BANK_MAGIC,      // by magic kind
  BANK_UPGRADE,    // by upgrade number
  BANK_ITEM,       // by the item record's icon number
  PANEL_BANK_COUNT
};
struct IconBankView {
  const uint8_t* pixels = nullptr;
  int32_t count = 0;
  int32_t size = 0;
  const uint16_t* normal = nullptr;
  const uint16_t* grey = nullptr;   // null: the bank has no grey table
  const uint16_t* tints = nullptr;  // unit banks: 32 tables of 256, tint 0 normal; null: none
  int32_t palette = -1;             // the palette store index the red tables are made from
};

struct PanelLayoutCalls {
  // The layout of the current mode (unset: an 800 x 600 layout of zeros).
  NarrowEntry<const PanelLayoutView*()> layout;
  // A bank of the local player's side (unset: empty).
  NarrowEntry<IconBankView(int32_t bank)> iconBank;
  // The panel picture and the minimap; the resource display.
  NarrowEntry<void()> minimapDraw;
  NarrowEntry<void()> resourceCountersDraw;
};
TABLE_ENTRIES(PanelLayoutCalls, layout, iconBank, minimapDraw, resourceCountersDraw)

struct PanelSelectionCalls {
  // The primary unit (unset: 0) and the count of selected units (unset: 0).
  NarrowEntry<uint32_t()> primaryUnit;
  NarrowEntry<int32_t()> selectedCount;
  // Takes the count the unit page found of the selected live units.
  NarrowEntry<void(int32_t count)> setSelectedCount;
  // Drops the primary unit: clears its selected bit and the primary word.
  NarrowEntry<void()> dropPrimary;
  // The order kind or ability waiting for a map point (unset: 0); clears it
  // with the cursor order.
  NarrowEntry<int32_t()> targetingMode;
  NarrowEntry<void()> clearTargeting;
  // What the pointer rests on: the hover object, the hovered button's id
  // and flags (unset: 0).
  NarrowEntry<uint32_t()> hoverObject;
  NarrowEntry<uint32_t()> hoverButtonId;
  NarrowEntry<uint32_t()> hoverButtonFlags;
  // The drag box while active: its first corner's map point and the pointer
  // (unset: none).
  NarrowEntry<bool(int32_t& mapX, int32_t& mapY, int32_t& pointerX, int32_t& pointerY)> dragBox;
  // The building placement preview.
  NarrowEntry<void()> placementPreviewDraw;
};
TABLE_ENTRIES(PanelSelectionCalls, primaryUnit, selectedCount, setSelectedCount, dropPrimary, targetingMode, clearTargeting, hoverObject, hoverButtonId, hoverButtonFlags, dragBox, placementPreviewDraw)

struct PanelReplayCalls {
  // Playback state (unset: no replay).
  bool (*playing)() = nullptr;
  bool (*paused)() = nullptr;
  int32_t (*speed)() = nullptr;
  bool (*soundTrackOpen)() = nullptr;
  bool (*viewTrackLoaded)() = nullptr;
  uint32_t (*length)() = nullptr;  // ticks
  int32_t (*soundOn)() = nullptr;
  int32_t (*followView)() = nullptr;
  // The elapsed and total time text and the speed text (unset: empty).
  const char* (*timeText)() = nullptr;
  const char* (*speedText)() = nullptr;
  // The caption of player p's avatar slot s (unset: empty).
  const char* (*avatarCaption)(int32_t p, int32_t s) = nullptr;
};
TABLE_ENTRIES(PanelReplayCalls, playing, paused, speed, soundTrackOpen, viewTrackLoaded, length, soundOn, followView, timeText, speedText, avatarCaption)

extern PanelLayoutCalls gPanelLayoutCalls;
extern PanelSelectionCalls gPanelSelectionCalls;
extern PanelReplayCalls gPanelReplayCalls;

// Calls made through the replay table.
struct PanelCallCounts {
  uint64_t replay = 0;
};
extern PanelCallCounts gPanelCallCounts;

// All three tables unset, counts 0 (tests).
void PanelCallsReset();

// The calls as the panel makes them.
const PanelLayoutView& PanelLayout();
IconBankView PanelIconBank(int32_t bank);
void PanelMinimapDraw();
void PanelResourceCountersDraw();
uint32_t PanelPrimaryUnit();
int32_t PanelSelectedCount();
void PanelSetSelectedCount(int32_t count);
void PanelDropPrimary();
int32_t PanelTargetingMode();
void PanelClearTargeting();
uint32_t PanelHoverObject();
uint32_t PanelHoverButtonId();
uint32_t PanelHoverButtonFlags();
bool PanelDragBox(int32_t& mapX, int32_t& mapY, int32_t& pointerX, int32_t& pointerY);
void PanelPlacementPreviewDraw();
bool ReplayPlaying();
bool ReplayPaused();
int32_t ReplaySpeed();
bool ReplaySoundTrackOpen();
bool ReplayViewTrackLoaded();
uint32_t ReplayLength();
int32_t ReplaySoundOn();
int32_t ReplayFollowView();
const char* ReplayTimeText();
const char* ReplaySpeedText();
const char* PanelAvatarCaption(int32_t p, int32_t s);
