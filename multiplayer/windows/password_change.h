// The password change's checks and its exchange with the lobby server, apart
// from its window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr uint32_t kPasswordTextEmpty = 67;
inline constexpr uint32_t kPasswordTextShort = 68;
inline constexpr uint32_t kPasswordTextMismatch = 70;
inline constexpr uint32_t kPasswordMinLength = 4;

// 0 when the four fields may be sent, else the menu text that says why not:
// a field empty, the new password or its confirmation shorter than 4
// characters, or the two differing (letter case counts).
uint32_t PasswordChangeCheck(std::string_view id, std::string_view current, std::string_view next,
                             std::string_view confirmation);

// What a reply to the password change means for the window.
struct PasswordChangeReply {
  enum Kind { kIgnored, kDone, kRefused, kNotice, kAvatar } kind = kIgnored;
  uint32_t text = 0;                 // kRefused: the menu text
  std::string_view notice;           // kNotice
  std::span<const uint8_t> avatar;   // kAvatar: the 1,012-byte record
};
PasswordChangeReply PasswordChangeRead(std::span<const uint8_t> packet);
