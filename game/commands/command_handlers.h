// The handlers of the command table, by the code each runs for, and the
// steps they share. Every handler checks the values it uses first; a record
// that fails a check changes nothing.
#pragma once

#include <cstdint>

#include "game/commands/command_record.h"

void CmdNone(const Command& c);
void CmdProduce(const Command& c);
void CmdUnitOrder(const Command& c);
void CmdUseItem(const Command& c);
void CmdItemSlotOrder(const Command& c);
void CmdProduceAvatar(const Command& c);
void CmdSetOptionBit(const Command& c);
void CmdMarkUnit(const Command& c);
void CmdSetSecondTarget(const Command& c);
void CmdAbilityOrder(const Command& c);
void CmdIdleHold(const Command& c);
void CmdSetVariantFlag(const Command& c);
void CmdResearch(const Command& c);
void CmdCheat(const Command& c);
void CmdCatchUpMode(const Command& c);
void CmdSync(const Command& c);
void CmdLeave(const Command& c);
void CmdSetAlliance(const Command& c);
void CmdDropNotice(const Command& c);
void CmdPause(const Command& c);
void CmdResendRequest(const Command& c);
void CmdRename(const Command& c);
void CmdBuyItem(const Command& c);
void CmdNothingNewer(const Command& c);
void CmdLeaveAck(const Command& c);

// Appends an entry to the unit's order queue; a queue of 10 or more drops it
// and shows message line 57 when the unit is the local player's.
void UnitQueueAppend(uint32_t unit, uint32_t word, uint32_t value, int32_t x, int32_t y);
