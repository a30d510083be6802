// What a frame draws through other modules: the collection passes and draw
// routines of the world's effects and decorations and of the unit drawing,
// and the interface, trigger, page and pause passes of the game around the
// renderer. The program fills the table at start-up; tests record the calls.
// An unset entry does nothing (a query answers as its comment says).
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"
#include "world/services/draw_list.h"
#include "platform/records/table_entries.h"

// The chat line of the keyboard handling as the text overlay shows it.
struct ChatLineView {
  bool open = false;
  int32_t target = 0;               // 0-4: who the line goes to
  const char* text = "";            // typed so far (CP949)
  const char* composition = "";     // being composed by the input method
};

// One item lying on the map as the world's pool holds it.
struct MapObjectView {
  int32_t item = 0;
  int32_t x = 0, y = 0;  // map pixels
  uint32_t next = 0;     // the next object of the active list, 0 none
};

struct RenderFrameCalls {
  // Collection passes that add draw records.
  void (*drawUnits)() = nullptr;
  void (*drawDyingUnits)() = nullptr;
  void (*drawEffects)() = nullptr;
  void (*drawMapDecorations)() = nullptr;
  // The world's pool of items on the map: the object at pool offset
  // `object` (unset, or not an object: false).
  bool (*mapObject)(uint32_t object, MapObjectView& out) = nullptr;
  // Drawing routines of draw-list kinds: 1, 7 and 9 (effects); 3, 5, 6 and 8
  // (units and buildings); 10 (remembered buildings).
  void (*drawEffect)(const DrawRecord& record) = nullptr;
  void (*drawUnitRecord)(const DrawRecord& record) = nullptr;
  void (*drawRememberedBuilding)(const DrawRecord& record) = nullptr;
  // The passes after the fog.
  void (*drawSelectionBox)() = nullptr;
  void (*orderMarkerDraw)() = nullptr;
  void (*drawInterfacePass)() = nullptr;
  // Gives the interface drawer its destination, the whole back surface; run
  // by every display mode set.
  void (*interfaceDestination)(const BlitSurface& target) = nullptr;
  void (*drawPlayerStats)() = nullptr;
  void (*drawTooltip)() = nullptr;
  void (*triggerPass)(int32_t phase) = nullptr;
  void (*drawInGamePage)() = nullptr;
  bool (*paused)() = nullptr;  // unset: not paused
  void (*pauseBegin)() = nullptr;
  // The chat line (unset: closed) and the interface's panel top, the height
  // of the map area (unset: the screen height).
  ChatLineView (*chatLine)() = nullptr;
  void (*chatLineClose)() = nullptr;  // closes the chat line and empties its text
  int32_t (*panelTop)() = nullptr;
  // Queues the notice sound.
  void (*requestNoticeSound)() = nullptr;
  // Shows the frame with the cursor (unset: the library's present).
  void (*present)() = nullptr;
};
TABLE_ENTRIES(RenderFrameCalls, drawUnits, drawDyingUnits, drawEffects, drawMapDecorations, mapObject, drawEffect, drawUnitRecord, drawRememberedBuilding, drawSelectionBox, orderMarkerDraw, drawInterfacePass, interfaceDestination, drawPlayerStats, drawTooltip, triggerPass, drawInGamePage, paused, pauseBegin, chatLine, chatLineClose, panelTop, requestNoticeSound, present)
extern RenderFrameCalls gRenderFrameCalls;
void RenderFrameCallsReset();
