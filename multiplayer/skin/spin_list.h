// The skinned spin list: a one-line chooser among up to 100 texts, an
// owner-drawn host with small Up and Down skinned buttons at its right edge.
// The owner subclasses the host and hands every message to WindowProc.
// Focused (a click on the host gives it the focus), it also takes the Up and
// Down keys as its buttons and typing: the characters typed in a row choose
// the first text that begins with them, so a year is typed, not clicked to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "multiplayer/skin/skin_button.h"
#include "platform/win/win_types.h"

class SpinList {
 public:
  static constexpr int32_t kCapacity = 100;
  static constexpr size_t kTextBytes = 255;

  SpinList() = default;
  virtual ~SpinList();
  SpinList(const SpinList&) = delete;
  SpinList& operator=(const SpinList&) = delete;

  plat::HWND Create(plat::HWND parent, const char* caption, int baseId, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t buttonWidth);
  void LoadUpImages(uint16_t normal, uint16_t pressed) { up_.LoadImages(normal, pressed); }
  void LoadDownImages(uint16_t normal, uint16_t pressed) { down_.LoadImages(normal, pressed); }
  // False when 100 texts are held. A text longer than 254 bytes is cut
  // before the character that would pass 254.
  bool AddString(const char* text);
  // Accepted when minimum <= index < count.
  bool SetIndex(int32_t index);
  int32_t GetIndex() const { return index_; }
  int32_t GetCount() const { return count_; }
  // The current text, or nullptr without texts or with the index at or
  // beyond the count.
  const char* GetText() const;
  void SetHidden(int32_t flag);
  plat::LRESULT WindowProc(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
  void DrawItem(const plat::DRAWITEMSTRUCT*) {}
  plat::HWND GetHwnd() const { return host_; }
  plat::WNDPROC classProc() const { return classProc_; }
  SkinButton& upButton() { return up_; }
  SkinButton& downButton() { return down_; }

 private:
  void PaintHost(plat::HWND window);
  // Up (+1) or Down (-1), kept within the texts; the host shows the result.
  void Step(plat::HWND window, int32_t delta);
  void Type(plat::HWND window, char c);
  void Show(plat::HWND window);

  plat::WNDPROC classProc_ = nullptr;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int32_t buttonWidth_ = 0;
  int baseId_ = 0;
  int32_t minimum_ = 0;
  int32_t count_ = 0;
  int32_t index_ = 0;
  SkinButton up_;
  SkinButton down_;
  plat::HWND parent_ = 0;
  plat::HWND host_ = 0;
  char texts_[kCapacity][kTextBytes] = {};
  int32_t hidden_ = 0;
  std::string typed_;   // the characters typed since the last step or miss
};
