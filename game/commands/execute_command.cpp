/*
 * Runs the current record: its fields are copied into a Command, the code and the sender are
 * checked, and the code picks the handler from the table.
 */
#include "game/commands/execute_command.h"

#include "game/commands/command_handlers.h"
#include "game/commands/command_state.h"

// The position is the code, so the order must follow CommandCode. Codes 14, 17, 18, 24 and 27 have
// no command and hold CmdNone; a list cut short would still compile and leave null entries at its
// end.
const std::array<CommandHandler, COMMAND_CODE_COUNT> CommandHandlerTable = {
    CmdNone,            // 0
    CmdProduce,         // 1
    CmdUnitOrder,       // 2
    CmdUseItem,         // 3
    CmdItemSlotOrder,   // 4
    CmdProduceAvatar,   // 5
    CmdSetOptionBit,    // 6
    CmdMarkUnit,        // 7
    CmdSetSecondTarget, // 8
    CmdAbilityOrder,    // 9
    CmdIdleHold,        // 10
    CmdSetVariantFlag,  // 11
    CmdResearch,        // 12
    CmdCheat,           // 13
    CmdNone,            // 14
    CmdCatchUpMode,     // 15
    CmdSync,            // 16
    CmdNone,            // 17
    CmdNone,            // 18
    CmdLeave,           // 19
    CmdSetAlliance,     // 20
    CmdDropNotice,      // 21
    CmdPause,           // 22
    CmdResendRequest,   // 23
    CmdNone,            // 24
    CmdRename,          // 25
    CmdBuyItem,         // 26
    CmdNone,            // 27
    CmdNothingNewer,    // 28
    CmdLeaveAck,        // 29
};

void ExecuteCommand() {
  if (CurrentCommand == nullptr) return;
  const Command c = CommandOf(*CurrentCommand);
  // Both fields are whole bytes in the record, so values up to 255 can arrive.
  if (c.code >= COMMAND_CODE_COUNT || !PlayerIndexValid(c.sender)) return;
  CommandHandlerTable[c.code](c);
}
