/*
 * Connects the process-wide map blocks to a file path, a modified flag and the user's messages.
 * Opening turns the path into the program's own name for it, checks the file, reads it, refills
 * the lattices and then tells the view and the buttons that the map has changed. A step that fails
 * warns and stops the rest, and OnOpenDocument then falls back to a new map. The application must
 * exist before the document, which registers with it and reads its texts there.
 */
#include "landwright/editor/app/landwright_doc.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/editor/app/map_file.h"
#include "landwright/editor/mapdata/lattice_load.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/recent_file_list.h"
#include "platform/cp949/cp949.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

namespace {

// Items of text table 9 the document shows.
constexpr uint32_t kNotAMapText = 40, kCaptionText = 41, kUnreadableText = 42, kVersionText = 43,
                   kReaderFailedText = 44, kStartWarningText = 45, kWriterFailedText = 46;

std::optional<std::string> ProgramName(const std::string& utf8) { return plat::cp949::NameFromUtf8(utf8); }

std::string Formatted(const char* format, const std::string& argument) {
  // The item holds one %s; anything else in it is shown as it stands.
  std::string out;
  // The first %s is found by a plain search instead of printf, so other percent signs survive:
  // "Map %s, 100%" with a.qvk gives "Map a.qvk, 100%".
  const std::string_view f(format);
  const size_t at = f.find("%s");
  if (at == std::string_view::npos) return std::string(f);
  out.append(f.substr(0, at)).append(argument).append(f.substr(at + 2));
  return out;
}

}  // namespace

CLandwrightDoc::CLandwrightDoc() { AfxGetLandwrightApp()->RegisterDocument(this); }

const char* CLandwrightDoc::Text(uint32_t item) const { return AfxGetLandwrightApp()->TextTable9().GetItem(item); }

void CLandwrightDoc::Warn(const std::string& text) {
  QWidget* owner = reinterpret_cast<QWidget*>(AfxGetLandwrightApp()->GetView());
  plat::appkit::Prompts().Message(owner, plat::appkit::FromCp949(text),
                                  {plat::appkit::FromCp949(Text(kCaptionText)), false});
}

bool CLandwrightDoc::OnNewDocument() {
  SetFilePath(QString());
  SetModified(false);
  CLandwrightApp* app = AfxGetLandwrightApp();
  app->GetEditorData()->ResetMapData();
  // There may be no view to tell; if there is one, the new map shows from its top left corner.
  if (CLandwrightView* view = app->GetView()) view->MapReplaced(0, 0);
  gLandwrightCalls.rebuildButtons();
  return true;
}

bool CLandwrightDoc::OnOpenDocument(const std::string& path) {
  // An empty file is no map file either: it is refused like any other.
  if (!LoadMapFile(path)) {
    OnNewDocument();
    return false;
  }
  SetFilePath(QString::fromStdString(path));
  SetModified(false);
  AfxGetLandwrightApp()->RecentFiles().Add(QString::fromStdString(path));
  return true;
}

bool CLandwrightDoc::OnSaveDocument(const std::string& path) {
  // A failed save returns before the path is set, so the document keeps the file it had.
  if (!SaveMapFile(path)) return false;
  SetFilePath(QString::fromStdString(path));
  AfxGetLandwrightApp()->RecentFiles().Add(QString::fromStdString(path));
  return true;
}

bool CLandwrightDoc::LoadMapFile(const std::string& path) {
  const std::optional<std::string> name = ProgramName(path);
  const std::string shown = name.value_or(path);
  if (!name) {
    Warn(Formatted(Text(kNotAMapText), shown));
    return false;
  }
  // The check comes before the reader, so a refused file gets its own message and the open map's
  // blocks are not yet read over.
  switch (CheckMapFile(*name)) {
    case MapFileCheck::kOk: break;
    case MapFileCheck::kUnreadable:
      Warn(Text(kUnreadableText));
      Warn(Formatted(Text(kNotAMapText), shown));
      return false;
    case MapFileCheck::kNoMember:
    case MapFileCheck::kNotAMap: Warn(Formatted(Text(kNotAMapText), shown)); return false;
    case MapFileCheck::kOtherVersion: Warn(Text(kVersionText)); return false;
  }
  // The leading :: reaches the map file's function; the plain name would find this class's member.
  if (!::LoadMapFile(*name, 0)) {
    // The reader's own reason follows the editor's text.
    Warn(std::string(Text(kReaderFailedText)) + "\n" + plat::cp949::FromUtf8(MapFileError()));
    return false;
  }
  CLandwrightApp* app = AfxGetLandwrightApp();
  // The lattices take their size from the properties block the reader has just filled, and the
  // view redraws from both, so the order matters.
  BrushLatticesAfterLoad(*app->GetBrushMap(), *app->GetHillBrushMap(), gMapProperties.width, gMapProperties.height,
                         MapFileBrushRead(), MapFileHillRead());
  if (CLandwrightView* view = app->GetView()) view->MapReplaced(gMapHeaderBlock.viewX, gMapHeaderBlock.viewY);
  gLandwrightCalls.rebuildButtons();
  app->GetEditorData()->PasswordCopy().clear();
  return true;
}

bool CLandwrightDoc::SaveMapFile(const std::string& path) {
  const std::string missing = MissingStartLocations();
  // Missing start locations bring a warning, but the save goes on.
  if (!missing.empty()) Warn(Formatted("%s", Text(kStartWarningText)) + missing);
  const std::optional<std::string> name = ProgramName(path);
  // The title may fill all 32 bytes without a terminator, hence strnlen.
  if (!name || !::SaveMapFile(*name, std::string(gMapProperties.title, strnlen(gMapProperties.title, 32)))) {
    Warn(std::string(Text(kWriterFailedText)) + (name ? "\n" + plat::cp949::FromUtf8(MapFileError()) : ""));
    return false;
  }
  SetModified(false);
  return true;
}
