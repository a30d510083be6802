/*
 * Runs the window in which a player makes a new account: AccountWindowCreate builds the controls
 * from a layout table, and AccountWindowProc passes commands to AccountCommand and lobby packets
 * to AccountReply. OK gathers the controls into an AccountForm and sends the request once
 * AccountFormCheck passes; the window then stays open until the lobby answers. Result 0 closes it
 * and opens the lobby, while another result shows a text and leaves the form for a new try. The
 * controls and pictures live in gAccount, which AccountDestroyed clears up, but the chosen avatar
 * in gAccountChoice outlives the window.
 */
#include "online/community/account_window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/spin_list.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/community/account_form.h"
#include "online/community/community_kit.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_list.h"
#include "world/types/unit_types.h"

using namespace plat;

namespace {

constexpr char kAccountClass[] = "Account";
constexpr uint16_t kAccountBackground = 178;
constexpr uint32_t kAccountLocations = 349, kAccountYears = 350, kAccountSexes = 351, kAccountAvatars = 352;

// Tab and Shift+Tab arrive as commands like the others, so the order of the fields is the one in
// AccountFocusNext. Enter means OK whichever field has the focus.
constexpr ACCEL kAccountAccelerators[] = {
    {FVIRTKEY | FALT, 'C', kAccountCancel}, {FVIRTKEY, VK_ESCAPE, kAccountCancel},
    {FVIRTKEY | FALT, 'O', kAccountOk},     {FVIRTKEY, VK_RETURN, kAccountOk},
    {FVIRTKEY, VK_TAB, kAccountTab},        {FVIRTKEY | FSHIFT, VK_TAB, kAccountBackTab},
};

// item is the rectangle's number in the layout table; normal and pressed are picture numbers for
// LoadImages.
struct AccountButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// The order counts: the first two are OK and Cancel, and the code that makes or repaints the
// avatar buttons starts at index 2. The ids of the four avatars must stay consecutive, since the
// choice is the id less kAccountAvatarFirst.
constexpr AccountButtonSpec kAccountButtons[7] = {
    {5, kAccountOk, "&OK", 182, 181},           {6, kAccountCancel, "&Cancel", 180, 179},
    {11, kAccountAvatarFirst, "Power Man", 186, 187}, {12, kAccountAvatarFirst + 1, "Velocis", 188, 189},
    {13, kAccountAvatarFirst + 2, "Red Elf", 190, 191}, {14, kAccountAvatarFirst + 3, "Skeleton", 192, 193},
    {15, kAccountAvatarIcon, "Avatar icon", 0, 0},
};

// The edits in the order they are made: layout item, id, style, limit.
struct AccountEditSpec {
  int item, id;
  uint32_t style, limit;
};
// A limit of 0 marks the two read-only texts, which are sent no EM_LIMITTEXT. The other limits are
// the ones AccountOk uses when it reads the edits.
constexpr AccountEditSpec kAccountEdits[6] = {
    {1, kAccountIdEdit, ES_LEFT | ES_AUTOHSCROLL, kAccountIdMax},
    {2, kAccountPasswordEdit, ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, kAccountPasswordMax},
    {3, kAccountAgainEdit, ES_LEFT | ES_AUTOHSCROLL | ES_PASSWORD, kAccountPasswordMax},
    {4, kAccountServerText, ES_LEFT | ES_MULTILINE | ES_READONLY, 0},
    {7, kAccountFourthEdit, ES_LEFT | ES_AUTOHSCROLL, kAccountFourthMax},
    {16, kAccountStats, ES_LEFT | ES_MULTILINE | ES_READONLY, 0},
};

struct AccountState {
  HWND window = 0;
  std::array<HWND, 6> edits{};
  std::array<SkinButton, 7> buttons;
  SpinList location, year;
  SkinComboBox sex;
  // Items 0 to 3 are the unit types of the four avatars as decimal text, items 10 to 13 the labels
  // in front of the four values.
  TextList avatars;
  CommunityPortraits portraits;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
};
AccountState gAccount;
int32_t gAccountChoice = 0;   // kept from one opening to the next

HWND AccountEdit(int id) { return GetDlgItem(gAccount.window, id); }

// The unit type of the chosen avatar, and its values when it is a type of
// the table.
int32_t AccountUnitType() { return std::atoi(gAccount.avatars.GetItem(static_cast<uint32_t>(gAccountChoice))); }

AccountAvatarValues AccountValues(int32_t type) {
  // A type outside the table gives four zeros, which are then both shown and sent.
  if (type < 0 || type >= UNIT_TYPE_COUNT) return {};
  const UnitTypeRecord& r = gUnitTypes[type];
  const uint32_t hp = r.hp, mp = r.mp, op = r.op, dp = r.dp;
  return {static_cast<int32_t>(hp), static_cast<int32_t>(mp), static_cast<int32_t>(op), static_cast<int32_t>(dp)};
}

// Moves the focus one field on or back in a ring of seven. Back is i + 6 modulo 7, so from the ID
// (0) it goes to the Sex box (6). With the focus on none of the seven, Tab goes to the ID and
// Shift+Tab does nothing.
void AccountFocusNext(bool back) {
  const HWND order[7] = {AccountEdit(kAccountIdEdit),     AccountEdit(kAccountPasswordEdit),
                         AccountEdit(kAccountAgainEdit),  AccountEdit(kAccountFourthEdit),
                         gAccount.location.GetHwnd(),     gAccount.year.GetHwnd(),
                         gAccount.sex.GetHwnd()};
  const HWND focus = GetFocus();
  for (int i = 0; i < 7; ++i) {
    if (focus != order[i]) continue;
    SetFocus(order[back ? (i + 6) % 7 : (i + 1) % 7]);
    return;
  }
  if (!back) SetFocus(order[0]);
}

void AccountOk(HWND hwnd) {
  gCommunityCalls.playButtonSound();
  AccountForm form;
  form.id = CommunityEditText(AccountEdit(kAccountIdEdit), kAccountIdMax);
  // Done before the checks, so the typed ID is kept even when the form is then refused.
  gCommunityCalls.keepOwnId(form.id.c_str());
  form.password = CommunityEditText(AccountEdit(kAccountPasswordEdit), kAccountPasswordMax);
  form.again = CommunityEditText(AccountEdit(kAccountAgainEdit), kAccountPasswordMax);
  form.fourth = CommunityEditText(AccountEdit(kAccountFourthEdit), kAccountFourthMax);
  form.location = gAccount.location.GetIndex();
  form.year = gAccount.year.GetIndex();
  // CB_GETCURSEL gives -1 when nothing is selected; the check refuses that like the first line, as
  // both are below 1.
  form.sex = static_cast<int32_t>(SendMessage(gAccount.sex.GetHwnd(), CB_GETCURSEL, 0, 0));
  if (const uint32_t refused = AccountFormCheck(form); refused != 0) {
    SkinMessageBoxShowOk(hwnd, MenuText(refused), kSkinInfoColour);
    return;
  }
  // The check needs the year's index in the list, but the request carries the year itself, so the
  // shown text is turned into a number here. A null text is sent as 0.
  const char* year = gAccount.year.GetText();
  const int32_t type = AccountUnitType();
  LobbyLinkSend(AccountBuildRequest(form, type, year != nullptr ? std::atoi(year) : 0, AccountValues(type)));
}

void AccountReply(HWND hwnd) {
  const std::span<const uint8_t> packet = CommunityPacket();
  // Chat and empty packets end here, so the payload reads below see only the lobby's other
  // packets.
  if (packet.empty() || CommunityIsChat(packet)) return;
  const LobbyPacketView view(packet);
  switch (view.type()) {
    case kLobbyAccountResult: {
      // The payload starts at byte 13. A packet too short for the result is dropped, so that it is
      // taken neither as success nor as a refusal.
      if (!view.Has(13, 4)) return;
      const uint32_t result = view.U32(13);
      if (result != 0) {
        SkinMessageBoxShowOk(hwnd, MenuText(AccountResultText(result)), kSkinErrorColour);
        return;
      }
      // The lobby's notices are turned away from this window before it is destroyed, so none is
      // sent to a dead handle.
      gCommunityCalls.setLobbyTarget(0);
      // Read while the edit still exists; DestroyWindow takes the children with it.
      const std::string id = CommunityEditText(AccountEdit(kAccountIdEdit), kAccountIdMax);
      gCommunityCalls.storeLobbyId(id.c_str());
      DestroyWindow(hwnd);
      gCommunityCalls.openLobby();
      return;
    }
    case kLobbyAccountText: {
      const std::string text(LobbyReadText(packet, 13));
      SetWindowText(AccountEdit(kAccountServerText), text.c_str());
      return;
    }
    case kLobbyAvatarRecord:
      if (view.Has(13, kLobbyAvatarInfoBytes)) gCommunityCalls.setAvatar(view.Bytes(13, kLobbyAvatarInfoBytes));
      return;
    default:
      return;
  }
}

void AccountCommand(HWND hwnd, uint16_t id) {
  if (id >= kAccountAvatarFirst && id < kAccountAvatarFirst + 4) {
    gCommunityCalls.playButtonSound();
    // Only the choice changes here; AccountStatsUpdate then rewrites the values and repaints the
    // buttons that show it.
    gAccountChoice = id - kAccountAvatarFirst;
    AccountStatsUpdate();
    return;
  }
  switch (id) {
    case kAccountOk: AccountOk(hwnd); return;
    case kAccountCancel:
      gCommunityCalls.playButtonSound();
      // As after a successful result, the target is cleared first, then the window goes, and only
      // then does the next one open.
      gCommunityCalls.setLobbyTarget(0);
      DestroyWindow(hwnd);
      gCommunityCalls.openLogin();
      return;
    case kAccountTab: AccountFocusNext(false); return;
    case kAccountBackTab: AccountFocusNext(true); return;
    default: return;
  }
}

// WM_DRAWITEM names a control by its handle, so the owner is looked up among the buttons; the
// index found is the same in kAccountButtons and gives the id.
void AccountDrawItem(const DRAWITEMSTRUCT* item) {
  if (item->hwndItem == gAccount.sex.GetHwnd()) {
    gAccount.sex.DrawItem(item);
    return;
  }
  for (size_t i = 0; i < gAccount.buttons.size(); ++i) {
    const SkinButton& b = gAccount.buttons[i];
    if (item->hwndItem != b.GetHwnd()) continue;
    const int id = kAccountButtons[i].id;
    // Tested first, because the next branch takes any id from kAccountAvatarFirst up.
    if (id == kAccountAvatarIcon) {
      gAccount.portraits.Draw(item->hDC, AccountUnitType(), 0, 0);
    } else if (id >= kAccountAvatarFirst) {
      // For the avatars the pressed picture means chosen, not held down, so the button's own Draw
      // is passed over.
      DibPictureDraw(gAccountChoice == id - kAccountAvatarFirst ? b.pressed() : b.normal(), item->hDC, 0, 0);
    } else {
      b.Draw(item);
    }
  }
}

void AccountDestroyed() {
  // Restore needs the window handle, so it comes before the handle is set to 0 at the end.
  gAccount.dialog.Restore(gAccount.window);
  DibPictureFree(gAccount.background);
  for (SkinButton& b : gAccount.buttons) b.Destroy();
  gAccount.sex.Destroy();
  gAccount.avatars.Clear();
  gAccount.portraits.Free();
  // Controls do not take over a font given by WM_SETFONT, so it is freed here and set to null
  // against a second deletion.
  if (gAccount.font != nullptr) DeleteObject(gAccount.font);
  gAccount.font = nullptr;
  gAccount.edits.fill(0);
  gAccount.window = 0;
}

// Gives up a half-made window. DestroyWindow sends WM_DESTROY, which leads to AccountDestroyed, so
// what was made so far is released and the next opening starts afresh. It returns false so that
// the creator can return its result directly.
bool AccountFail(const char* what) {
  std::fprintf(stderr, "fenhold: %s of the Account window cannot be made\n", what);
  if (gAccount.window != 0) DestroyWindow(gAccount.window);
  return false;
}

// Fills the lists from the interface texts; an entry that cannot be read leaves its list empty.
// The avatar texts have to be in place before AccountStatsUpdate, which takes both the unit type
// and the labels from them.
void AccountFill() {
  TextList lines;
  if (CommunityUiTexts(lines, kAccountLocations))
    for (uint32_t i = 0; i < lines.Count(); ++i) gAccount.location.AddString(lines.GetItem(i));
  if (CommunityUiTexts(lines, kAccountYears))
    for (const std::string& y : AccountYearLines(lines)) gAccount.year.AddString(y.c_str());
  if (CommunityUiTexts(lines, kAccountSexes))
    for (uint32_t i = 0; i < lines.Count(); ++i)
      SendMessage(gAccount.sex.GetHwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines.GetItem(i)));
  SendMessage(gAccount.sex.GetHwnd(), CB_SETCURSEL, 0, 0);
  CommunityUiTexts(gAccount.avatars, kAccountAvatars);
}

}  // namespace

HWND AccountWindow() { return gAccount.window; }
int32_t AccountAvatarChoice() { return gAccountChoice; }

void AccountStatsUpdate() {
  if (gAccount.window == 0) return;
  const AccountAvatarValues v = AccountValues(AccountUnitType());
  const TextList& t = gAccount.avatars;
  // One value a line, each behind its label; a multi-line edit needs CR LF to break a line. A
  // label "HP " with 120 gives "HP 120".
  const std::string text = std::string(t.GetItem(10)) + std::to_string(v.hitPoints) + "\r\n" + t.GetItem(11) +
                           std::to_string(v.mana) + "\r\n" + t.GetItem(12) + std::to_string(v.attack) + "\r\n" +
                           t.GetItem(13) + std::to_string(v.defence);
  SetWindowText(AccountEdit(kAccountStats), text.c_str());
  // From index 2 on these are the four avatars and the icon. The choice decides which avatar is
  // drawn pressed and which portrait shows, so all five are repainted.
  for (size_t i = 2; i < gAccount.buttons.size(); ++i) InvalidateRect(gAccount.buttons[i].GetHwnd(), nullptr, true);
}

LRESULT AccountWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  // The common handler has the first look; once it returns true, its result stands and nothing
  // below runs.
  if (CommunityCommonMessage(hwnd, message, wParam, lParam, CommunityColours{}, &common)) return common;
  switch (message) {
    case WM_COMMAND:
      AccountCommand(hwnd, LOWORD(wParam));
      return 0;
    case kCommunityLobbyMessage:
      CommunityLobbyNotice(hwnd, lParam, [&] { AccountReply(hwnd); }, kSkinInfoColour, false);
      return 0;
    case WM_SKIN_CANCEL:
      CommunitySessionEnd(hwnd, false);
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gAccount.background);
      return 0;
    case WM_DRAWITEM:
      if (lParam != 0) AccountDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      // A result of 1 tells the sender that the item has been drawn.
      return 1;
    case WM_DESTROY:
      // Shared state is released only for the current window. A WM_DESTROY that comes before the
      // handle is stored, during a failed creation, leaves it alone.
      if (hwnd == gAccount.window) AccountDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool AccountWindowCreate(HWND parent, uintptr_t instance, const char* id, const char* password) {
  // Opening again replaces the old window. This must come before the portraits are set, since its
  // WM_DESTROY frees them.
  if (gAccount.window != 0) DestroyWindow(gAccount.window);
  gAccount.portraits.Set();
  LayoutTable layout;
  if (!ListKitLayout(layout, kAccountLayout, 16, kAccountClass)) return false;
  // The pointer is followed without a check, so the item numbers in the tables above must be ones
  // the layout has. Item 0 is the window itself, the controls use 1 to 16.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gAccount.window = SkinWindowOpen(kAccountClass, AccountWindowProc, parent, instance, at(0),
                                   gCommunityCalls.fullScreen());
  if (gAccount.window == 0) return false;
  for (size_t i = 0; i < std::size(kAccountEdits); ++i) {
    const AccountEditSpec& e = kAccountEdits[i];
    gAccount.edits[i] = ListKitChild(gAccount.window, "edit", e.style, at(e.item), e.id);
    if (gAccount.edits[i] == 0) return AccountFail("an edit");
  }
  for (size_t i = 0; i < std::size(kAccountEdits); ++i)
    if (kAccountEdits[i].limit != 0) SendMessage(gAccount.edits[i], EM_LIMITTEXT, kAccountEdits[i].limit, 0);
  auto button = [&](size_t i) {
    const AccountButtonSpec& s = kAccountButtons[i];
    const LayoutRect r = at(s.item);
    return gAccount.buttons[i].Create(gAccount.window, s.caption, s.id, r.x, r.y, r.width, r.height) != 0;
  };
  // The two lists and the Sex box are made between these and the avatar buttons, so a new entry in
  // kAccountButtons also has to fit the split at index 2.
  if (!button(0) || !button(1)) return AccountFail("a button");
  const LayoutRect loc = at(8), year = at(9), sex = at(10);
  if (gAccount.location.Create(gAccount.window, "Location", kAccountLocation, loc.x, loc.y, loc.width, loc.height,
                               15) == 0 ||
      gAccount.year.Create(gAccount.window, "Year of brith", kAccountYear, year.x, year.y, year.width, year.height,
                           15) == 0)
    return AccountFail("a spin list");
  // The height of a drop-down combo box takes in its opened list, so 150 is added to the layout's
  // height for the lines that drop down.
  if (gAccount.sex.Create(gAccount.window, "Sex", kAccountSex,
                          WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, sex.x,
                          sex.y, sex.width, sex.height + 150) == 0)
    return AccountFail("the Sex box");
  for (size_t i = 2; i < gAccount.buttons.size(); ++i)
    if (!button(i)) return AccountFail("an avatar button");
  for (SpinList* spin : {&gAccount.location, &gAccount.year}) {
    spin->LoadUpImages(276, 276);
    spin->LoadDownImages(277, 277);
  }
  gAccount.sex.LoadImages(185, 0);
  for (size_t i = 0; i < gAccount.buttons.size(); ++i)
    gAccount.buttons[i].LoadImages(kAccountButtons[i].normal, kAccountButtons[i].pressed);

  for (HWND edit : gAccount.edits) ListKitSubclass(edit);
  CommunitySubclassSpin(gAccount.location);
  CommunitySubclassSpin(gAccount.year);
  ListKitSubclassCombo(gAccount.sex);
  for (SkinButton& b : gAccount.buttons) ListKitSubclass(b.GetHwnd());

  gAccount.font = SkinFont(-12);
  for (HWND w : {gAccount.window, AccountEdit(kAccountServerText), gAccount.location.GetHwnd(),
                 gAccount.year.GetHwnd(), gAccount.sex.GetHwnd(), AccountEdit(kAccountStats)})
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gAccount.font), 0);
  // The accelerators take effect for this window here; AccountDestroyed undoes it through Restore.
  gAccount.dialog.Become(gAccount.window, CreateAcceleratorTable(kAccountAccelerators));
  SkinLoadPicture(gAccount.background, kAccountBackground);
  SetWindowText(AccountEdit(kAccountIdEdit), id != nullptr ? id : "");
  SetWindowText(AccountEdit(kAccountPasswordEdit), password != nullptr ? password : "");
  AccountFill();
  AccountStatsUpdate();
  // The target is set before the request goes out, so the answer comes to this window. That
  // answer, kLobbyAccountText, fills the read-only server text.
  gCommunityCalls.setLobbyTarget(gAccount.window);
  LobbyLinkSend(LobbyBuildEmpty(kLobbyAccountTextAsk));
  return true;
}
