// Accelerator tables: keys (with Shift, Ctrl and Alt) that become WM_COMMAND
// messages for a target window before normal translation.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/win_types.h"

namespace plat {

constexpr uint8_t FVIRTKEY = 0x01;
constexpr uint8_t FSHIFT = 0x04;
constexpr uint8_t FCONTROL = 0x08;
constexpr uint8_t FALT = 0x10;

struct ACCEL {
  uint8_t fVirt = 0;  // FVIRTKEY: `key` is a virtual key; else a character code
  uint16_t key = 0;
  uint16_t cmd = 0;
};

HACCEL CreateAcceleratorTable(std::span<const ACCEL> entries);
bool DestroyAcceleratorTable(HACCEL table);

// When `msg` is a key (or character) message that matches an entry of the
// table, with exactly the entry's Shift, Ctrl and Alt state, sends WM_COMMAND
// (id in the low word, 1 in the high word) to `hwnd` and returns true.
bool TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

}  // namespace plat
