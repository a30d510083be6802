/*
 * Turns the choices in a form into one request for a page of players, and paints the reply as four
 * columns of text in owner-drawn list boxes. Everything works on one static state object, so one
 * window is open at a time and the window procedure needs no data per window. SearchWindowCreate
 * makes the controls, fills them with texts and takes over the lobby's replies as its last step.
 * After that the procedure sends commands to SearchCommand, packets to SearchReply and destruction
 * to SearchDestroyed, which clears the state for the next opening.
 */
#include "online/community/search_window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/spin_list.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/community/community_kit.h"
#include "online/community/profile_window.h"
#include "online/community/search_page.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/text/text_list.h"

using namespace plat;

// Counts from 0. SearchCommand moves it before the request goes out and SearchReply takes one off
// when the page comes back empty, so an empty answer to page 0 leaves -1 until Go, Previous or
// Next brings it back to 0.
int32_t gSearchPage = 0;

namespace {

constexpr char kSearchClass[] = "Search";
constexpr uint16_t kSearchBackground = 329;
constexpr uint32_t kSearchLocationTexts = 349, kSearchYears = 350, kSearchSexTexts = 351;
constexpr int32_t kSearchLineHeight = 18;

// Here item is the button's index in the layout table, while id is the command it sends.
struct SearchButtonSpec {
  int item, id;
  uint16_t normal, pressed;
};
constexpr SearchButtonSpec kSearchButtons[4] = {
    {9, kSearchGo, 330, 331}, {10, kSearchPrevious, 332, 333}, {11, kSearchNext, 334, 335}, {12, kSearchClose, 336, 337}};

// A column has the same index in lists and in lines. The sexes and locations stay loaded while the
// window is open because each result page is put into words through them.
struct SearchState {
  HWND window = 0;
  uintptr_t instance = 0;
  SkinComboBox sex;
  std::array<SpinList, 3> spins;   // lowest age, highest age, location
  std::array<HWND, 4> lists{};     // names, sexes, ages, locations
  std::array<std::vector<std::string>, 4> lines;
  std::array<SkinButton, 4> buttons;
  TextList sexes, locations;
  std::string clicked;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
};
SearchState gSearch;

// An age is sent as the number shown, not as the line's index. Text without leading digits gives
// 0, the same as no text.
int32_t SearchAgeShown(const SpinList& spin) {
  const char* text = spin.GetText();
  return text != nullptr ? std::atoi(text) : 0;
}

void SearchSend() {
  const int32_t sex = static_cast<int32_t>(SendMessage(gSearch.sex.GetHwnd(), CB_GETCURSEL, 0, 0));
  LobbyLinkSend(SearchBuildRequest(sex, SearchAgeShown(gSearch.spins[0]), SearchAgeShown(gSearch.spins[1]),
                                   gSearch.spins[2].GetIndex(), gSearchPage, CommunityLocalYear()));
}

void SearchShowPage(const std::vector<SearchResultEntry>& results) {
  for (auto& column : gSearch.lines) column.clear();
  // Read once, so that all ages on a page are reckoned from the same year.
  const int32_t year = CommunityLocalYear();
  for (const SearchResultEntry& r : results) {
    const SearchColumns c = SearchColumnsOf(r, gSearch.sexes, gSearch.locations, year);
    gSearch.lines[0].push_back(c.name);
    if (c.sex) gSearch.lines[1].push_back(*c.sex);
    gSearch.lines[2].push_back(c.age);
    if (c.location) gSearch.lines[3].push_back(*c.location);
  }
  // The columns are complete before the boxes are refilled, because SearchDrawItem paints from
  // them and not from the boxes' own strings. The boxes have no sort style, so row n of a box is
  // entry n of its column.
  for (size_t i = 0; i < gSearch.lists.size(); ++i) {
    SendMessage(gSearch.lists[i], LB_RESETCONTENT, 0, 0);
    for (const std::string& line : gSearch.lines[i])
      SendMessage(gSearch.lists[i], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

void SearchCommand(HWND hwnd, uint16_t id, uint16_t notification) {
  if (id == kSearchNames) {
    if (notification != LBN_DBLCLK) return;
    const LRESULT line = SendMessage(gSearch.lists[0], LB_GETCURSEL, 0, 0);
    // With no row selected the list box answers LB_ERR, which is -1.
    if (line < 0 || line >= static_cast<LRESULT>(gSearch.lines[0].size())) return;
    // Copied because the profile reply comes later, when another page may have replaced the
    // column; SearchReply hands this name to the profile window.
    gSearch.clicked = gSearch.lines[0][static_cast<size_t>(line)];
    if (!gSearch.clicked.empty()) LobbyLinkSend(LobbyBuildName(kLobbyProfileAsk, gSearch.clicked));
    return;
  }
  // The four button ids form one unbroken run, which this range test relies on. Notices from the
  // spin lists and the sex box end here without a sound.
  if (id < kSearchGo || id > kSearchClose) return;
  gCommunityCalls.playButtonSound();
  switch (id) {
    case kSearchGo:
      gSearchPage = 0;
      SearchSend();
      return;
    case kSearchPrevious:
      // On the first page nothing is sent, and a -1 left by an empty first page is set back to 0.
      if (gSearchPage < 1) {
        gSearchPage = 0;
        return;
      }
      --gSearchPage;
      SearchSend();
      return;
    case kSearchNext:
      // The number of pages is not known here, so the step is taken on trial and SearchReply
      // undoes it if nothing comes back.
      ++gSearchPage;
      SearchSend();
      return;
    default:
      CommunityBackToLobby(hwnd);
      return;
  }
}

void SearchReply(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const std::span<const uint8_t> packet = CommunityPacket();
  if (packet.empty()) return;
  // Chat is given type 0 so that it falls to the default case and is passed on to the lobby.
  switch (CommunityIsChat(packet) ? 0 : CommunityType(packet)) {
    case kLobbyUserSearchReply:
      if (const auto results = SearchReadPage(packet)) {
        // The lists keep the page they show. With page 3 shown, Next asks for 4; an empty answer
        // makes the count 3 again, so Previous then asks for 2.
        if (results->empty()) --gSearchPage;
        else SearchShowPage(*results);
      }
      return;
    case kLobbyProfile:
      ProfileWindowCreate(hwnd, gSearch.instance, nullptr, packet, gSearch.clicked.c_str());
      return;
    default:
      CommunityPassOn(wParam, lParam);
      return;
  }
}

void SearchDrawItem(const DRAWITEMSTRUCT* item) {
  if (item->hwndItem == gSearch.sex.GetHwnd()) {
    gSearch.sex.DrawItem(item);
    return;
  }
  for (size_t i = 0; i < gSearch.lists.size(); ++i)
    if (item->hwndItem == gSearch.lists[i]) {
      // An empty list box can ask for item -1, which is a huge value when unsigned, so this one
      // test covers it as well as a row beyond the column.
      if (item->itemID < gSearch.lines[i].size()) CommunityDrawLine(item, gSearch.lines[i][item->itemID], true);
      return;
    }
  for (const SkinButton& b : gSearch.buttons)
    if (item->hwndItem == b.GetHwnd()) b.Draw(item);
}

// Runs from WM_DESTROY, also when creation failed halfway. The dialog state is restored first
// because it needs the window handle, which is cleared last; a handle of 0 is what tells
// SearchWindowCreate that nothing is open.
void SearchDestroyed() {
  gSearch.dialog.Restore(gSearch.window);
  gSearch.sex.Destroy();
  for (SkinButton& b : gSearch.buttons) b.Destroy();
  DibPictureFree(gSearch.background);
  for (auto& column : gSearch.lines) column.clear();
  if (gSearch.font != nullptr) DeleteObject(gSearch.font);
  gSearch.font = nullptr;
  gSearch.lists.fill(0);
  gSearch.window = 0;
}

// Destroying the window sends WM_DESTROY, so SearchDestroyed releases whatever was made up to
// then. The result is false in every case, so a caller can return it directly.
bool SearchFail(const char* what) {
  std::fprintf(stderr, "fenhold: %s of the Search window cannot be made\n", what);
  if (gSearch.window != 0) DestroyWindow(gSearch.window);
  return false;
}

}  // namespace

HWND SearchWindow() { return gSearch.window; }

LRESULT SearchWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  // The shared handling comes first; a message it takes does not reach the switch, and its result
  // is returned as it is.
  if (CommunityCommonMessage(hwnd, message, wParam, lParam, CommunityColours{}, &common)) return common;
  switch (message) {
    case WM_COMMAND:
      SearchCommand(hwnd, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case kCommunityLobbyMessage:
      // The reply handler goes in as a callback and keeps both message parameters, since a packet
      // it does not use is passed on with them.
      CommunityLobbyNotice(hwnd, lParam, [&] { SearchReply(hwnd, wParam, lParam); }, kCommunityRed, true);
      return 0;
    case WM_SKIN_CANCEL:
      CommunitySessionEnd(hwnd, true);
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gSearch.background);
      return 0;
    case WM_DRAWITEM:
      if (lParam != 0) SearchDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_DESTROY:
      // While SkinWindowOpen is still running the handle is not stored yet, so a window that ends
      // that early leaves the state alone.
      if (hwnd == gSearch.window) SearchDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool SearchWindowCreate(HWND parent, uintptr_t instance) {
  // WM_DESTROY is handled before this call returns, so the old window's cleanup cannot wipe what
  // is set up below.
  if (gSearch.window != 0) DestroyWindow(gSearch.window);
  gSearchPage = 0;
  LayoutTable layout;
  if (!ListKitLayout(layout, kSearchLayout, 12, kSearchClass)) return false;
  // Dereferences without a check, so each index used must be in the layout: 0 is the window, 1 the
  // sex box, 2 to 4 the spin lists, 5 to 8 the result lists and 9 to 12 the buttons.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gSearch.instance = instance;
  gSearch.window = SkinWindowOpen(kSearchClass, SearchWindowProc, parent, instance, at(0),
                                  gCommunityCalls.fullScreen());
  if (gSearch.window == 0) return false;
  const LayoutRect sex = at(1);
  // A combo box's height includes its dropped list, hence the 150 pixels added to the layout's
  // height.
  if (gSearch.sex.Create(gSearch.window, "Sex", kSearchSex,
                         WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, sex.x, sex.y,
                         sex.width, sex.height + 150) == 0)
    return SearchFail("the Sex box");
  gSearch.sex.LoadImages(338, 0);
  // Layout item and control id both rise with i, so i = 2 gives item 4 and id 10403, the location.
  for (size_t i = 0; i < gSearch.spins.size(); ++i) {
    const LayoutRect r = at(2 + static_cast<int32_t>(i));
    if (gSearch.spins[i].Create(gSearch.window, "Year of brith", kSearchLowestAge + static_cast<int>(i), r.x, r.y,
                                r.width, r.height, 15) == 0)
      return SearchFail("a spin list");
    gSearch.spins[i].LoadUpImages(276, 276);
    gSearch.spins[i].LoadDownImages(277, 277);
  }
  for (size_t i = 0; i < gSearch.lists.size(); ++i) {
    gSearch.lists[i] = ListKitChild(gSearch.window, "listbox", LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                    at(5 + static_cast<int32_t>(i)), kSearchNames + static_cast<int>(i));
    if (gSearch.lists[i] == 0) return SearchFail("a list");
    SendMessage(gSearch.lists[i], LB_SETITEMHEIGHT, 0, kSearchLineHeight);
  }
  for (size_t i = 0; i < gSearch.buttons.size(); ++i) {
    const SearchButtonSpec& s = kSearchButtons[i];
    const LayoutRect r = at(s.item);
    if (gSearch.buttons[i].Create(gSearch.window, "avatar_tab", s.id, r.x, r.y, r.width, r.height) == 0)
      return SearchFail("a button");
    gSearch.buttons[i].LoadImages(s.normal, s.pressed);
  }
  ListKitSubclassCombo(gSearch.sex);
  for (SpinList& spin : gSearch.spins) CommunitySubclassSpin(spin);
  for (HWND list : gSearch.lists) ListKitSubclass(list);
  for (SkinButton& b : gSearch.buttons) ListKitSubclass(b.GetHwnd());
  // WM_SETFONT does not hand over ownership. All these controls share the one font, and
  // SearchDestroyed deletes it.
  gSearch.font = SkinFont(-12);
  SendMessage(gSearch.sex.GetHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(gSearch.font), 0);
  for (SpinList& spin : gSearch.spins) SendMessage(spin.GetHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(gSearch.font), 0);
  for (HWND list : gSearch.lists) SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(gSearch.font), 0);
  gSearch.dialog.Become(gSearch.window, 0);   // no shortcuts while it is open
  SkinLoadPicture(gSearch.background, kSearchBackground);
  TextList years;
  CommunityUiTexts(years, kSearchYears);
  for (const std::string& age : SearchAgeLines(years, CommunityLocalYear()))
    for (size_t i = 0; i < 2; ++i) gSearch.spins[i].AddString(age.c_str());
  // The highest age starts at the oldest line, so a search as opened covers
  // every age and a limit is set with a few steps down, not eighty up.
  gSearch.spins[1].SetIndex(gSearch.spins[1].GetCount() - 1);
  CommunityUiTexts(gSearch.locations, kSearchLocationTexts);
  // Added in the order of the text list, so the index sent in a request is also the index into
  // locations. The sex box below is filled the same way.
  for (uint32_t i = 0; i < gSearch.locations.Count(); ++i) gSearch.spins[2].AddString(gSearch.locations.GetItem(i));
  CommunityUiTexts(gSearch.sexes, kSearchSexTexts);
  for (uint32_t i = 0; i < gSearch.sexes.Count(); ++i)
    SendMessage(gSearch.sex.GetHwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gSearch.sexes.GetItem(i)));
  // A combo box starts with nothing selected and would report -1 to SearchSend.
  SendMessage(gSearch.sex.GetHwnd(), CB_SETCURSEL, 0, 0);
  // Done last, so replies come here only once the lists and texts are ready, and a failed creation
  // leaves the earlier target in place.
  gCommunityCalls.setLobbyTarget(gSearch.window);
  return true;
}
