// The computer players' script language: its keywords, in the order that
// gives each its command number, and the form of the arguments each takes.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int AI_KEYWORD_COUNT = 102;

// What follows a keyword on its line.
enum AiArgKind : int32_t {
  AI_ARGS_NONE = 0,
  AI_ARGS_NUMBER = 1,
  AI_ARGS_TWO_NUMBERS = 2,
  AI_ARGS_THREE_NUMBERS = 3,
  AI_ARGS_LABEL = 4,
  AI_ARGS_LABEL_NUMBER = 5,
  AI_ARGS_LABEL_TWO_NUMBERS = 6,
  AI_ARGS_EIGHT_NUMBERS = 7,
};

struct AiScriptCommand {
  std::string_view keyword;
  AiArgKind kind;
};

extern const AiScriptCommand gAiScriptCommands[AI_KEYWORD_COUNT];

// Command numbers the runner and the compiler name.
enum AiCommand : int32_t {
  AICMD_NULL = 0,
  AICMD_SET_UNIT_MAKE = 27,
  AICMD_SET_COUNTER_UNIT = 33,
  AICMD_GO = 74,
  AICMD_GO_RANDOM = 75,
  AICMD_LOAD_SCENARIO = 96,
  AICMD_UNUSED_SCRIPT = 97,
  AICMD_UNUSE_SCRIPT = 98,
  AICMD_END = 101,
};

// The command number of an upper-case keyword, or -1.
int32_t AiFindKeyword(std::string_view keyword);
