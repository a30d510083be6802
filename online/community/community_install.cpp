/*
 * Fills entries of the login, Connect and game list call tables with lambdas that reach the
 * account window and the shared gIconTable. Callers speak in guild numbers; the picture slot is
 * the guild number plus the built-in count, while stamps and mark files go by the guild number
 * itself.
 */
#include "online/community/community_install.h"

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/windows/connect_window.h"
#include "multiplayer/windows/login_window.h"
#include "online/community/account_window.h"
#include "online/community/icon_table.h"
#include "w95_lib/app/app_context.h"

namespace {

int32_t CommunityMarkSlot(uint32_t guild) { return static_cast<int32_t>(guild) + IconTable::kBuiltIn; }

}  // namespace

void CommunityNetCallsInstall() {
  LoginWindowCalls& login = gLoginWindowCalls;
  login.openAccount = [](const char* id, const char* password) {
    if (!AccountWindowCreate(gAppContext.mainWindow, gAppContext.instance, id, password))
      gLoginWindowCalls.openConnect();
  };
  login.markLoaded = [](uint32_t guild) { return guild < IconTable::kGuilds && gIconTable.Loaded(CommunityMarkSlot(guild)); };
  login.markValue = [](uint32_t guild) { return gIconTable.Stamp(static_cast<int32_t>(guild)); };
  login.markFree = [](uint32_t guild) {
    if (guild < IconTable::kGuilds) gIconTable.Free(CommunityMarkSlot(guild));
  };
  // The mark goes to disk first and is loaded back from there, so picture and stamp both come from
  // the saved file.
  login.markStore = [](uint32_t guild, uint32_t value, std::span<const uint8_t> bmp) {
    const int32_t g = static_cast<int32_t>(guild);
    if (guild < IconTable::kGuilds && gIconTable.SaveGuildMark(g, bmp.data(), static_cast<int32_t>(bmp.size()), value))
      gIconTable.LoadGuildMark(g);
  };
  gConnectWindowCalls.loadIcons = [] { gIconTable.LoadBuiltIn(); };
  // An icon number past the last slot becomes -1.
  gGameListCalls.iconGet = [](uint32_t icon) {
    return &gIconTable.Get(icon < static_cast<uint32_t>(IconTable::kSlots) ? static_cast<int32_t>(icon) : -1);
  };
}
