// Chat lines: the chat request 42 the game sends (full header, kind 0) and
// the header-less line the server relays, framed by its own two lengths.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using LobbyColour = std::array<uint8_t, 3>;   // red, green, blue

struct LobbyChatParts {
  LobbyColour nameColour{};
  std::string name;       // without its NUL
  LobbyColour textColour{};
  std::string text;       // without its NUL
};

// Request 42. The name field is written as given (the game passes
// "<name>> "); each text is cut so that it and its NUL fit a length byte.
std::string LobbyBuildChatRequest(const LobbyChatParts& chat);
// The parts of a request 42, or nothing when the lengths run past its total.
std::optional<LobbyChatParts> LobbyReadChatRequest(std::span<const uint8_t> packet);

// A relayed chat line. An empty part is sent as an empty text with its NUL, so
// a line is never shorter than 13 bytes; at most 522 bytes.
std::string LobbyBuildChatLine(const LobbyChatParts& chat);
// The parts of a relayed line of exactly its framed size.
std::optional<LobbyChatParts> LobbyReadChatLine(std::span<const uint8_t> line);
