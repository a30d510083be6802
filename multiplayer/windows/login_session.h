// The lobby login's exchange with the server, apart from its window: what
// each connection event and reply does, what OK sends, and the guild mark
// check. The window (or a test) implements LoginView and feeds the session
// the lobby connection's events and whole packets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr uint8_t kLoginRed[3] = {250, 10, 10};
inline constexpr uint8_t kLoginWhite[3] = {250, 250, 250};

enum LoginBoxButtons { kLoginBoxText, kLoginBoxOk, kLoginBoxCancel, kLoginBoxOkCancel };
inline constexpr int kLoginBoxCancelled = 2;

inline constexpr uint32_t kLoginNoticeMax = 2047;   // the notice buffer holds 2,048 bytes with its NUL
inline constexpr uint32_t kLoginAvatarBytes = 1012;
inline constexpr uint32_t kLoginIdMax = 31;
inline constexpr uint32_t kLoginPasswordMax = 9;

// Menu texts of the login.
enum LoginText : uint32_t {
  kLoginTextCannotConnect = 3, kLoginTextConnecting = 4, kLoginTextLost = 5, kLoginTextRefusedFirst = 6,
  kLoginTextRefusedOther = 13, kLoginTextDownloading = 14, kLoginTextRunUpdate = 15, kLoginTextEmpty = 20,
  kLoginTextPortTaken = 93,
};

// What the session asks of its window and of the rest of the game.
class LoginView {
 public:
  virtual ~LoginView() = default;
  virtual void Send(std::string packet) = 0;                 // through the lobby connection
  // A skinned box of menu text `text` (formatted with `arg` where it has a
  // place); for boxes with OK and Cancel, the result (2: Cancel).
  virtual int ShowBox(uint32_t text, const uint8_t colour[3], LoginBoxButtons buttons, std::string_view arg) = 0;
  virtual void ShowServerText(std::string_view text) = 0;    // a server message, red, OK
  virtual void EndBox(int result) = 0;                       // ends the open box
  virtual void SetNotice(std::string_view notice) = 0;
  virtual void LoggedIn(std::string_view id) = 0;            // keep the ID, open the lobby
  virtual void Back() = 0;                                   // close everything and go back
  virtual void CloseConnection() = 0;
  virtual bool StartUpdate(std::string_view address) = 0;    // connect the update connection
  virtual void RunUpdate(std::string_view address) = 0;      // verify and run the program on disk
  virtual void SetAvatar(std::span<const uint8_t> record) = 0;
  // The guild marks kept on this machine.
  virtual bool GuildMarkLoaded(uint32_t guild) = 0;
  virtual uint32_t GuildMarkValue(uint32_t guild) = 0;
  virtual void GuildMarkFree(uint32_t guild) = 0;
  virtual void GuildMarkStore(uint32_t guild, uint32_t value, std::span<const uint8_t> bmp) = 0;
};

class LoginSession {
 public:
  LoginSession(LoginView& view, uint32_t gameVersion) : view_(view), version_(gameVersion) {}

  // The lobby connection's events.
  // Connected: the country request goes out; `udpPortFree` says whether the
  // in-game port `udpPort` could be opened on the connection's local address.
  void Connected(std::string_view country, bool udpPortFree, uint16_t udpPort);
  void Closed();
  // One whole packet at the head of the lobby connection's buffer.
  void Packet(std::span<const uint8_t> packet);
  // OK: false when it must wait for the guild marks (the window posts it again).
  bool Ok(std::string_view id, std::string_view password);

  bool loggedIn = false;       // the notice has arrived: the connection is greeted
  bool markDownloading = false;
  bool serverClosing = false;
  std::string notice;
  std::string updateAddress;

 private:
  void MarkList(std::span<const uint8_t> packet);
  void Mark(std::span<const uint8_t> packet);
  void RequestMark(int32_t guild);

  LoginView& view_;
  uint32_t version_;
  std::vector<uint32_t> markValues_;
  std::string id_;
};
