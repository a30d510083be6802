/*
 * Gives several lobby windows their common behaviour. CommunityCommonMessage answers the messages
 * they treat alike and returns false for the rest, which stay with the caller. Packets are viewed
 * in place at the head of the lobby link's buffer, and their kind and type come from the first
 * eight bytes. Each way out of a window moves the lobby target before destroying the window, then
 * goes on through gCommunityCalls to the lobby or the Connect window. One map from host window to
 * SpinList lets a single subclass procedure serve several spin lists.
 */
#include "online/community/community_kit.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/windows/window_parts.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/spin_list.h"
#include "multiplayer/windows/lobby_link.h"
#include "platform/records/packed.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_list.h"
#include "w95_lib/text/text_member.h"

using namespace plat;

CommunityCalls gCommunityCalls;

namespace {

constexpr uint32_t kCommunityLostText = 5;
std::map<HWND, SpinList*> gCommunitySpins;

LRESULT CommunitySpinProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Alt keys go to the main window and still run on to the spin list below, unlike in
  // CommunityCommonMessage, which ends there.
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  auto it = gCommunitySpins.find(hwnd);
  if (it == gCommunitySpins.end()) return 0;
  SpinList* spin = it->second;
  // The last message of a window drops its entry, so a reused handle cannot find an old spin list.
  // The pointer was taken out beforehand because erasing invalidates the iterator.
  if (message == WM_NCDESTROY) gCommunitySpins.erase(it);
  return spin->WindowProc(hwnd, message, wParam, lParam);
}

int32_t CommunityYear(bool utc) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (utc) gmtime_r(&now, &parts);
  else localtime_r(&now, &parts);
  // tm_year counts from 1900, so 126 gives 2026.
  return parts.tm_year + 1900;
}

}  // namespace

bool CommunityPortraits::Set() {
  Free();
  const std::span<const uint8_t> pixels = gCommunityCalls.portraitStrip();
  constexpr size_t frameBytes = static_cast<size_t>(kFrame) * kFrame;
  // The strip must hold at least one whole frame, 38 x 38 = 1444 bytes. The negative height marks
  // rows stored top-down.
  if (pixels.size() < frameBytes || !strip_.Set(pixels.data(), kFrame, -kFrame)) return false;
  // Integer division drops a partial last frame: 3000 bytes give 2 frames.
  frames_ = static_cast<int32_t>(pixels.size() / frameBytes);
  return true;
}

void CommunityPortraits::Free() {
  strip_.Free();
  frames_ = 0;
}

void CommunityPortraits::Draw(HDC dc, int32_t type, int32_t x, int32_t y) const {
  // After Free, or a failed Set, frames_ is 0 and this test refuses every type.
  if (type >= 0 && type < frames_) strip_.DrawFrame(dc, x, y, type);
}

bool CommunityCommonMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam,
                            const CommunityColours& colours, LRESULT* result) {
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) {
    *result = 0;
    return true;
  }
  switch (message) {
    case WM_CTLCOLOREDIT: *result = SkinControlColours(wParam, colours.edit, BLACK_BRUSH); return true;
    case WM_CTLCOLORSTATIC: *result = SkinControlColours(wParam, colours.statics, BLACK_BRUSH); return true;
    case WM_CTLCOLORBTN: *result = SkinControlColours(wParam, colours.button, NULL_BRUSH); return true;
    case WM_CTLCOLORLISTBOX:
      *result = ListKitColours(wParam, colours.list, colours.listTransparent, BLACK_BRUSH);
      return true;
    // The answer 1 says the message was handled; the measure structure itself is left as it came.
    case WM_MEASUREITEM: *result = 1; return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      *result = 0;
      return true;
    default:
      return false;
  }
}

// The result is a view into the link's buffer, not a copy, so it must be used before that buffer
// changes.
std::span<const uint8_t> CommunityPacket() {
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  const LobbyCut cut = LobbyCutReceived(waiting);
  if (cut.status != LobbyCut::kPacket) return {};
  return waiting.first(cut.size);
}

bool CommunityIsChat(std::span<const uint8_t> packet) {
  return packet.size() >= 4 && plat::ReadLE<uint32_t>(packet.data()) == kLobbyKindChat;
}

uint32_t CommunityType(std::span<const uint8_t> packet) {
  // The type is the second little-endian word: bytes 59 00 00 00 at offset 4 give 89. A packet
  // under 8 bytes gives 0.
  return packet.size() >= 8 ? plat::ReadLE<uint32_t>(packet.data() + 4) : 0;
}

void CommunityPassOn(WPARAM wParam, LPARAM lParam) {
  const HWND lobby = gCommunityCalls.lobbyWindow();
  if (lobby != 0) SendMessage(lobby, kCommunityLobbyMessage, wParam, lParam);
}

void CommunityBackToLobby(HWND window) {
  // The lobby takes over the connection before the window goes, so the target does not name a
  // destroyed window.
  gCommunityCalls.setLobbyTarget(gCommunityCalls.lobbyWindow());
  DestroyWindow(window);
  gCommunityCalls.lobbyFocus();
}

void CommunityConnectionLost(HWND window, COLORREF colour, bool lobby) {
  // The box comes first, while the window still exists to own it. The Connect window opens last,
  // once the others are closed.
  SkinMessageBoxShowOk(window, MenuText(kCommunityLostText), colour);
  gCommunityCalls.setLobbyTarget(0);
  LobbyLinkClose();
  gCommunityCalls.clearLoggedIn();
  DestroyWindow(window);
  if (lobby) gCommunityCalls.lobbyClose();
  gCommunityCalls.openConnect();
}

// The same steps as for a lost connection, but without a box, and the link is marked disconnected
// instead of closed here.
void CommunitySessionEnd(HWND window, bool lobby) {
  gCommunityCalls.setLobbyTarget(0);
  LobbyLinkMarkDisconnected();
  gCommunityCalls.clearLoggedIn();
  DestroyWindow(window);
  if (lobby) gCommunityCalls.lobbyClose();
  gCommunityCalls.openConnect();
}

bool CommunityUiTexts(TextList& list, uint32_t member) {
  ArchiveReader reader;
  const std::unique_ptr<uint8_t[]> text = LoadTextMember(reader, kUiArchive, member);
  // A member that does not load is caught before its text is touched, and ends in the same message
  // as one that does not parse.
  if (text && list.LoadText(MemberText(text))) return true;
  std::fprintf(stderr, "fenhold: %s member %u: the texts cannot be read\n", kUiArchive, member);
  return false;
}

void CommunitySubclassSpin(SpinList& spin) {
  if (spin.GetHwnd() == 0) return;
  // The entry must exist before the subclass starts, since CommunitySpinProc swallows messages of
  // unknown windows. The map keeps a bare pointer, so the spin list has to outlive its host
  // window.
  gCommunitySpins[spin.GetHwnd()] = &spin;
  SubclassWindow(spin.GetHwnd(), CommunitySpinProc);
}

int32_t CommunityLocalYear() {
  return gCommunityCalls.year ? gCommunityCalls.year(false) : CommunityYear(false);
}
int32_t CommunityUtcYear() { return gCommunityCalls.year ? gCommunityCalls.year(true) : CommunityYear(true); }

std::string CommunityEditText(HWND edit, size_t max) { return GetWindowText(edit).substr(0, max); }

void CommunityDrawLine(const DRAWITEMSTRUCT* item, const std::string& text, bool centred) {
  const HDC dc = item->hDC;
  Rect r = item->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  SetTextColor(dc, kCommunityListText);
  // The whole line is already black; the selection's blue shows just behind the letters, through
  // the opaque text background.
  SetBkColor(dc, selected ? kCommunitySelected : RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  if (centred) {
    DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    Rect t{r.left + 9, r.top + 3, r.right - 4, r.bottom};
    DrawTextA(dc, text.c_str(), -1, &t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  }
}
