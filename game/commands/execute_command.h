// Command execution: the handler of CurrentCommand's code runs through the
// table of 30 handlers; a record with a code of 30 or more, or from a player
// outside 0-7, is ignored.
#pragma once

#include <array>

#include "game/commands/command_record.h"

using CommandHandler = void (*)(const Command& command);
extern const std::array<CommandHandler, COMMAND_CODE_COUNT> CommandHandlerTable;

void ExecuteCommand();
