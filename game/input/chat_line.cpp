/*
 * Collects typed characters in gChatLine and routes the finished text when Enter arrives.
 * ChatLineOpen empties the buffer and fixes the target from the keys held at that moment, and
 * ChatLineChar edits the buffer until a carriage return or line feed calls Send. Send then picks a
 * rename, a network message, or a cheat test with a local echo, by the first character and the
 * game mode. It ends in ChatLineClose, which wipes the text, so whatever reads the text has to run
 * before that call.
 */
#include "game/input/chat_line.h"

#include <cstring>
#include <string>
#include <string_view>

#include "game/input/cheat_check.h"
#include "game/input/issuer_calls.h"
#include "game/input/layout_calls.h"
#include "game/input/message_line_add.h"
#include "game/input/outside_calls.h"
#include "game/interface/input_state.h"
#include "game/session/game_state_flags.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/strings/string_routines.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/player_setup_block.h"

namespace {

constexpr uint8_t kBackspace = 8, kEscape = 27;
constexpr uint8_t kNetworkColour[3] = {0xFF, 0xFF, 0xFF};
constexpr uint8_t kEchoColour[3] = {0xDC, 0xDC, 0xDC};
constexpr uint32_t kChatObserverType = 2;
constexpr size_t kRenameBytes = 16;  // the request's name field, with its NUL
constexpr int32_t kPlayers = 8;

bool ChatMultiplayer() { return gMultiplayer.load(std::memory_order_acquire) != 0; }
bool ChatShiftDown() { return InputKeyDown(kScanLeftShift) || InputKeyDown(kScanRightShift); }

// The typed text, without a lead byte left alone at its end (a double-byte
// character whose second byte replaced the last one on a full line).
std::string_view LineText() {
  // strnlen stops at the end of the buffer, so a text without a NUL still gives a view inside it.
  // The view points into gChatLine.text and is stale once ChatLineClose has written its NUL there.
  const std::string_view typed(gChatLine.text, strnlen(gChatLine.text, sizeof gChatLine.text));
  return CutToWholeChars(typed, typed.size());
}

// Needs a non-empty text, since substr(1) throws on an empty view. A lone "!" is accepted and
// sends a field of 16 zero bytes.
void Rename(std::string_view text) {
  // The 16 bytes after the "!", cut to 15 and a NUL on a whole character.
  const std::string_view name = CutToWholeChars(text.substr(1, kRenameBytes), kRenameBytes - 1);
  char field[kRenameBytes] = {};
  std::memcpy(field, name.data(), name.size());
  gInputIssuerCalls.renameSelected(field);
}

void SendByTarget(const std::string& message) {
  std::string packet(4, '\0');  // u32 0
  packet += message;
  const auto* bytes = reinterpret_cast<const uint8_t*>(packet.data());
  const auto size = static_cast<uint32_t>(packet.size());
  const uint32_t local = gPlayerSlots.userPlayer;
  const uint32_t allies = PLAYER_SETUP_SLOTS > static_cast<int>(local) ? gPlayerSlots.allianceMask[local] : 0;
  if (gChatLine.target == CHAT_TO_ALL) {
    gInputOutsideCalls.netBroadcast(bytes, size);
    return;
  }
  // With local player 3 and alliance mask 0x0A (bits 1 and 3), allies means player 1 alone,
  // because the own slot is skipped first, and others means 0, 2, 4, 5, 6 and 7. A target outside
  // the three cases sends to nobody.
  for (int32_t p = 0; p < kPlayers; ++p) {
    if (static_cast<uint32_t>(p) == local) continue;
    const uint32_t bit = 1u << p;
    bool to = false;
    switch (gChatLine.target) {
      case CHAT_TO_RECIPIENTS: to = (gChatRecipients & bit) != 0; break;
      case CHAT_TO_ALLIES: to = (allies & bit) != 0; break;
      case CHAT_TO_OTHERS: to = (allies & bit) == 0; break;
      default: break;
    }
    if (!to) continue;
    const uint32_t connection = gInputOutsideCalls.playerConnectionId(p);
    if (connection != 0) gInputOutsideCalls.netSendTo(connection, bytes, size);
  }
}

void SendNetwork(std::string_view text) {
  // A line that starts with "/" goes to the lobby with its slash and is not shown or sent to
  // players here. The copy into a string supplies the NUL that c_str() needs and a view does not
  // promise.
  if (text.front() == '/') {
    const std::string line(text);
    gInputOutsideCalls.lobbyChatSend(line.c_str());
    return;
  }
  const char* name = gInputOutsideCalls.playerName(static_cast<int32_t>(gPlayerSlots.userPlayer));
  std::string message;
  MessageSegmentAppend(message, kNetworkColour, std::string(name ? name : "") + "> ");
  MessageSegmentAppend(message, kNetworkColour, text);
  // The local message line gets the bare message; the four zero bytes in front are added only to
  // the packet in SendByTarget.
  MessageLineAdd(reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint32_t>(message.size()));
  SendByTarget(message);
}

void EchoLocal(std::string_view text) {
  // The replay test comes first, so a replay never reaches CheatCheck, which would send a command.
  // An accepted code returns here and is not echoed.
  if (!gInputOutsideCalls.replayPlaying() && CheatCheck()) return;
  const char* name = gMessageLines.Line(CHAT_ECHO_NAME_LINE);
  if (name == nullptr || name[0] == 0) return;
  std::string message;
  MessageSegmentAppend(message, kEchoColour, name);
  MessageSegmentAppend(message, kEchoColour, text);
  MessageLineAdd(reinterpret_cast<const uint8_t*>(message.data()), static_cast<uint32_t>(message.size()));
}

void Send() {
  const std::string_view text = LineText();
  if (!text.empty()) {
    // Tested before the game mode, so a "!" line renames in a network game too instead of going
    // out as chat.
    if (text.front() == '!') {
      Rename(text);
    } else if (ChatMultiplayer()) {
      SendNetwork(text);
    } else {
      EchoLocal(text);
    }
  }
  ChatLineClose();
}

}  // namespace

void ChatLineOpen() {
  gInputLayoutCalls.imeRestore();
  ChatLine& c = gChatLine;
  c.open = 1;
  c.caret = 1;
  c.text[0] = 0;
  // The first match wins: an observer gets the default target whatever keys are held, and Shift
  // beats Ctrl, which beats Alt.
  if (!ChatMultiplayer()) {
    c.target = CHAT_TO_LOCAL;
  } else if (gPlayerSlots.types[gPlayerSlots.userPlayer % PLAYER_SETUP_SLOTS] == static_cast<int32_t>(kChatObserverType)) {
    c.target = static_cast<uint8_t>(gChatDefaultTarget);
  } else if (ChatShiftDown()) {
    c.target = CHAT_TO_ALL;
  } else if (InputKeyDown(kScanCtrl)) {
    c.target = CHAT_TO_ALLIES;
  } else if (InputKeyDown(kScanAlt)) {
    c.target = CHAT_TO_OTHERS;
  } else {
    c.target = static_cast<uint8_t>(gChatDefaultTarget);
  }
}

void ChatLineChar(uint8_t ch) {
  switch (ch) {
    case kBackspace: StrDropLastChar(CHAT_LINE_CHARS, gChatLine.text); break;
    case kEscape: ChatLineClose(); break;
    case '\r':
    case '\n': Send(); break;
    default: StrPutChar(static_cast<char>(ch), CHAT_LINE_CHARS, gChatLine.text); break;
  }
}

void ChatLineClose() {
  // Read before the flag is cleared, so closing a line that is not open does not call imeRemember,
  // the counterpart of imeRestore in ChatLineOpen.
  const bool wasOpen = gChatLine.open != 0;
  gChatLine.open = 0;
  gChatLine.caret = 0;
  gChatLine.text[0] = 0;
  if (wasOpen) gInputLayoutCalls.imeRemember();
}
