// What a click on a sentence's link does: the dialog of the link's kind
// opens over the value of the bound page that the kind stands for; on OK the
// value is written back and the link shows the value's name.
#pragma once

#include <cstdint>

class CMyHotStatic;
struct ActionFields;
struct ConditionFields;
struct HotSegment;

// The number field kind `kind` stands for on the bound page; null when the
// kind has no number field there.
int32_t* SegmentField(int32_t kind, ConditionFields* condition, ActionFields* action);

// Runs the exchange of `segment`'s kind for the control's bound page.
void RunSegmentExchange(CMyHotStatic& control, HotSegment& segment);
