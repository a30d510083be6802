// The trigger page's text of a trigger: three lines, its name, what its
// condition tests and what its action does, each filled from the format of
// its code with the arguments that code takes. Codes and parameters outside
// their tables read nothing outside them: a name out of range is empty, and
// a code without a format is shown by its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "landwright/scenario/checked_format.h"

#include "scripting/triggers/trigger_block.h"

// The arguments code `code` of a condition (`action` false) or action hands
// its format, at most four; texts that have no home of their own are kept in
// `owned`. The count; 0 for a code out of the table.
size_t DescribeArguments(const TriggerBlock& block, bool action, int32_t code, const uint8_t* params,
                         size_t paramBytes, FormatArg (&out)[4], std::vector<std::string>& owned);

std::string DescribeCondition(const TriggerBlock& block, const TriggerCondition& condition);
std::string DescribeAction(const TriggerBlock& block, const TriggerAction& action);
// "label : name\nlabel : condition\nlabel : action" of record `record`.
std::string DescribeTrigger(const TriggerBlock& block, int32_t record);
