/*
 * Starts the editor and takes it down again. The constructor links the lattices, installs the
 * hooks and publishes the object through gApp; InitInstance then loads the texts, makes the
 * settings, the document and the frame, and opens a map. Document and view reach the application
 * through AfxGetLandwrightApp, so it must exist before them and outlive them.
 */
#include "landwright/editor/app/landwright_app.h"

#include <QApplication>
#include <QSettings>

#include <strings.h>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/editor_hooks.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/main_frame.h"
#include "landwright/editor/app/map_file.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/recent_file_list.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"

namespace {

CLandwrightApp* gApp = nullptr;

constexpr int kRecentFiles = 4;

void CaptionOnlyBox(const char* caption) {
  plat::appkit::Prompts().Message(nullptr, QString(), {QString::fromUtf8(caption), false});
}

// A member of the text archive into a table; "NULL" (any case) is what an
// unreadable member reads as.
bool LoadEditorTexts(uint32_t member, TextList& table) {
  // `bytes` points into `text` or at the literal, so `text` has to live until the table is loaded.
  std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(content::kTextArchive, member, 1);
  const char* bytes = text ? reinterpret_cast<const char*>(text.get()) : "NULL";
  if (strcasecmp(bytes, "NULL") == 0 || !table.LoadText(bytes)) {
    CaptionOnlyBox(kEditorTextsError);
    return false;
  }
  return true;
}

}  // namespace

CLandwrightApp* AfxGetLandwrightApp() { return gApp; }

CLandwrightApp::CLandwrightApp() : m_editorData(m_brushMap, m_hillBrushMap) {
  m_brushMap.LinkHill(&m_hillBrushMap);
  m_hillBrushMap.LinkBrush(&m_brushMap);
  LandwrightHooksInstall();
  MapFileInstall();
  gApp = this;
}

CLandwrightApp::~CLandwrightApp() {
  // gApp is cleared after both resets, because the view's destructor still looks the application
  // up to unregister itself.
  m_frameOwner.reset();
  m_docOwner.reset();
  if (gApp == this) gApp = nullptr;
}

bool CLandwrightApp::InitInstance(const std::filesystem::path& folder, const std::string& mapPath) {
  SetGameFolder(folder);
  // Missing message lines bring a warning and the start goes on; a missing editor table ends it.
  if (!LoadTextTables(content::kTextArchive, content::kMessageLinesMember)) CaptionOnlyBox(kGlobalTextsError);
  if (!LoadEditorTexts(content::kEditorTextsMember, m_text9) ||
      !LoadEditorTexts(content::kEditorCaptionsMember, m_text10)) return false;

  m_settings = std::make_unique<QSettings>(QStringLiteral("Local AppWizard-Generated Applications"),
                                           QString::fromUtf8(kLandwrightTitle));
  // The list works on these settings, which the class declares before it, so they are destroyed
  // after it.
  m_recent = std::make_unique<plat::appkit::RecentFileList>(*m_settings, kRecentFiles);

  // The document registers itself when constructed, so the frame made next can already find it.
  m_docOwner = std::make_unique<CLandwrightDoc>();
  m_frameOwner = std::make_unique<CMainFrame>();
  if (!m_frameOwner->OnCreate()) return false;
  const bool opened = mapPath.empty() ? m_docOwner->OnNewDocument() : m_docOwner->OnOpenDocument(mapPath);
  if (!opened) return false;
  m_frameOwner->resize(800, 600);  // the size it keeps where no window manager maximizes it
  m_frameOwner->showMaximized();
  m_frameOwner->setAcceptDrops(true);
  return true;
}

