/*
 * Packs and unpacks the byte form of chat lines and passes them between windows by message. A line
 * is built as two fields of colour, length byte and text; ChatLinePost hands a heap copy to the
 * message queue, and the window that gets it must call ChatLineTake once to own and free it. Lines
 * still queued for a closing window are freed by ChatLinesDropPosted.
 */
#include "online/lobby/chat_line.h"

#include <algorithm>

#include "platform/win/message_pump.h"

namespace {

void PutField(std::vector<uint8_t>& out, const LobbyColour& colour, std::string_view text, uint8_t empty) {
  out.insert(out.end(), colour.begin(), colour.end());
  if (text.empty()) {
    out.push_back(empty);
    // With empty 1 the field is a length of 1 and one NUL; with 0 it is the length byte alone.
    out.insert(out.end(), empty, 0);
    return;
  }
  // 254 characters and the NUL make 255, the largest count a length byte holds.
  text = text.substr(0, std::min<size_t>(text.find('\0'), 254));
  out.push_back(static_cast<uint8_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

std::string FieldText(std::span<const uint8_t> field) {
  const auto end = std::find(field.begin(), field.end(), uint8_t{0});
  return {field.begin(), end};
}

}  // namespace

std::optional<ChatListParts> ChatListLineRead(std::span<const uint8_t> bytes) {
  // Two colours of 3 bytes and two length bytes make 8, the size of a line with both fields empty.
  if (bytes.size() < 8) return std::nullopt;
  ChatListParts p;
  std::copy_n(bytes.begin(), 3, p.nameColour.begin());
  p.n = bytes[3];
  if (bytes.size() < 8u + p.n) return std::nullopt;
  p.name = FieldText(bytes.subspan(4, p.n));
  std::copy_n(bytes.begin() + 4 + p.n, 3, p.textColour.begin());
  // With n = 4 the name fills bytes 4 to 7, the text colour 8 to 10, the length is at 11 and the
  // text starts at 12. The name must be complete, but a text shorter than its length byte is
  // accepted.
  p.t = bytes[7 + p.n];
  const size_t textAt = 8u + p.n;
  p.text = FieldText(bytes.subspan(textAt, std::min<size_t>(p.t, bytes.size() - textAt)));
  return p;
}

std::vector<uint8_t> ChatListLineBytes(const LobbyColour& nameColour, std::string_view name, uint8_t emptyName,
                                       const LobbyColour& textColour, std::string_view text, uint8_t emptyText) {
  std::vector<uint8_t> out;
  PutField(out, nameColour, name, emptyName);
  PutField(out, textColour, text, emptyText);
  return out;
}

std::vector<uint8_t> ChatLineBytes(const LobbyColour& nameColour, std::string_view name, uint8_t emptyName,
                                   const LobbyColour& textColour, std::string_view text, uint8_t emptyText) {
  std::vector<uint8_t> out(4, 0);
  const std::vector<uint8_t> line = ChatListLineBytes(nameColour, name, emptyName, textColour, text, emptyText);
  out.insert(out.end(), line.begin(), line.end());
  return out;
}

bool ChatLinePost(plat::HWND window, std::span<const uint8_t> line) {
  if (window == 0) return false;
  auto copy = std::make_unique<ChatLineMemory>(line.begin(), line.end());
  // Until the post succeeds the copy belongs to this function, so a failed post frees it on
  // return.
  if (!plat::PostMessage(window, kChatLineMessage, 0, reinterpret_cast<plat::LPARAM>(copy.get()))) return false;
  copy.release();   // the receiver frees it
  return true;
}

std::unique_ptr<ChatLineMemory> ChatLineTake(plat::LPARAM lParam) {
  return std::unique_ptr<ChatLineMemory>(reinterpret_cast<ChatLineMemory*>(lParam));
}

void ChatLinesDropPosted(plat::HWND window) {
  // The temporary that ChatLineTake returns frees the copy at once; PM_REMOVE keeps the same
  // pointer from being met twice.
  plat::MSG msg;
  while (plat::PeekMessage(&msg, window, kChatLineMessage, kChatLineMessage, plat::PM_REMOVE)) ChatLineTake(msg.lParam);
}

void LobbyColourLine(plat::HWND window, std::string_view text, uint8_t red, uint8_t green, uint8_t blue) {
  ChatLinePost(window, ChatLineBytes({red, green, blue}, text, 0, {0, 0, 0}, {}, 0));
}
