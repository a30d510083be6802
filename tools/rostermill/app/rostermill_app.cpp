/*
 * Runs the editor's life in order: settings and start-up data first, then the main window, and on
 * the way out the window before the preview sprites.
 */
#include "tools/rostermill/app/rostermill_app.h"

#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_preview.h"

CRostermillApp::CRostermillApp(std::unique_ptr<QSettings> settings)
    : settings_(settings ? std::move(settings)
                         : std::make_unique<QSettings>(QStringLiteral("Local AppWizard-Generated Applications"),
                                                       QStringLiteral("rostermill"))) {
  RostermillStart();
}

CRostermillApp::~CRostermillApp() {
  // The frame goes first, so no view is left when the sprites are released.
  frame_.reset();
  ReleasePreviewSprites();
}

void CRostermillApp::InitInstance() {
  frame_ = std::make_unique<CMainFrame>(*settings_, "RosterData\\_LeftViewMenu.txt");
  frame_->showMaximized();
}
