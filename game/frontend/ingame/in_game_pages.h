// The in-game menu pages over the map: the in-game menu with save, load,
// options, mission and quit, the alliance and chat-recipient pages of
// network games and the waiting page. Each slot holds one UI page of the
// interface archive, in the local tribe's variant (member + 10 x tribe).
// Without other machines a page runs modally and the game stands still; in
// a network game the page functions open their page and return, and every
// frame steps (InGamePageStep) and draws (InGamePageDraw) the open page of
// highest priority. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "w95_lib/ui_page/ui_page.h"

// The slots in priority order.
enum InGameSlot : int32_t {
  kInGameWaiting,
  kInGameQuit,
  kInGameMission,
  kInGameOptions,
  kInGameAlliance,
  kInGameChat,
  kInGameMenu,
  kInGameSlotCount
};
inline constexpr uint32_t kInGameSlotMembers[kInGameSlotCount] = {111, 105, 107, 108, 109, 110, 102};
// Pages of the menu without a slot of their own.
inline constexpr uint32_t kInGameLoadMember = 103, kInGameSaveMember = 104, kInGameMessageMember = 106;

struct InGamePageSlot {
  UiPage page;
  bool open = false;
};
extern std::array<InGamePageSlot, kInGameSlotCount> gInGamePages;

// The member of a page for the local tribe.
uint32_t InGamePageMember(uint32_t base);

// Steps the open page of highest priority: true when one took the frame.
bool InGamePageStep();
// Draws the open page of highest priority: true when one was drawn.
bool InGamePageDraw();
void InGamePagesCloseAll();

// 1 when the page closed with an action; 0 while it stays open or when it
// was cancelled.
int32_t InGameMenuPage();
int32_t OptionsPage();
int32_t MissionPage();
int32_t QuitPage();
int32_t AlliancePage();
int32_t ChatRecipientsPage();
// The mission page's text: the scenario's own in a campaign and in a local
// game on the map's rules, else the room's line 182.
std::string MissionText();
// The page of a function key: F2 the save page and F3 the load page (the
// keyboard asks for these two only in a game without other machines), F4 the
// chat-recipient page. Alt+F4 queues F4 as well, and the chat-recipient page
// does nothing in a local game, so quitting never opens a page first.
void InGameKeyPage(uint8_t scan);
// Always modal.
int32_t SaveGamePage();
int32_t MessagePage(const char* text);

void WaitingPageOpen();
// One frame of the waiting page: true when its drop control was activated.
bool WaitingPageStep();
void WaitingPageClose();
// The drop of every waited-for player whose budget is used up.
void WaitingPageDrop();

// The options' slider scales.
uint32_t OptionsMusicLevel(uint32_t step);          // step x 0x1111
int32_t OptionsEffectsAttenuation(uint32_t step);   // step x 10000 / 15 - 10000
uint32_t OptionsMusicStep(uint32_t level);          // level / 4096
uint32_t OptionsEffectsStep(int32_t attenuation);   // (attenuation + 10000) / 666, unsigned
