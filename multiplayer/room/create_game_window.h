// The Create Game window's behaviour: the room name and password, the map
// list with its folders, the chosen map's description, the game type and the
// avatar limits, and the Create button that hosts the game (or asks the
// lobby first) and opens the room. Drawing reads the state kept here; what
// lies outside goes through gRoomWindowCalls. Window thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/map_info_reader.h"

inline constexpr char CREATE_GAME_MAPS_ROOT[] = "Maps";

class CreateGameWindow {
 public:
  // Opens over the maps root for a player of network mode `mode`.
  void Open(uint32_t mode, const std::string& playerName);

  // The map list: a selection reads the chosen map; opening a folder lists it.
  void Select(int32_t index);
  void OpenSelected();  // a double click or Enter: a folder opens, a valid map creates
  void GameTypeChosen(uint32_t type);
  void LevelsChosen(uint32_t startIndex, uint32_t endIndex) {
    levelStart_ = startIndex;
    levelEnd_ = endIndex;
  }
  void SetName(std::string name) { name_ = std::move(name); }
  void SetPassword(std::string password) { password_ = std::move(password); }

  // The Create button.
  void Create();
  void Cancel();
  // Hosts the map `path` (below `root`) at once, as a command-line launch
  // does; false when the map does not read or the room cannot open.
  bool HostMap(const std::string& path, const std::string& root, const std::string& name, const std::string& password);
  // A lobby reply while the window is open (modes 0 and 2); other replies
  // are not the window's (false).
  bool OnLobbyReply(std::span<const uint8_t> packet);

  const std::vector<MapListItem>& Items() const { return items_; }
  const std::string& Folder() const { return folder_; }
  const std::string& Name() const { return name_; }
  bool MapValid() const { return file_.busy == 0; }
  const MapFileInfo& MapFile() const { return file_; }
  bool LevelSpinsShown() const { return spinsShown_; }
  int32_t Selected() const { return selected_; }
  uint32_t GameType() const { return gameType_; }
  bool IsOpen() const { return open_; }

 private:
  void Fill();
  bool StartHost();
  std::string root_ = CREATE_GAME_MAPS_ROOT;

  uint32_t mode_ = 0;
  bool open_ = false, spinsShown_ = false;
  std::string folder_, name_, password_, playerName_;
  std::vector<MapListItem> items_;
  int32_t selected_ = -1;
  MapFileInfo file_{};
  MapInfoSetup setup_;
  MapInfo map_{};
  // The screen size is 800 x 600 (its box stays hidden).
  uint32_t gameType_ = 1, screenSize_ = 2, levelStart_ = 0, levelEnd_ = 0;
};

// The program's Create Game window: the front end's, the lobby's and the
// lists' opener.
void CreateGameWindowOpen(uint32_t mode, const std::string& playerName);
CreateGameWindow* CreateGameWindowCurrent();
// The command-line launch's host: the room of `mapFile` in `mapsFolder`,
// peer-to-peer.
bool CreateGameHostLaunch(const std::string& gameName, const char* password, const char* mapFile,
                          const std::string& mapsFolder);
