/*
 * Runs the program's one dialog modally and returns false once it closes.
 */
#include "tools/tierwright/app/tierwright_app.h"

#include "tools/tierwright/app/tierwright_dlg.h"

bool CTierwrightApp::InitInstance() {
  CTierwrightDlg dialog;
  dialog.exec();
  return false;
}
