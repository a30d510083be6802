/*
 * Holds the table of game calls and its miss counts.
 */
#include "scripting/trigger_pass/trigger_services.h"

TriggerServices gTriggerServices;
TriggerServiceMisses gTriggerServiceMisses;

void TriggerServicesReset() {
  gTriggerServices = {};
  gTriggerServiceMisses = {};
}
