// The trigger page's text of a trigger: three lines, its name, what its
// condition tests and what its action does, each filled from the format of
// its code with the arguments that code takes. Codes and parameters outside
// their tables read nothing outside them: a name out of range is empty, and
// a code without a format is shown by its number.
#pragma once

#include <cstdint>
#include <string>

#include "scripting/triggers/trigger_block.h"

std::string DescribeCondition(const TriggerBlock& block, const TriggerCondition& condition);
std::string DescribeAction(const TriggerBlock& block, const TriggerAction& action);
// "label : name\nlabel : condition\nlabel : action" of record `record`.
std::string DescribeTrigger(const TriggerBlock& block, int32_t record);
