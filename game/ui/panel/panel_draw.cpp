/*
 * Draws the panel's button list in order, copying each entry to gCurrentPanelButton and picking a
 * handler by its id. The icon ids go through DrawCommandType, which chooses a bank, a picture, a
 * look and a letter; the menu buttons and the other ids have handlers of their own. Icons end in
 * Blit, which has the bank's bytes turned into screen colours and copies them row by row to the
 * screen surface. gButtonSize is shared state: DrawCommandType sets it for some ids, and
 * DrawUnitIcon reads it to choose between the two unit banks.
 */
#include "game/ui/panel/panel_draw.h"

#include <cstring>

#include "game/ui/panel/icon_cache.h"
#include "game/ui/panel/interface_draw.h"
#include "game/ui/panel/panel_ids.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/items/item_table.h"
#include "world/types/unit_types.h"

PanelButton gCurrentPanelButton;

namespace {

enum class Look { Normal, Grey, Red };

// Icons are not clipped: a 38 pixel icon fits an 800 pixel wide surface at x 762 (762 + 38 = 800)
// and is skipped at 763.
bool Fits(const BlitSurface& t, int32_t x, int32_t y, int32_t size) {
  return t.pixels && x >= 0 && y >= 0 && x + size <= t.width && y + size <= t.height;
}

// The colour table of a look: grey and red fall back to the normal table
// when the bank has none or the palette store is full.
const uint16_t* TableOf(const IconBankView& b, Look look) {
  if (look == Look::Grey && b.grey) return b.grey;
  // The palette index is checked before the store is asked for a red table; a negative answer
  // falls through to the normal table.
  if (look == Look::Red && b.palette >= 0 && b.palette < MAX_PALETTES) {
    const int32_t red = PaletteBuildRedFillTable(b.palette);
    if (red >= 0) return gPaletteStore.colourTables[red].data();
  }
  return b.normal;
}

// A bad index, a missing table or an empty bank draws nothing, so callers may pass -1 for "no
// picture".
void Blit(const IconBankView& b, int32_t index, int32_t x, int32_t y, const uint16_t* table, bool half) {
  if (!b.pixels || !table || index < 0 || index >= b.count || b.size <= 0) return;
  const int32_t step = half ? 2 : 1;
  // Half size gives 38 / 2 = 19 pixels a side, and the looked-up picture is then packed 19 to a
  // row.
  const int32_t out = b.size / step;
  const BlitSurface t = ScreenSurface();
  if (!Fits(t, x, y, out)) return;
  // Pictures lie back to back: number 3 of a 38 x 38 bank starts at byte 3 * 1444 = 4332.
  const uint8_t* picture = b.pixels + static_cast<size_t>(index) * b.size * b.size;
  const uint16_t* pixels = IconLookUp(picture, b.size, half, table);
  for (int32_t row = 0; row < out; ++row)
    std::memcpy(t.pixels + (y + row) * t.pitch + x, pixels + static_cast<size_t>(row) * out, sizeof(uint16_t) * out);
}

void DrawIcon(int32_t bank, int32_t index, int32_t x, int32_t y, Look look) {
  const IconBankView b = PanelIconBank(bank);
  Blit(b, index, x, y, TableOf(b, look), false);
}

// Letter sprites start at character 48, the digit 0, so 'A' (65) is the 18th sprite, first + 17.
// Lower codes, 0 among them, draw nothing.
void DrawLetter(uint8_t letter, int32_t x, int32_t y) {
  const int32_t first = PanelLayout().letterSprites;
  if (letter < 48 || first < 0) return;
  BlitSpriteRle(first + (letter - 48), x, y);
}

int32_t ItemIconIndex(int32_t item) {
  const ItemRecord* r = ItemFind(item);
  return r ? r->icon : -1;
}

uint8_t TypeLetter(uint32_t type) {
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? static_cast<uint8_t>(gUnitTypes[type].hotkey) : 0;
}

// The icon buttons: ids 0-403 and 586-735.
void DrawCommandType(const PanelButton& b) {
  const PanelLayoutView& l = PanelLayout();
  if (b.x >= l.screenWidth || b.y >= l.screenHeight || (b.flags & PANEL_HIDDEN)) return;
  const uint32_t id = b.id;
  const bool disabled = (b.flags & PANEL_DISABLED) != 0;
  // Disabled wins over the cost states, and it also suppresses the hotkey letter below.
  const Look look = disabled ? Look::Grey : (b.flags & PANEL_COST_STATES) ? Look::Red : Look::Normal;
  int32_t bank = 0, index = 0, letterAt = 27;
  bool held = false;
  uint8_t letter = b.hotkey;
  Look shown = look;
  // The first matching range wins, so the single ids (blank, merge, cancel) must be tested before
  // the general command range below 212.
  if (id < 96) {
    gButtonSize = 38;
    bank = BANK_UNIT, index = static_cast<int32_t>(id);
    // The argument is compared too, so that of two buttons with the same unit type only the
    // pressed one shifts.
    held = PanelButtonHeld(id, b.argument, true);
    letter = TypeLetter(id);
    if (look == Look::Red) shown = Look::Normal;
  } else if (id < 170) {
    gButtonSize = 50;
    bank = BANK_LARGE_UNIT, index = static_cast<int32_t>(id), letterAt = 39;
    held = PanelButtonHeld(id, 0, false);
    if (look == Look::Red) shown = Look::Normal;
  } else if (id == CMD_BLANK) {
    return;
  } else if (id == CMD_MERGE) {
    gButtonSize = 38;
    // A merge button shows its result type, held in the argument, which must be a valid type
    // before it picks a picture.
    if (b.argument >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
    bank = BANK_UNIT, index = static_cast<int32_t>(b.argument);
    held = PanelButtonHeld(id, b.argument, true);
    letter = TypeLetter(b.argument);
    if (look == Look::Red) shown = Look::Normal;
  } else if (id == CMD_CANCEL && b.width == 50) {
    // Only the 50 pixel cancel button uses the large bank; a smaller one falls to the command
    // range and takes picture 198 - 170 = 28.
    gButtonSize = 50;
    bank = BANK_LARGE_UNIT, index = content::kCancelLargeIcon, letter = 0, shown = Look::Normal;
    held = PanelButtonHeld(id, b.argument, true);
  } else if (id < 212) {
    bank = BANK_COMMAND, index = static_cast<int32_t>(id - 170);
    held = PanelButtonHeld(id, b.argument, true);
  } else if (id < 244) {
    bank = BANK_MAGIC, index = static_cast<int32_t>(id - 212);
    held = PanelButtonHeld(id, 0, false);
  } else if (id < 308) {
    bank = BANK_UPGRADE, index = static_cast<int32_t>(id - 244);
    held = PanelButtonHeld(id, 0, false);
    if (look == Look::Red) shown = Look::Normal;
  } else if (id < 404) {
    // Passenger ids carry the unit type: 320 shows type 12. They have no pressed look and no
    // letter.
    gButtonSize = 38;
    bank = BANK_UNIT, index = static_cast<int32_t>(id - 308), letter = 0, shown = Look::Normal;
  } else {
    bank = BANK_ITEM, index = ItemIconIndex(static_cast<int32_t>(id - 586));
    held = PanelButtonHeld(id, 0, false);
    shown = Look::Normal;
  }
  // A held button moves one pixel right and down, its letter with it.
  const int32_t x = b.x + (held ? 1 : 0), y = b.y + (held ? 1 : 0);
  DrawIcon(bank, index, x, y, shown);
  if (!disabled && letter != 0) DrawLetter(letter, x + letterAt, y + letterAt);
}

void DrawMenuButton(const PanelButton& b) {
  const PanelLayoutView& l = PanelLayout();
  // The released frame of each menu button; the pressed one follows it, so a held 405 draws frame
  // 6.
  static constexpr int32_t kFrames[3] = {1, 5, 3};  // 404, 405, 406
  if (l.panelSprites < 0) return;
  const PanelElement& e = l.elements[b.id - 404];
  const int32_t frame = kFrames[b.id - 404] + (PanelButtonHeld(b.id, 0, false) ? 1 : 0);
  BlitSpriteRle(l.panelSprites + frame, e.draw.x, e.draw.y);
}

void DrawButton(const PanelButton& b) {
  const uint32_t id = b.id;
  if (id < 404 || (id >= 586 && id < PANEL_BUTTON_IDS)) return DrawCommandType(b);
  switch (id) {
    case 404: case 405: case 406: return DrawMenuButton(b);
    case 407: return DrawReplayPlay(b);
    case 408: return DrawReplayPause(b);
    case 409: case 410: case 411: case 412: return DrawReplayButton(b);
    case 422: return DrawStatusPanel(b);
    case 424: return DrawPortrait(b);
    case 426: case 427: case 428: return DrawQueueEntry(b);
    case 429: return DrawCarriedAmount(b);
    case 430: case 431: case 432: case 433: case 434: case 435: return DrawEquipSlot(b);
    default: return;  // 413-421, 423, 425 and the ids no set adds
  }
}

}  // namespace

bool PanelButtonHeld(uint32_t id, uint32_t argument, bool byArgument) {
  // A negative id means no button is held; it is ruled out before the cast would turn it into a
  // large unsigned id.
  return gPressedButton.id >= 0 && static_cast<uint32_t>(gPressedButton.id) == id &&
         (!byArgument || gPressedButton.argument == argument);
}

void DrawBankIcon(int32_t bank, int32_t index, int32_t x, int32_t y, const uint16_t* table) {
  const IconBankView b = PanelIconBank(bank);
  Blit(b, index, x, y, table ? table : b.normal, false);
}

void DrawUnitIcon(int32_t type, int32_t x, int32_t y, int32_t tint) {
  const IconBankView b = PanelIconBank(gButtonSize == 50 ? BANK_LARGE_UNIT : BANK_UNIT);
  // Each tint table has 256 entries, so tint 3 starts at entry 768. Tint 0 and values out of range
  // use the normal table.
  const uint16_t* table = (tint > 0 && tint < 32 && b.tints) ? b.tints + 256 * tint : b.normal;
  Blit(b, type, x, y, table, false);
}

void DrawItemIcon(int32_t item, int32_t x, int32_t y, bool half) {
  const IconBankView b = PanelIconBank(BANK_ITEM);
  Blit(b, ItemIconIndex(item), x, y, b.normal, half);
}

void DrawPanelButtons() {
  // The count is capped so that a larger value cannot read past the list.
  const int32_t count = gPanelButtonCount < PANEL_BUTTON_CAPACITY ? gPanelButtonCount : PANEL_BUTTON_CAPACITY;
  for (int32_t i = 0; i < count; ++i) {
    gCurrentPanelButton = gPanelButtons[i];
    DrawButton(gCurrentPanelButton);
  }
}
