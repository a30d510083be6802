// The editor's application object: loads the name tables and sets the
// 5-5-5 colours when it is made, before any window, then makes and shows the
// main window.
#pragma once

#include <QSettings>

#include <memory>

#include "tools/rostermill/app/main_frame.h"
#include "tools/rostermill/app/roster_views.h"

class CRostermillApp {
 public:
  // `settings` keeps the recent files; by default the tool's own settings.
  explicit CRostermillApp(std::unique_ptr<QSettings> settings = nullptr);
  ~CRostermillApp();

  // Makes the main window over "RosterData\_LeftViewMenu.txt" and shows it
  // maximised.
  void InitInstance();

  CMainFrame& Frame() { return *frame_; }
  CRostermillDoc& Doc() { return doc_; }

 private:
  std::unique_ptr<QSettings> settings_;
  CRostermillDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
};
