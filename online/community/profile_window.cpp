/*
 * Shows one player's profile from a reply that the caller already has. ProfileWindowCreate checks
 * and copies the reply into the global gProfile, makes the controls, decides whether the profile
 * is the player's own and so what can be edited, and then fills in the texts. Avatars and the
 * guild icon are drawn on request from the stored record, so it has to stay in place while the
 * window is open. ProfileCommand closes the window for each button it handles, saving the profile,
 * proposing a deal or starting a memo on the way. ProfileDestroyed releases the resources and lets
 * the window be opened again.
 */
#include "online/community/profile_window.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/spin_list.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/community/community_kit.h"
#include "online/community/icon_table.h"
#include "online/community/profile_view.h"
#include "platform/records/field_copy.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/text/text_list.h"
#include "world/types/unit_types.h"

using namespace plat;

namespace {

constexpr char kProfileClass[] = "Player Profile";
constexpr uint16_t kProfileBackground = 225;
constexpr uint32_t kProfileLocations = 349, kProfileSexes = 351, kProfileLabels = 352;

constexpr ACCEL kProfileAccelerators[] = {
    {FVIRTKEY | FALT, 'O', kProfileOk},  {FVIRTKEY | FALT, 'C', kProfileCancel},
    {FVIRTKEY | FALT, 'S', kProfileSex}, {FVIRTKEY | FALT, 'A', kProfileAge},
    {FVIRTKEY | FALT, 'D', kProfileIntroduction},
};

// The edits in the order they are made: layout item, id, style, limit.
struct ProfileEditSpec {
  int item, id;
  uint32_t style, limit;
};
// The array index is also the index into gProfile.edits, which has nine places. Later code finds
// an edit by its id, through ProfileEdit.
constexpr ProfileEditSpec kProfileEdits[9] = {
    {1, kProfileName, ES_LEFT | ES_AUTOHSCROLL, 32},
    {2, kProfileSex, ES_LEFT, 8},
    {3, kProfileAge, ES_LEFT, 8},
    {4, kProfileCountsA1, ES_LEFT, 16},
    {5, kProfileCountsB1, ES_LEFT, 16},
    {6, kProfileIntroduction, ES_LEFT | ES_MULTILINE | ES_WANTRETURN, 250},
    {12, kProfileMarkText, ES_LEFT | ES_MULTILINE, 32},
    {14, kProfileCountsA2, ES_LEFT | ES_MULTILINE, 16},
    {15, kProfileCountsB2, ES_LEFT | ES_MULTILINE, 16},
};

struct ProfileButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// The order matters: ProfileWindowCreate takes the deal button as buttons[2], and ProfileDrawItem
// looks ids up by index. The guild icon has no pictures of its own because it is drawn from
// gIconTable.
constexpr ProfileButtonSpec kProfileButtons[5] = {
    {7, kProfileOk, "&Ok", 226, 227},           {8, kProfileCancel, "&Cancel", 228, 229},
    {9, kProfileItemDeal, "ItemDeal", 230, 231}, {10, kProfileMemo, "Memo", 232, 233},
    {11, kProfileGuildIcon, "GuildIcon", 0, 0},
};

struct ProfileState {
  HWND window = 0, parent = 0;
  std::array<HWND, 9> edits{};
  std::array<SkinButton, 5> buttons;
  std::array<SkinButton, 8> avatars;
  SpinList location;
  // The reply as received. Besides filling the window it supplies the avatars at each redraw, and
  // the birth year and sex that a save sends back.
  ProfileRecord profile{};
  std::string name;   // the player the profile was asked for
  // Set once at creation; OK sends a save only when it is true.
  bool own = false;
  TextList labels;
  CommunityPortraits portraits;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
};
ProfileState gProfile;

// Searches the children of gProfile.window, so it works only between the window's creation and its
// destruction.
HWND ProfileEdit(int id) { return GetDlgItem(gProfile.window, id); }

// Indexes the table without a range test; ProfileAvatarShown calls it only for types 0 to 169.
bool ProfileTypeLoaded(int32_t type) { return gUnitTypes[type].version != 0; }

// The array is copied out of the packed record before it is indexed; `i` is an avatar button
// index, 0 to 7.
int32_t ProfileAvatarType(size_t i) { return FEN_FIELD_COPY(gProfile.profile, avatarTypes)[i]; }
int32_t ProfileAvatarLevel(size_t i) { return FEN_FIELD_COPY(gProfile.profile, avatarLevels)[i]; }

// After OK, Cancel or Memo: the lobby's chat input takes the focus when the
// lobby hears the connection.
void ProfileFocusLobby() {
  const HWND lobby = gCommunityCalls.lobbyWindow();
  if (lobby != 0 && gCommunityCalls.lobbyTarget() == lobby) gCommunityCalls.lobbyFocus();
}

// The button sound is played in each case and not up front, because the edits send their
// notifications here too and fall through to the default.
void ProfileCommand(HWND hwnd, uint16_t id) {
  switch (id) {
    case kProfileOk:
      gCommunityCalls.playButtonSound();
      if (gProfile.own) {
        // The edits are read while the window still exists, and of them only the name and
        // introduction are used. Birth year and sex come from the stored record, as their edits
        // cannot be changed.
        LobbyLinkSend(ProfileBuildSave(CommunityEditText(ProfileEdit(kProfileName), 31), gProfile.profile,
                                       gProfile.location.GetIndex(),
                                       CommunityEditText(ProfileEdit(kProfileIntroduction), 249)));
      }
      DestroyWindow(hwnd);
      // The focus is set after the window is gone, since destroying a window moves the activation
      // and could take the focus away again.
      ProfileFocusLobby();
      return;
    case kProfileCancel:
      gCommunityCalls.playButtonSound();
      DestroyWindow(hwnd);
      ProfileFocusLobby();
      return;
    case kProfileItemDeal: {
      gCommunityCalls.playButtonSound();
      // Name and parent are kept in locals, so that opening the barter window does not depend on
      // gProfile after the profile window has been destroyed.
      const std::string name = gProfile.name;
      const HWND parent = gProfile.parent;
      LobbyLinkSend(LobbyBuildName(kLobbyBarterPropose, name));
      DestroyWindow(hwnd);
      const std::string local = ProfileCapitals(gCommunityCalls.localPlayerName.Or(""));
      const std::array<uint8_t, 64> partner = ProfilePartnerInfo(name);
      gCommunityCalls.openBarter(parent, local.c_str(), partner);
      return;
    }
    case kProfileMemo: {
      gCommunityCalls.playButtonSound();
      // Only prepares the lobby's chat line: for the name ABC it reads "/memo ABC " and the player
      // types the text after the final space. Nothing is sent here.
      const std::string line = "/memo " + gProfile.name + " ";
      gCommunityCalls.lobbyChatInput(line.c_str());
      DestroyWindow(hwnd);
      ProfileFocusLobby();
      return;
    }
    default:
      return;
  }
}

// Finds the control by its window handle. Avatars are tried first, and they bypass the button's
// own drawing because no pictures are loaded into them.
void ProfileDrawItem(const DRAWITEMSTRUCT* item) {
  for (size_t i = 0; i < gProfile.avatars.size(); ++i) {
    if (item->hwndItem != gProfile.avatars[i].GetHwnd()) continue;
    ProfileAvatarCaptionDraw(item->hwndItem, ProfileAvatarType(i), ProfileAvatarLevel(i), item);
    return;
  }
  for (size_t i = 0; i < gProfile.buttons.size(); ++i) {
    const SkinButton& b = gProfile.buttons[i];
    if (item->hwndItem != b.GetHwnd()) continue;
    if (kProfileButtons[i].id == kProfileGuildIcon) {
      const int32_t slot = gProfile.profile.markSlot;
      // The slot comes from the server and needs no test here: for an empty or out-of-range slot
      // Get returns the picture of slot 13.
      DibPictureDraw(gIconTable.Get(slot), item->hDC, item->rcItem.left, item->rcItem.top);
    } else {
      b.Draw(item);
    }
  }
}

// Copies the stored record into the controls, so both the record and the controls must be in
// place. The location list is added to and not cleared, so this is meant to run once for each
// window.
void ProfileFill() {
  const ProfileTexts t = ProfileTextsOf(gProfile.profile);
  TextList sexes, locations;
  CommunityUiTexts(sexes, kProfileSexes);
  CommunityUiTexts(locations, kProfileLocations);
  SetWindowText(ProfileEdit(kProfileName), t.name.c_str());
  SetWindowText(ProfileEdit(kProfileSex), ProfileSexText(sexes, gProfile.profile.sex).c_str());
  SetWindowText(ProfileEdit(kProfileAge), ProfileAge(gProfile.profile.birthYear, CommunityUtcYear()).c_str());
  SetWindowText(ProfileEdit(kProfileMarkText), t.markText.c_str());
  SetWindowText(ProfileEdit(kProfileIntroduction), t.introduction.c_str());
  SetWindowText(ProfileEdit(kProfileCountsA1), t.countsA1.c_str());
  SetWindowText(ProfileEdit(kProfileCountsB1), t.countsB1.c_str());
  SetWindowText(ProfileEdit(kProfileCountsA2), t.countsA2.c_str());
  SetWindowText(ProfileEdit(kProfileCountsB2), t.countsB2.c_str());
  for (uint32_t i = 0; i < locations.Count(); ++i) gProfile.location.AddString(locations.GetItem(i));
  // The entries have to be added before one is selected. A stored location of 4 selects entry 5,
  // and ProfileBuildSave turns 5 back into 4; -1 selects entry 0.
  gProfile.location.SetIndex(static_cast<int32_t>(gProfile.profile.location) + 1);
}

// Runs from WM_DESTROY. Restore needs the window handle, so that is zeroed last; until then
// ProfileWindowCreate refuses to open another window. The record, the name and the own flag keep
// their last values.
void ProfileDestroyed() {
  gProfile.dialog.Restore(gProfile.window);
  DibPictureFree(gProfile.background);
  for (SkinButton& b : gProfile.buttons) b.Destroy();
  for (SkinButton& b : gProfile.avatars) b.Destroy();
  gProfile.labels.Clear();
  gProfile.portraits.Free();
  if (gProfile.font != nullptr) DeleteObject(gProfile.font);
  gProfile.font = nullptr;
  gProfile.edits.fill(0);
  gProfile.window = 0;
}

// Destroying the window sends WM_DESTROY, so ProfileDestroyed cleans up what had been made before
// the failure.
bool ProfileFail(const char* what) {
  std::fprintf(stderr, "fenhold: %s of the Player Profile window cannot be made\n", what);
  if (gProfile.window != 0) DestroyWindow(gProfile.window);
  return false;
}

}  // namespace

HWND ProfileWindow() { return gProfile.window; }
bool ProfileIsOwnShown() { return gProfile.own; }

// Draws one avatar button: the portrait at the top and the level below it. The window argument is
// not used. The portraits and the label come from gProfile, so the result depends on the profile
// window being set up. A type that is out of range or not loaded draws nothing.
void ProfileAvatarCaptionDraw(HWND, int32_t unitType, int32_t level, const DRAWITEMSTRUCT* item) {
  if (!ProfileAvatarShown(unitType, ProfileTypeLoaded)) return;
  const HDC dc = item->hDC;
  gProfile.portraits.Draw(dc, unitType, item->rcItem.left + 6, item->rcItem.top + 4);
  const std::string text = ProfileLevelText(gProfile.labels.GetItem(14), level);
  // The text strip starts 52 below the top and ends 4 above the bottom, so a button 70 high leaves
  // 14 for the line.
  Rect r{item->rcItem.left + 3, item->rcItem.top + 52, item->rcItem.right - 3, item->rcItem.bottom - 4};
  SetTextColor(dc, kCommunityNearWhite);
  // Transparent, so that the text does not paint a block of background colour behind itself.
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT ProfileWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (CommunityCommonMessage(hwnd, message, wParam, lParam, CommunityColours{kCommunityWhite, kCommunityWhite, kCommunityWhite, kCommunityWhite, false}, &common)) return common;
  switch (message) {
    case WM_COMMAND:
      ProfileCommand(hwnd, LOWORD(wParam));
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gProfile.background);
      return 0;
    case WM_DRAWITEM:
      if (lParam != 0) ProfileDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_DESTROY:
      // gProfile.window is still 0 while the window is being opened, so a window that fails in its
      // own creation does not start the cleanup.
      if (hwnd == gProfile.window) ProfileDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Returns false with no window made when the reply is too short or the layout is missing, and also
// when a profile is already open, which then stays as it is. The unnamed argument is not used.
bool ProfileWindowCreate(HWND parent, uintptr_t instance, NetPlayState*, std::span<const uint8_t> reply,
                         const char* name) {
  if (gProfile.window != 0) return false;
  const std::optional<ProfileRecord> profile = ProfileRead(reply);
  if (!profile) return false;
  LayoutTable layout;
  // 23 is the highest layout item read below, the last of the eight avatars (16 + 7).
  if (!ListKitLayout(layout, kProfileLayout, 23, kProfileClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gProfile.parent = parent;
  gProfile.portraits.Set();
  // Stored before the window is opened, as drawing reads the record.
  gProfile.profile = *profile;
  gProfile.window = SkinWindowOpen(kProfileClass, ProfileWindowProc, parent, instance, at(0),
                                   gCommunityCalls.fullScreen());
  if (gProfile.window == 0) return false;
  Rect screen;
  if (gAppContext.mainWindow != 0) GetClientRect(gAppContext.mainWindow, &screen);
  // Takes only the size from layout item 0 and centres the window in the main window's client
  // area: 400 x 300 in 800 x 600 goes to 200, 150.
  MoveWindow(gProfile.window, (screen.width() - at(0).width) / 2, (screen.height() - at(0).height) / 2,
             at(0).width, at(0).height, false);
  for (size_t i = 0; i < std::size(kProfileEdits); ++i) {
    const ProfileEditSpec& e = kProfileEdits[i];
    LayoutRect r = at(e.item);
    // Moves the top edge of the mark text down by 3 and takes 3 off the height, so the bottom edge
    // stays where the layout puts it.
    if (e.id == kProfileMarkText) {
      r.y += 3;
      r.height -= 3;
    }
    gProfile.edits[i] = ListKitChild(gProfile.window, "edit", e.style, r, e.id);
    if (gProfile.edits[i] == 0) return ProfileFail("an edit");
    SendMessage(gProfile.edits[i], EM_LIMITTEXT, e.limit, 0);
  }
  for (size_t i = 0; i < gProfile.buttons.size(); ++i) {
    const ProfileButtonSpec& s = kProfileButtons[i];
    const LayoutRect r = at(s.item);
    if (gProfile.buttons[i].Create(gProfile.window, s.caption, s.id, r.x, r.y, r.width, r.height) == 0)
      return ProfileFail("a button");
    gProfile.buttons[i].LoadImages(s.normal, s.pressed);
  }
  const LayoutRect loc = at(13);
  if (gProfile.location.Create(gProfile.window, "Location", kProfileLocation, loc.x, loc.y, loc.width, loc.height,
                               15) == 0)
    return ProfileFail("the location list");
  gProfile.location.LoadUpImages(276, 276);
  gProfile.location.LoadDownImages(277, 277);
  // Avatar i uses layout item 16 + i and id kProfileAvatarFirst + i, so eight ids in a row have to
  // stay free. All eight are made whatever the profile holds; the unused ones are hidden at the
  // end.
  for (size_t i = 0; i < gProfile.avatars.size(); ++i) {
    const LayoutRect r = at(16 + static_cast<int32_t>(i));
    if (gProfile.avatars[i].Create(gProfile.window, "Avatar Icon 1", kProfileAvatarFirst + static_cast<int>(i), r.x,
                                   r.y, r.width, r.height) == 0)
      return ProfileFail("an avatar button");
  }
  for (HWND edit : gProfile.edits) ListKitSubclass(edit);
  CommunitySubclassSpin(gProfile.location);
  gProfile.font = SkinFont(-12);
  SendMessage(gProfile.window, WM_SETFONT, reinterpret_cast<WPARAM>(gProfile.font), 0);
  for (HWND edit : gProfile.edits) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(gProfile.font), 0);
  SendMessage(gProfile.location.GetHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(gProfile.font), 0);
  for (SkinButton& b : gProfile.avatars) SendMessage(b.GetHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(gProfile.font), 0);

  gProfile.name = name != nullptr ? name : "";
  // Compares the name the profile was asked for, not the one inside the record. A null name has
  // become an empty string by now.
  gProfile.own = ProfileIsOwn(gProfile.name, gCommunityCalls.localPlayerName.Or(""));
  const HWND itemDeal = gProfile.buttons[2].GetHwnd();
  // Another player's profile can only be read, and a deal can be proposed to them. The player's
  // own can be edited, and the deal button is hidden.
  if (!gProfile.own) {
    EnableWindow(ProfileEdit(kProfileName), false);
    EnableWindow(ProfileEdit(kProfileIntroduction), false);
    EnableWindow(gProfile.location.GetHwnd(), false);
    gProfile.location.SetHidden(1);
    ShowWindow(itemDeal, SW_SHOW);
  } else {
    gProfile.location.SetHidden(0);
    ShowWindow(itemDeal, SW_HIDE);
  }
  // These are disabled for the player's own profile as well, because the save request takes
  // nothing from them.
  for (int id : {kProfileSex, kProfileAge, kProfileCountsA1, kProfileCountsB1, kProfileMarkText, kProfileCountsA2,
                 kProfileCountsB2})
    EnableWindow(ProfileEdit(id), false);
  gProfile.dialog.Become(gProfile.window, CreateAcceleratorTable(kProfileAccelerators));
  SkinLoadPicture(gProfile.background, kProfileBackground);
  CommunityUiTexts(gProfile.labels, kProfileLabels);
  // Comes after all the controls exist and the own flag is set; the avatars below also rely on the
  // stored record.
  ProfileFill();
  for (size_t i = 0; i < gProfile.avatars.size(); ++i)
    ShowWindow(gProfile.avatars[i].GetHwnd(), ProfileAvatarShown(ProfileAvatarType(i), ProfileTypeLoaded) ? SW_SHOW : SW_HIDE);
  SetFocus(ProfileEdit(kProfileName));
  return true;
}
