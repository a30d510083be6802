// The tables through which this module reaches its neighbours.
#include "game/input/selection/input_calls.h"
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/unbuilt_calls.h"

// One shared object per table, so an entry installed anywhere changes what every caller in the
// module reaches.
SelectionPanelCalls gSelectionPanelCalls;
SelectionLayoutCalls gSelectionLayoutCalls;
SelectionInputCalls gSelectionInputCalls;
SelectionUnbuiltCalls gSelectionUnbuiltCalls;

// Assigning empty braces replaces the whole table with a freshly initialised one; entries
// installed earlier are gone and must be installed again.
void SelectionPanelCallsReset() { gSelectionPanelCalls = {}; }
void SelectionLayoutCallsReset() { gSelectionLayoutCalls = {}; }
void SelectionInputCallsReset() { gSelectionInputCalls = {}; }
void SelectionUnbuiltCallsReset() { gSelectionUnbuiltCalls = {}; }

SelectionIssuerCalls gSelectionIssuerCalls;
void SelectionIssuerCallsReset() { gSelectionIssuerCalls = {}; }
