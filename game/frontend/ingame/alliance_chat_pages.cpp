// The alliance page and the chat-recipient page of network games.
#include <cstring>
#include <string>

#include "game/commands/issue_orders.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/interface/input_state.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "game/frontend/ingame/slot_types.h"

namespace {
constexpr uint32_t kStatusLowColumns = 0x0F;

// The working values of the open alliance page.
struct AllianceWork {
  // In both masks bit p stands for player p; victory is a plain 0 or 1.
  uint32_t alliance = 0, vision = 0, victory = 0;
} gAlliance;

// The working values of the open chat page.
struct ChatWork {
  // Mask bits go by player number, not by page row; mode is 0 to 3, matching controls 3 to 6.
  uint32_t mode = 0, mask = 0;
} gChat;

// The length is bounded because a name may fill its 20 bytes without a terminator.
std::string Name(uint32_t p) { return std::string(gPlayerSlots.names[p], strnlen(gPlayerSlots.names[p], 20)); }

// A toggle's sprites, also while disabled (the local player's own row).
void Toggle(UiPage& page, int32_t control, bool set) {
  if (set)
    InGameSprites(page, control, 6, 5, 6, 6);
  else
    InGameSprites(page, control, 5, 6, 5, 5);
}

void AllianceFill(UiPage& page) {
  const uint32_t local = InGameLocalPlayer();
  for (uint32_t p = 0; p < 8; ++p) {
    // Each player owns one control in four blocks of eight: player 2 has alliance toggle 5, vision
    // toggle 13, name 21 and mark 29.
    const int32_t row[4] = {static_cast<int32_t>(3 + p), static_cast<int32_t>(11 + p), static_cast<int32_t>(19 + p),
                            static_cast<int32_t>(27 + p)};
    const int32_t type = gPlayerSlots.types[p];
    if (type == kSlotNoPlayer || type == kSlotObserver) {
      for (const int32_t c : row) InGameHide(page, c);
      continue;
    }
    Toggle(page, row[0], (gAlliance.alliance >> p & 1) != 0);
    Toggle(page, row[1], (gAlliance.vision >> p & 1) != 0);
    InGameText(page, row[2], Name(p).c_str(), 4, 4);
    InGameSprites(page, row[3], 7 + static_cast<int32_t>(p), 7 + static_cast<int32_t>(p), 7 + static_cast<int32_t>(p),
                  7 + static_cast<int32_t>(p));
    for (const int32_t c : row) InGameEnable(page, c, p != local);
  }
  Toggle(page, 35, gAlliance.victory != 0);
  // The range test comes first because it guards the index into types.
  InGameEnable(page, 35, local < 8 && gPlayerSlots.types[local] != kSlotObserver);
}

// Row n of the chat page stands for player n, or n + 1 from the local
// player's number on; -1 when that is no other player.
int32_t ChatRowPlayer(uint32_t n) {
  const uint32_t local = InGameLocalPlayer();
  // With local player 3, rows 0 to 2 are players 0 to 2 and rows 3 to 6 are players 4 to 7.
  const uint32_t p = n < local ? n : n + 1;
  if (p >= 8 || gPlayerSlots.types[p] == kSlotNoPlayer) return -1;
  return static_cast<int32_t>(p);
}

void ChatFill(UiPage& page) {
  for (int32_t mode = 0; mode < 4; ++mode) {
    if (static_cast<uint32_t>(mode) == gChat.mode)
      InGameSprites(page, 3 + mode, 7, 7, 7, 7);
    else
      InGameSprites(page, 3 + mode, -1, -1, -1, -1);
  }
  for (uint32_t n = 0; n < 7; ++n) {
    const int32_t p = ChatRowPlayer(n);
    const int32_t toggle = 7 + static_cast<int32_t>(n), name = 14 + static_cast<int32_t>(n), mark = 21 + static_cast<int32_t>(n);
    if (p < 0) {
      for (const int32_t c : {toggle, name, mark}) InGameHide(page, c);
      continue;
    }
    Toggle(page, toggle, (gChat.mask >> p & 1) != 0);
    InGameText(page, name, Name(static_cast<uint32_t>(p)).c_str(), 4, 4);
    // The mark is kept disabled, so only its disabled sprite is set; 8 + p falls in the range
    // given the game palette when the page opens.
    InGameSprites(page, mark, -1, -1, -1, 8 + p);
    InGameEnable(page, mark, false);
  }
}
}  // namespace

// Opens the page or carries on with it, so the button and the frame step can both call it. Edits
// stay in gAlliance until control 1 issues them as an order; control 2 drops them. Returns 1 only
// when one of those two closes the page.
int32_t AlliancePage() {
  const uint32_t type = gRoomSettings.gameType;
  if (InGameReplay() || !InGameNetwork() || type == 2 || type == 4) return 0;
  InGamePageCursor();
  const uint32_t local = InGameLocalPlayer();
  if (local >= 8) return 0;
  // True only on the call that opens the page, so later frames do not overwrite the player's edits
  // with the current masks.
  if (InGameSlotOpen(kInGameAlliance)) {
    gAlliance = {gPlayerSlots.allianceMask[local], gPlayerSlots.visionMask[local], gAlliedVictoryMask >> local & 1};
    UiPage& page = gInGamePages[kInGameAlliance].page;
    InGameGamePalette(page, 7, 8);
    AllianceFill(page);
  }
  // The page may have failed to load, and then there is nothing to run.
  if (!gInGamePages[kInGameAlliance].open) return 0;
  UiPage& page = gInGamePages[kInGameAlliance].page;
  const int32_t control = InGameSlotRun(kInGameAlliance);
  if (control < 0 || control == 0 || (control >= 27 && control <= 34)) return 0;
  if (control == 1 || control == 2) {
    if (control == 1) IssueAlliance(gAlliance.victory, gAlliance.alliance, gAlliance.vision);
    InGameSlotClose(kInGameAlliance);
    return 1;
  }
  if (control >= 3 && control <= 10) gAlliance.alliance ^= 1u << (control - 3);
  if (control >= 11 && control <= 18) gAlliance.vision ^= 1u << (control - 11);
  // A click on the name sets both bits or clears both, going by the alliance bit alone: allied
  // without vision ends with neither.
  if (control >= 19 && control <= 26) {
    const uint32_t bit = 1u << (control - 19);
    if (gAlliance.alliance & bit) {
      gAlliance.alliance &= ~bit;
      gAlliance.vision &= ~bit;
    } else {
      gAlliance.alliance |= bit;
      gAlliance.vision |= bit;
    }
  }
  if (control == 35) gAlliance.victory ^= 1;
  AllianceFill(page);
  return 0;
}

int32_t ChatRecipientsPage() {
  const uint32_t local = InGameLocalPlayer();
  const bool observer = local < 8 && gPlayerSlots.types[local] == kSlotObserver;
  if (InGameReplay() || (InGameNetwork() && observer)) {
    // Replays and observers toggle the overlay's four low columns instead.
    const uint32_t bits = gMapHeaderBlock.statusDisplay;
    // Bit 0 decides for all four: 0x05 becomes 0x00, while 0x12 becomes 0x1F. Higher bits are
    // kept.
    gMapHeaderBlock.statusDisplay = (bits & 1) ? bits & ~kStatusLowColumns : bits | kStatusLowColumns;
    return 0;
  }
  if (!InGameNetwork() || local >= 8) return 0;
  InGamePageCursor();
  if (InGameSlotOpen(kInGameChat)) {
    gChat = {gChatDefaultTarget, gChatRecipients};
    UiPage& page = gInGamePages[kInGameChat].page;
    InGameGamePalette(page, 8, 8);
    ChatFill(page);
  }
  if (!gInGamePages[kInGameChat].open) return 0;
  UiPage& page = gInGamePages[kInGameChat].page;
  const int32_t control = InGameSlotRun(kInGameChat);
  if (control < 0 || control == 0 || (control >= 21 && control <= 27)) return 0;
  if (control == 1 || control == 2) {
    if (control == 1) {
      // The choice is written straight to the chat settings, where the alliance page issues an
      // order instead.
      gChatDefaultTarget = gChat.mode;
      gChatRecipients = gChat.mask;
    }
    InGameSlotClose(kInGameChat);
    return 1;
  }
  if (control >= 3 && control <= 6) gChat.mode = static_cast<uint32_t>(control - 3);
  if (control >= 7 && control <= 20) {
    // Toggles 7 to 13 and names 14 to 20 lead to the same rows: control 16 gives (16 - 7) % 7 = 2.
    // The row is then turned into a player number, which is what the mask goes by.
    const int32_t p = ChatRowPlayer(static_cast<uint32_t>((control - 7) % 7));
    if (p >= 0) gChat.mask ^= 1u << p;
  }
  ChatFill(page);
  return 0;
}
