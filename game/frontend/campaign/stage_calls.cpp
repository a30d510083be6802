/*
 * Holds the stage call table and restores its initial values.
 */
#include "game/frontend/campaign/campaign_stage.h"

StageCalls gStageCalls;

void StageCallsReset() { gStageCalls = StageCalls{}; }
