// A window system on the null backend and a started socket service for one
// test, with a window that logs the socket notifications it receives. The
// test's thread is the window thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/net/winsock.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace nettest {

constexpr uint32_t kSocketMessage = plat::WM_USER + 101;

struct Note {
  plat::SOCKET socket;
  uint32_t event;
  int error;
  bool operator==(const Note&) const = default;
};

inline std::vector<Note> gNotes;
// Runs for each notification after it is logged (the layer's handlers).
inline std::function<void(const Note&)> gOnNote;

inline plat::LRESULT NoteProc(plat::HWND h, uint32_t m, plat::WPARAM w, plat::LPARAM l) {
  if (m == kSocketMessage) {
    Note note{static_cast<plat::SOCKET>(w), plat::WSAGETSELECTEVENT(l), plat::WSAGETSELECTERROR(l)};
    gNotes.push_back(note);
    if (gOnNote) gOnNote(note);
    return 0;
  }
  return plat::DefWindowProc(h, m, w, l);
}

class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sockets started before the window system are watched by the service's
    // own poll thread, those started after by the window thread's waits.
    plat::WSADATA data;
    if (StartSocketsFirst()) {
      ASSERT_EQ(plat::WSAStartup(0x0002, &data), 0);
    }
    StartWindowSystem();
    gNotes.clear();
    gOnNote = nullptr;
    if (!StartSocketsFirst()) {
      ASSERT_EQ(plat::WSAStartup(0x0002, &data), 0);
    }
  }
  virtual bool StartSocketsFirst() const { return false; }
  // The window system with the window that logs notifications.
  void StartWindowSystem() {
    plat::WindowSystemInit(backend);
    plat::WNDCLASS wc;
    wc.lpfnWndProc = NoteProc;
    wc.lpszClassName = "SocketNotes";
    plat::RegisterClass(wc);
    window = plat::CreateWindowEx(0, "SocketNotes", "", plat::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    plat::WSACleanup();
    gOnNote = nullptr;
    plat::WindowSystemShutdown();
  }

  // Dispatches messages until `done` holds or `ms` milliseconds pass; true when it held.
  bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      plat::PumpWaiting();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      backend.WaitForEvents(10);
    }
  }
  // Dispatches what arrives during `ms` milliseconds.
  void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
  }
  bool PumpUntilNotes(size_t n, int ms = 5000) {
    return PumpUntil([n] { return gNotes.size() >= n; }, ms);
  }

  static plat::sockaddr_in Loopback(uint16_t port) {
    plat::sockaddr_in a;
    a.sin_family = plat::AF_INET;
    a.sin_port = plat::htons(port);
    a.sin_addr = plat::inet_addr("127.0.0.1");
    return a;
  }
  static uint16_t PortOf(plat::SOCKET s) {
    plat::sockaddr_in a;
    plat::getsockname(s, &a);
    return plat::ntohs(a.sin_port);
  }

  plat::NullBackend backend;
  plat::HWND window = 0;
};

}  // namespace nettest
