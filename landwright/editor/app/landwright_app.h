// landwright's application object: the meeting point of the editor. It owns
// the brush maps, the editor data, the editor's two text tables and the
// editor state the brush bar writes and the view reads; the frame, the
// document and the view register themselves with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "landwright/editor/app/brush_choices.h"
#include "landwright/editor/app/editor_data.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "w95_lib/text/text_list.h"

class CLandwrightView;
class CMainFrame;
class CLandwrightDoc;
class QSettings;

namespace plat::appkit {
class RecentFileList;
}

struct SelectionPoints {
  int32_t startX, startY, endX, endY;
};

class CLandwrightApp {
 public:
  CLandwrightApp();
  ~CLandwrightApp();
  CLandwrightApp(const CLandwrightApp&) = delete;
  CLandwrightApp& operator=(const CLandwrightApp&) = delete;

  // Start-up in the game folder `folder`: the text tables, the frame with its
  // view and document, then an empty map or the map file `mapPath` (UTF-8,
  // empty for none). False ends the program.
  bool InitInstance(const std::filesystem::path& folder, const std::string& mapPath);

  CLandwrightView* GetView() const { return m_pView; }
  CMainFrame* GetMainFrame() const { return m_pFrame; }
  CLandwrightDoc* GetDocument() const { return m_pDoc; }
  BrushMap* GetBrushMap() { return &m_brushMap; }
  HillBrushMap* GetHillBrushMap() { return &m_hillBrushMap; }
  EditorData* GetEditorData() { return &m_editorData; }
  const TextList& TextTable9() const { return m_text9; }
  const TextList& TextTable10() const { return m_text10; }

  // The brush bar's choices, which the view reads.
  BrushState& Brush() { return m_brush; }
  int32_t GetWorkType() const { return m_brush.workType; }
  void SetWorkType(int32_t v) { m_brush.workType = v; }
  int32_t GetFirstChoice() const { return m_brush.firstChoice; }
  void SetFirstChoice(int32_t v) { m_brush.firstChoice = v; }
  int32_t GetSecondChoice() const { return m_brush.secondChoice; }
  void SetSecondChoice(int32_t v) { m_brush.secondChoice = v; }
  int32_t GetCurrentPiece() const { return m_brush.piece; }
  void SetCurrentPiece(int32_t v) { m_brush.piece = v; }
  int32_t GetBerryAmount() const { return m_berryDefault; }
  int32_t GetAllBerryAmount() const { return m_berryAll; }
  void SetBerryAmounts(int32_t defaultAmount, int32_t allAmount) {
    m_berryDefault = defaultAmount;
    m_berryAll = allAmount;
  }
  void SetSelectionStart(int32_t x, int32_t y) { m_selStartX = x, m_selStartY = y; }
  void SetSelectionEnd(int32_t x, int32_t y) { m_selEndX = x, m_selEndY = y; }
  SelectionPoints GetSelection() const { return {m_selStartX, m_selStartY, m_selEndX, m_selEndY}; }
  void BeginSelection() { m_selecting = 1; }
  void EndSelection() { m_selecting = 0; }
  bool IsSelecting() const { return m_selecting != 0; }

  // The recent maps of the File menu (4 entries).
  plat::appkit::RecentFileList& RecentFiles() { return *m_recent; }

  // Registration by the objects themselves.
  void RegisterView(CLandwrightView* view) { m_pView = view; }
  void RegisterFrame(CMainFrame* frame) { m_pFrame = frame; }
  void RegisterDocument(CLandwrightDoc* doc) { m_pDoc = doc; }

 private:
  CLandwrightView* m_pView = nullptr;
  CMainFrame* m_pFrame = nullptr;
  CLandwrightDoc* m_pDoc = nullptr;
  BrushMap m_brushMap;
  HillBrushMap m_hillBrushMap;
  EditorData m_editorData;
  TextList m_text9;
  TextList m_text10;
  BrushState m_brush;
  int32_t m_selStartX = 0, m_selStartY = 0;
  int32_t m_selEndX = 0, m_selEndY = 0;
  uint8_t m_selecting = 0;
  int32_t m_berryDefault = 0;
  int32_t m_berryAll = 0;

  std::unique_ptr<QSettings> m_settings;
  std::unique_ptr<plat::appkit::RecentFileList> m_recent;
  std::unique_ptr<CLandwrightDoc> m_docOwner;
  std::unique_ptr<CMainFrame> m_frameOwner;
};

// The one application object of the program (null before it exists).
CLandwrightApp* AfxGetLandwrightApp();

// The program's names and captions.
inline constexpr char kLandwrightTitle[] = "Landwright";
inline constexpr char kMapFileFilter[] = "Fenhold file ( *.qvk ) (*.qvk);;All Files (*)";
inline constexpr char kGlobalTextsError[] = "Global flatform data error(qvc17)";
inline constexpr char kEditorTextsError[] = "Landwright flatform data error(qvc17)";
