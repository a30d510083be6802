// The trade of items and gold between two players over the lobby server:
// each side's four offer slots, readiness, the gold typed, and what the
// lobby's replies do to them. Window-free: the barter window draws this
// state and shows the popup lines its operations name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int32_t MAX_BARTER_SLOT = 4;
inline constexpr size_t kBarterPartnerInfoBytes = 64;  // two texts of 32

struct BarterState {
  int32_t own[MAX_BARTER_SLOT];      // inventory slots offered, -1 empty
  int32_t partner[MAX_BARTER_SLOT];  // items the partner offers, below 1 empty
  int32_t partnerGold = 0;
  bool ready = false;
  bool goldChanged = false;
  int32_t offerSlot = 0;      // 0-3
  int32_t inventorySlot = 0;  // 0-8
  int32_t shownItem = -1;
  int32_t lastSentGold = 0;
  std::string ownName;
  char partnerInfo[kBarterPartnerInfoBytes] = {};
};
extern BarterState gBarter;

// Menu lines of the barter's popups.
inline constexpr uint32_t kBarterTooMuchGold = 203;
inline constexpr uint32_t kBarterNoticeFirst = 205;  // end codes 1-3: 205-207
inline constexpr uint32_t kBarterConfirmed = 208;

// A new trade: both offers empty, the names kept. The partner info is read
// only as far as it goes (a bare 32-byte name leaves the second text empty).
void BarterBegin(std::string_view ownName, std::span<const char> partnerInfo);
// Both offers empty, readiness and selections cleared, last sent gold 0.
void BarterReset();
// The gold edit's text as an amount: at most its first 10 characters, the
// leading decimal number; no number or a negative one is 0.
int32_t BarterReadGold(std::string_view text);
bool BarterIsOffered(int32_t inventorySlot);
// Sends the own offer with the gold typed; line 203 and nothing sent when
// that is more than the own gold (the edit then shows the last sent gold).
uint32_t BarterSendOffer(std::string_view goldText);
// The first empty own offer slot takes the selected inventory slot when it
// holds an item not yet offered; the offer is then sent (also when every
// slot was taken). False when nothing was inserted or sent.
bool BarterInsert(std::string_view goldText, uint32_t& popupLine);
// Empties the selected own offer slot and sends the offer.
bool BarterDelete(std::string_view goldText, uint32_t& popupLine);
// The gold edit changed: readiness is dropped, the next tick sends.
void BarterGoldEdited();
// The once-a-second tick: sends the offer when the gold changed since.
bool BarterTick(std::string_view goldText, uint32_t& popupLine);
// "ok" (request 103 with 1) and leaving (request 107 with 2).
void BarterSendReady();
void BarterSendClose();

void BarterSelectInventorySlot(int32_t slot);
// Slots 0-3 select the own offer slot; 4-7 show the partner's item only.
void BarterSelectSlot(int32_t slot);
// Only items 1-149 that the item table holds are shown.
void BarterShowItemInfo(int32_t item);

// What a lobby reply did to the barter.
struct BarterReply {
  enum Kind {
    None,           // short or not the barter's: handed on to the lobby window
    Reset,          // 94, 104: gold or inventory changed, the window reset
    PartnerOffer,   // 102
    Ready,          // 103
    Ended,          // 106 with 1-3: `line` shown, the barter window closes
    Notice,         // 106 with 4, 5: line 208 with `name`, the barter goes on
    Ignored,        // 106 with another code
  } kind = None;
  uint32_t line = 0;
  std::string name;
};
BarterReply BarterReceive(std::span<const uint8_t> packet);
