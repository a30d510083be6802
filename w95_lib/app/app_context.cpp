/*
 * Defines the single application record and rebuilds it in place, so its address stays the same.
 */
#include "w95_lib/app/app_context.h"

AppContext gAppContext;

void AppContextReset() {
  gAppContext.~AppContext();
  new (&gAppContext) AppContext();
}
