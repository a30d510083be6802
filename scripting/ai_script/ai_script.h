// The computer players' script compiler. A script is a text member of an
// archive; it is compiled, when a player's script is loaded, into an array
// of fixed 44-byte records that the runner executes from the top on every
// turn of the player. Two passes run over the text: the first counts the
// records and notes where each label stands, the second writes the records
// with every label resolved, so a label may be used above the line that
// defines it. A line that does not compile emits nothing and is reported
// with its number and reason; the lines after it are still compiled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"

inline constexpr int AI_PLAYERS = 8;
inline constexpr int AI_LABEL_CAPACITY = 100;
inline constexpr int AI_LINE_CAPACITY = 255;  // characters of one script line
inline constexpr int AI_LABEL_NAME_BYTES = 32;

struct FEN_PACKED AiScriptRecord {
  int32_t command;      // keyword number 0-101
  int32_t args[8];      // in the order written; a label argument holds its record index
  int32_t spare;        // 0
  uint32_t execCount;   // records executed by the runner since compiling
};
FEN_RECORD_SIZE(AiScriptRecord, 44);
FEN_RECORD_OFFSET(AiScriptRecord, args, 4);
FEN_RECORD_OFFSET(AiScriptRecord, spare, 36);
FEN_RECORD_OFFSET(AiScriptRecord, execCount, 40);

struct FEN_PACKED AiScriptLabel {
  char name[AI_LABEL_NAME_BYTES];  // upper case, NUL-terminated
  int32_t record;
};
FEN_RECORD_SIZE(AiScriptLabel, 36);
FEN_RECORD_OFFSET(AiScriptLabel, record, 32);

// One player's compiled script; `count` records of `records` are in use.
struct AiCompiledScript {
  std::vector<AiScriptRecord> records;
  int32_t count = 0;
};
extern AiCompiledScript gAiScripts[AI_PLAYERS];

// A line that did not compile: its number (the first line is 1) and why.
struct AiScriptFault {
  int32_t line;
  std::string reason;
};

// The faults of the last compilation, in line order.
const std::vector<AiScriptFault>& AiCompileFaults();

// Compiles member `member` of the archive as `player`'s script. True when
// the member was read and every line compiled; the records of the lines that
// compiled are in place either way.
bool AiCompileScript(std::string_view archivePath, uint32_t member, int player);

// The same for a text in memory (the content builder's check and the tests).
bool AiCompileText(std::string_view text, int player);

// One pass (0 or 1) over the text for the current player.
bool AiCompilePass(std::string_view text, int pass);
// Compiles one line (at most AI_LINE_CAPACITY characters, no line break).
bool ParseAiScriptLine(std::string_view line);
// Counts a record and, in pass 1, writes it with `a`, `b`, `c` as arguments 1-3.
void AiEmitRecord(int32_t command, int32_t a, int32_t b, int32_t c);
void AiEmitRecord8(int32_t command, const int32_t (&args)[8]);
// Pass 0 only: notes a label naming record `record`; false when the table is full.
bool AiAddLabel(std::string_view token, int32_t record);
// Pass 1: the record index of the label, -1 when none has that name; pass 0: 0.
int32_t AiFindLabel(std::string_view token);

// Forgets every player's compiled script (tests and a new session).
void AiScriptsReset();
