/*
 * Runs one stack-held dialog until it closes, whatever its result.
 */
#include "tools/goodsmith/app/goodsmith_app.h"

#include "tools/goodsmith/app/goodsmith_dlg.h"

bool CGoodsmithApp::InitInstance() {
  CGoodsmithDlg dialog;
  dialog.exec();
  return false;
}
