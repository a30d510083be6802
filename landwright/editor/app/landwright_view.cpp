/*
 * Shows the map in a scrolling viewport and turns mouse and key input into edits. Every paint
 * composes the picture afresh in a 5-5-5 buffer, map first and pointer overlay later, then copies
 * it to the widget and writes the labels over it. Input handlers branch on the application's work
 * type, change the process-wide map blocks and redraw. The scroll position lives in
 * gMapHeaderBlock; ScrollTo clamps it and keeps the scroll bars in step. Mouse positions arrive in
 * view pixels, and adding the scroll position gives map pixels.
 */
#include "landwright/editor/app/landwright_view.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/render/editor_mode.h"
#include "game/render/game_blitters.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/hand_cursor.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/minimap_bar.h"
#include "landwright/editor/app/placement_dialogs.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/main_frame.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/app/map_selection.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/app/view_geometry.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

// Pixels are 5-5-5: bits 10 to 14 are red and bits 5 to 9 green, so 0x7C00 is full red and 0x03E0
// full green. The top bit that kWhite also sets carries no colour.
constexpr uint16_t kWhite = 0xFFFF, kBlack = 0, kGreen = 0x03E0, kRed = 0x7C00;
constexpr int32_t kCell = MAP_CELL_PIXELS;
// Items of text table 9 the view shows.
constexpr int32_t kPoolFullText = 68, kPoolFullCaption = 69, kLocationsFullText = 70, kTeamFullText = 71,
                  kBerryEraserText = 72, kDoodadEraserText = 73, kPositionText = 74, kLocationNameText = 75;

CLandwrightApp& App() { return *AfxGetLandwrightApp(); }

// The unsigned division turns a negative pixel into a huge cell number; a signed one would round
// -1 to cell 0 and take a point off the map for its first cell.
int32_t CellOf(int32_t mapPixel) { return static_cast<int32_t>(static_cast<uint32_t>(mapPixel) / kCell); }

// Unit names the map drawing hands over go to the view's label list.
void AddLabelToView(const char* text, int32_t x, int32_t y) {
  if (CLandwrightView* view = App().GetView()) view->AddMapLabel(text, x, y);
}

}  // namespace

CLandwrightView::CLandwrightView(QWidget* parent) : QAbstractScrollArea(parent) {
  App().RegisterView(this);
  gRenderEditorCalls.addMapLabel = AddLabelToView;
  setObjectName(QStringLiteral("LandwrightView"));
  // Without tracking, moves arrive only while a button is down, and the overlay and the position
  // pane would stand still between clicks.
  viewport()->setMouseTracking(true);
  // Qt need not clear the viewport before a paint, because the buffer is made to cover it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setSingleStep(kCell);
  verticalScrollBar()->setSingleStep(kCell);
}

CLandwrightView::~CLandwrightView() {
  // A view that is no longer the registered one leaves the registration and the label hook alone,
  // since they belong to its successor. The application itself may already be gone.
  if (AfxGetLandwrightApp() && App().GetView() == this) {
    App().RegisterView(nullptr);
    gRenderEditorCalls.addMapLabel = nullptr;
  }
}

const char* CLandwrightView::ViewText(int32_t item) const {
  return App().TextTable9().GetItem(static_cast<uint32_t>(item));
}

// Compose and the paint methods do nothing until this has been called.
void CLandwrightView::OnInitialUpdate() { initialised_ = true; }

void CLandwrightView::MapReplaced(int32_t viewX, int32_t viewY) {
  // The ranges go first: a scroll bar cuts its value to its range, so a position on a larger map
  // would otherwise be cut to the old map's limit.
  UpdateScrollBars();
  ScrollTo(viewX, viewY);
  ShowUnitCount();
}

void CLandwrightView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // At least one pixel each way, because a QImage of size zero is null and has no bits to draw
  // into.
  const int32_t width = BackBufferWidth(std::max(1, viewport()->width()));
  const int32_t height = std::max(1, viewport()->height());
  buffer_ = QImage(width, height, QImage::Format_RGB555);
  buffer_.fill(0);  // what the map does not cover stays black
  // The drawing keeps a raw pointer into the image, so it must be set again whenever buffer_ is
  // replaced. Avoid keeping a copy of buffer_: the next bits() call would detach it to new memory
  // while the drawing still used the old.
  App().GetEditorData()->SetupEditorDisplay(reinterpret_cast<uint16_t*>(buffer_.bits()), width, height);
  UpdateScrollBars();
}

void CLandwrightView::UpdateScrollBars() {
  const auto set = [&](QScrollBar* bar, int32_t cells, int32_t extent) {
    // A new range can change the bar's value, and that signal would start a scroll while only one
    // of the bars is up to date.
    const QSignalBlocker block(bar);
    // Asking ClampScroll for the map's whole pixel size yields the furthest position it allows,
    // which is the bar's maximum.
    bar->setRange(0, ClampScroll(cells * kCell, cells, extent));
    bar->setPageStep(extent);
  };
  set(horizontalScrollBar(), gMapProperties.width, buffer_.width());
  set(verticalScrollBar(), gMapProperties.height, buffer_.height());
}

void CLandwrightView::ScrollTo(int32_t x, int32_t y) {
  gMapHeaderBlock.viewX = ClampScroll(x, gMapProperties.width, buffer_.width());
  gMapHeaderBlock.viewY = ClampScroll(y, gMapProperties.height, buffer_.height());
  // setValue calls scrollContentsBy, which would come back here after the first bar with the
  // second still at its old value; the flag stops that.
  scrolling_ = true;
  horizontalScrollBar()->setValue(gMapHeaderBlock.viewX);
  verticalScrollBar()->setValue(gMapHeaderBlock.viewY);
  scrolling_ = false;
  Redraw();
}

// Reached when the user moves a bar. The deltas are ignored, because the whole picture is composed
// again from the bars' absolute values.
void CLandwrightView::scrollContentsBy(int, int) {
  if (scrolling_) return;
  ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CLandwrightView::ShowUnitCount() {
  char text[48];
  std::snprintf(text, sizeof text, "No Units = %d", LiveUnitCount());
  if (CMainFrame* frame = App().GetMainFrame()) frame->SetPaneText(2, QString::fromLatin1(text));
}

// repaint() paints before it returns, so callers must have changed all the state the picture
// depends on before they call it.
void CLandwrightView::Redraw() { viewport()->repaint(); }

void CLandwrightView::MarkModified() {
  if (CLandwrightDoc* doc = App().GetDocument()) doc->SetModified(true);
}

void CLandwrightView::SetHandMode(bool on) {
  hand_ = on;
  viewport()->setCursor(on ? HandCursor() : QCursor(Qt::ArrowCursor));
  Redraw();
  emit HandModeChanged(on);
}

void CLandwrightView::focusInEvent(QFocusEvent* event) {
  active_ = true;
  QAbstractScrollArea::focusInEvent(event);
}

void CLandwrightView::focusOutEvent(QFocusEvent* event) {
  active_ = false;
  QAbstractScrollArea::focusOutEvent(event);
}

void CLandwrightView::Compose() {
  if (!initialised_ || buffer_.isNull()) return;
  // Drawing the map fills the label list again through addMapLabel; without this the labels of
  // every earlier paint would pile up.
  ClearMapLabels();
  // Beyond the map's far edge nothing is drawn: black, never the last picture.
  ClearBeyondMap(reinterpret_cast<uint16_t*>(buffer_.bits()), static_cast<int32_t>(buffer_.bytesPerLine() / 2),
                 buffer_.width(), buffer_.height(), gMapHeaderBlock.viewX, gMapHeaderBlock.viewY, gMapProperties.width,
                 gMapProperties.height, gTileset.tileCount >= TILESET_MIN_TILES);
  App().GetEditorData()->DrawEditorMap();
  const int32_t work = App().GetWorkType();
  if (work == 14) DrawLocationLayer(buffer_);
  DrawStartMarkers();
  // From here on the picture depends on the pointer, so nothing more is drawn for the hand or once
  // the pointer has left the viewport.
  if (!hand_ && pointerInside_) DrawOverlay();
  if (CMainFrame* frame = App().GetMainFrame(); frame && frame->GetMiniMapBar())
    frame->GetMiniMapBar()->Draw(gMapHeaderBlock.viewX, gMapHeaderBlock.viewY, buffer_.width(), buffer_.height());
  if (work == 0 && !hand_ && pointerInside_) DrawBrushCursor();
}

void CLandwrightView::paintEvent(QPaintEvent*) {
  if (!initialised_ || buffer_.isNull()) return;
  QPainter painter(viewport());
  PaintPicture(painter);
}

// Composes the same picture for a device other than the viewport, outside a paint event.
void CLandwrightView::PrintTo(QPaintDevice& device) {
  if (!initialised_ || buffer_.isNull()) return;
  QPainter painter(&device);
  PaintPicture(painter);
}

void CLandwrightView::PaintPicture(QPainter& painter) {
  Compose();
  painter.drawImage(0, 0, buffer_);
  DrawMapLabels(painter);
}

void CLandwrightView::DrawMapLabels(QPainter& painter) {
  const QFontMetrics metrics = painter.fontMetrics();
  for (int32_t i = 0; i < labels_.Count(); ++i) {
    const MapLabel& label = labels_[i];
    const QString text = plat::appkit::FromCp949(label.text);
    // label.x is the middle of the text and label.y its top: a text 40 pixels wide at x 100 starts
    // at 80. The black copy one pixel right and down is the shadow under the white one.
    const int32_t x0 = label.x - metrics.horizontalAdvance(text) / 2;
    const int32_t baseline = label.y + metrics.ascent();
    painter.setPen(Qt::black);
    painter.drawText(x0 + 1, baseline + 1, text);
    painter.setPen(Qt::white);
    painter.drawText(x0, baseline, text);
  }
}

void CLandwrightView::DrawStartMarkers() {
  for (int32_t p = 0; p < PLAYER_COUNT; ++p) {
    const StartLocation& at = gPlayerSlots.startLocations[p];
    // An x of -1 marks a player without a start location; the others are map pixels, moved here
    // into the buffer.
    if (at.x != -1) DrawStartMarker(p, at.x - gMapHeaderBlock.viewX, at.y - gMapHeaderBlock.viewY);
  }
}

// Player p's start marker in its team colours, its anchor at (x, y) of the
// back buffer; nothing while the marker pictures are not loaded.
void CLandwrightView::DrawStartMarker(int32_t player, int32_t x, int32_t y) {
  const int32_t markers = gSystemSpriteBases.unusedGroup;
  if (markers < 0) return;
  // The team slot has to be set before the blit that draws in team colours. The pictures follow
  // the base in player order, so player 3 uses markers + 3.
  gGameBlit.teamSlot = static_cast<uint8_t>(player);
  BlitRleTeam(markers + player, x, y);
}

void CLandwrightView::DrawBrushCursor() {
  // First choices 0, 1 and 2 give sizes 3, 5 and 7, always odd, so the brush has a middle point.
  // ApplyTerrainBrush computes the same size, and the two must agree for the outline to show what
  // a press will change.
  const int32_t piece = App().GetCurrentPiece(), size = 2 * App().GetFirstChoice() + 3;
  const int32_t px = gMapHeaderBlock.viewX + mouseX_, py = gMapHeaderBlock.viewY + mouseY_;
  HillBrushMap& hill = *App().GetHillBrushMap();
  const HillPointPos hp = HillBrushMap::PixelToHillPoint(px, py);
  // The split of pieces between hill points, ramp and brush points mirrors ApplyTerrainBrush; a
  // piece added to one needs the same branch in the other.
  if (piece == 7 || piece == 8 || (piece >= 10 && piece <= 13)) {
    hill.DrawHillOutline(hp.x, hp.y, size);
  } else if (piece == 9) {
    hill.DrawRampPreview(px, py);
  } else {
    const BrushPointPos bp = BrushMap::PixelToBrushPoint(px, py);
    App().GetBrushMap()->DrawBrushOutline(bp.x, bp.y, size);
  }
}

// Works at the pointer position kept in mouseX_ and mouseY_, so OnMouseMove stores it before
// calling this.
void CLandwrightView::ApplyTerrainBrush() {
  const int32_t piece = App().GetCurrentPiece(), size = 2 * App().GetFirstChoice() + 3;
  const int32_t px = gMapHeaderBlock.viewX + mouseX_, py = gMapHeaderBlock.viewY + mouseY_;
  HillBrushMap& hill = *App().GetHillBrushMap();
  const HillPointPos hp = HillBrushMap::PixelToHillPoint(px, py);
  const HillPoint* point = hill.HillPointAt(hp.x, hp.y);
  // A position without a hill point counts as level 0. Piece 7 then paints one level above the
  // point under the pointer, so a point at level 1 asks for level 2.
  const int32_t level = point ? HillPointLevel(*point) : 0;
  if (piece == 7) {
    hill.PaintHillLevel(hp.x, hp.y, level + 1, size, false);
  } else if (piece == 8) {
    hill.LowerHillArea(hp.x, hp.y, size);
  } else if (piece == 9) {
    hill.PlaceRamp(px, py);
  } else if (piece >= 10 && piece <= 13) {
    // Pieces 10 to 13 stand for the levels 0 to 3.
    hill.SetHillLevelTo(hp.x, hp.y, piece - 10, size);
  } else {
    const BrushPointPos bp = BrushMap::PixelToBrushPoint(px, py);
    App().GetBrushMap()->PaintBrush(bp.x, bp.y, piece, size);
  }
}

// Previews what a press at the pointer would do, one branch per kind of work. Each branch has to
// test the same things as its counterpart in OnLButtonDown, or the colours would promise something
// else.
void CLandwrightView::DrawOverlay() {
  CLandwrightApp& app = App();
  const int32_t work = app.GetWorkType(), piece = app.GetCurrentPiece();
  const int32_t vx = gMapHeaderBlock.viewX, vy = gMapHeaderBlock.viewY;
  const int32_t cx = CellOf(vx + mouseX_), cy = CellOf(vy + mouseY_);
  // The top left corner of the pointer's cell in the buffer. Were cells 32 pixels wide, a view at
  // 40 and a mouse at 30 would give map pixel 70, cell 2 and sx 64 - 40 = 24.
  const int32_t sx = cx * kCell - vx, sy = cy * kCell - vy;
  const auto tintCell = [&](int32_t x, int32_t y, bool blue) {
    if (blue) {
      TintCellBlue(x * kCell - vx, y * kCell - vy);
    } else {
      TintCellRed(x * kCell - vx, y * kCell - vy);
    }
  };
  if (work == 1) {
    if (piece == DOODAD_ERASER) {
      const uint32_t cell = CellOnMap(cx, cy) ? gMapObjects[MapCellIndex(cx, cy)] : 0;
      // Each doodad has four pictures, one per variant, so dividing by 4 gives its number:
      // pictures 20 to 23 belong to doodad 5. The range test keeps a number from the map inside
      // the doodad table.
      const uint32_t d = (cell & OBJECT_PICTURE_MASK) / 4;
      if (ObjectKind(cell) == OBJECT_KIND_DECORATION && d < static_cast<uint32_t>(TILESET_DOODADS)) {
        const DoodadRecord& r = gTileset.doodads[d];
        // The clamp keeps a count from the tileset within the record's cell arrays.
        for (int32_t i = 0; i < std::clamp(r.cellCount, 0, DOODAD_MAX_CELLS); ++i) tintCell(cx + r.cellX[i], cy + r.cellY[i], true);
      } else {
        tintCell(cx, cy, false);
      }
      return;
    }
    if (piece < 0 || piece >= TILESET_DOODADS) return;
    if (gTileset.decorationSpriteFirst >= 0) {
      BlitSpriteRleShadow(gTileset.decorationSpriteFirst + piece * 4 + DoodadVariant(mouseX_), sx, sy);
    }
    const DoodadRecord& r = gTileset.doodads[piece];
    for (int32_t i = 0; i < std::clamp(r.cellCount, 0, DOODAD_MAX_CELLS); ++i) {
      const int32_t x = cx + r.cellX[i], y = cy + r.cellY[i];
      const uint32_t t = CellOnMap(x, y) ? gMapTerrain[MapCellIndex(x, y)] : 0;
      // A cell fits when its land, water and build flags all equal what the doodad expects beneath
      // it. Both sides are reduced to true or false first, since the terrain flags are single bits
      // of a word. Off the map nothing fits.
      const bool fits = CellOnMap(x, y) && ((t & TERRAIN_GROUND_PASSABLE) != 0) == (r.beforeLand != 0) &&
                        ((t & TERRAIN_WATER_PASSABLE) != 0) == (r.beforeWater != 0) &&
                        ((t & TERRAIN_BUILDABLE) != 0) == (r.beforeBuild != 0);
      const bool doodad = CellOnMap(x, y) && ObjectKind(gMapObjects[MapCellIndex(x, y)]) == OBJECT_KIND_DECORATION;
      // A fitting cell is blue even where a doodad stands; green marks a cell that does not fit
      // but holds a doodad, red any other.
      if (fits) {
        TintCellBlue(x * kCell - vx, y * kCell - vy);
      } else if (doodad) {
        TintCellGreen(x * kCell - vx, y * kCell - vy);
      } else {
        TintCellRed(x * kCell - vx, y * kCell - vy);
      }
    }
    return;
  }
  if (work == 10 && app.GetFirstChoice() == 3 && piece >= 0 && piece <= BERRY_ERASER) {
    // A bush covers two cells side by side. For the eraser the test at the left cell colours both,
    // so they turn blue or red together.
    if (piece == BERRY_ERASER) {
      tintCell(cx, cy, BerryWhole(cx, cy));
      tintCell(cx + 1, cy, BerryWhole(cx, cy));
      return;
    }
    if (gSystemSpriteBases.bushes >= 0) BlitSpriteRleShadow(gSystemSpriteBases.bushes + piece * 4, sx, sy);
    // A bush already at this very cell turns both halves blue, whatever BerryCellFree says about
    // them.
    const bool whole = BerryAt(cx, cy);
    tintCell(cx, cy, whole || BerryCellFree(cx, cy));
    tintCell(cx + 1, cy, whole || BerryCellFree(cx + 1, cy));
    return;
  }
  if (work >= 2 && work <= 10) {
    const int32_t id = GetCurrentPieceId(work, app.GetFirstChoice(), app.GetSecondChoice(), piece);
    // Work types 2 to 9 stand for players 0 to 7, hence work - 2, and 10 for neutral units. A
    // second choice of 2 is the start location, shown with the main building's footprint.
    if (work <= 9 && app.GetSecondChoice() == 2) {
      const UnitTypeRecord& main = gUnitTypes[MAIN_BUILDING_TYPE];
      for (int32_t dy = 0; dy < main.gridHeight; ++dy)
        for (int32_t dx = 0; dx < main.gridWidth; ++dx)
          tintCell(cx + dx, cy + dy, FootprintPasses(cx + dx, cy + dy, 1, 1, true));
      // The marker the press would set, over its cells.
      DrawStartMarker(work - 2, sx, sy);
      return;
    }
    if (id < 0 || id >= UNIT_TYPE_COUNT) return;
    const UnitTypeRecord& t = gUnitTypes[id];
    // The unit as the press would place it, in its owner's colours (neutral
    // units in the first player's): a unit at the pointer, standing as in its
    // first action that has frames; a building finished, at the cell.
    gGameBlit.teamSlot = static_cast<uint8_t>(work == 10 ? 0 : work - 2);
    const int32_t action = t.unitKind == 2 || t.frameCount[0] != 0 ? 0 : 1;
    const int32_t first = gUnitFirstSprite[id][action];
    if (t.version != 0 && first >= 0) {
      if (t.unitKind == 2) {
        // The last frame of the first action is the finished building: with an aniLength of 4 it
        // is first + 3.
        BlitRleTeam(first + t.aniLength[0] - 1, sx, sy);
      } else {
        BlitRleTeam(first + t.directionStart[action][5], mouseX_, mouseY_);
      }
    }
    if (t.unitKind == 2) {
      // These four types are tested with the same flag as a start location, whose footprint is a
      // main building's.
      const bool mainBuilding = id == 96 || id == 112 || id == 128 || id == 144;
      for (int32_t dy = 0; dy < t.gridHeight; ++dy)
        for (int32_t dx = 0; dx < t.gridWidth; ++dx)
          tintCell(cx + dx, cy + dy, FootprintPasses(cx + dx, cy + dy, 1, 1, mainBuilding));
      return;
    }
    // The same test as in the press, so a red frame means that a press here places nothing.
    const bool allowed = PlacementAllowed(vx + mouseX_, vy + mouseY_, id);
    DrawRect(mouseX_ + t.collisionRect[0], mouseY_ + t.collisionRect[1], t.collisionRect[2], t.collisionRect[3],
             allowed ? kGreen : kRed);
    return;
  }
  if (work == 11) {
    // The item the press would drop, as it lies on the map, at the pointer.
    const ItemRecord* item = ItemFind(GetCurrentPieceId(work, app.GetFirstChoice(), 0, piece));
    const int32_t sprite = item == nullptr ? -1 : SystemItemSprite(item->icon);
    if (sprite >= 0) BlitSpriteRle(sprite, mouseX_, mouseY_);
    return;
  }
  if ((work == 12 || (work == 13 && app.GetFirstChoice() == 0)) && app.IsSelecting()) {
    const SelectionPoints s = app.GetSelection();
    // The selection is kept in view pixels and needs no scroll offset here. Both corners belong to
    // it: left 10 and right 19 make a width of 10.
    const MapRect r = Normalised({s.startX, s.startY, s.endX, s.endY});
    const int32_t width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    if (width > 0 && height > 0) DrawRect(r.left, r.top, width, height, kWhite);
  }
}

void CLandwrightView::DrawLocationLayer(QImage& picture) {
  const int32_t vx = gMapHeaderBlock.viewX, vy = gMapHeaderBlock.viewY;
  // The painter writes into `picture`, while the tints and frames go to the buffer set up in
  // resizeEvent, so `picture` has to be that buffer.
  QPainter painter(&picture);
  for (int32_t slot = 0; slot < TRIGGER_LOCATIONS; ++slot) {
    const TriggerLocation& location = gTriggerBlock.locations[slot];
    if (!location.inUse) continue;
    const bool current = slot == currentLocation_;
    const MapRect r = GetLocationRect(slot);
    const int32_t ox = r.left - vx, oy = r.top - vy;
    // The rectangle includes its right and bottom pixels, hence the + 1: with 32-pixel cells, left
    // 64 and right 127 make two columns.
    const int32_t rows = (r.bottom - r.top + 1) / kCell, columns = (r.right - r.left + 1) / kCell;
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < columns; ++x) {
        if (current) {
          TintCellRed(ox + x * kCell, oy + y * kCell);
        } else {
          TintCellBlue(ox + x * kCell, oy + y * kCell);
        }
      }
    if (columns * kCell > 0 && rows * kCell > 0) {
      const uint16_t colour = current ? kWhite : kBlack;
      DrawRect(ox, oy, columns * kCell, rows * kCell, colour);
      // A second frame one pixel further in makes the border two pixels thick.
      DrawRect(ox + 1, oy + 1, columns * kCell - 2, rows * kCell - 2, colour);
    }
    const QString name = plat::appkit::FromCp949(std::string(location.name, strnlen(location.name, 32)));
    painter.setPen(current ? Qt::white : Qt::black);
    painter.drawText(ox + 2, oy + 2 + painter.fontMetrics().ascent(), name);
  }
}

void CLandwrightView::keyPressEvent(QKeyEvent* event) {
  int32_t x = gMapHeaderBlock.viewX, y = gMapHeaderBlock.viewY;
  switch (event->key()) {
    case Qt::Key_Left: x -= kCell; break;
    case Qt::Key_Up: y -= kCell; break;
    case Qt::Key_Right: x += kCell; break;
    case Qt::Key_Down: y += kCell; break;
    case Qt::Key_Delete: OnEditDelete(); return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // Steps beyond the map's edge need no test here, because ScrollTo clamps them.
  ScrollTo(x, y);
}

void CLandwrightView::mousePressEvent(QMouseEvent* event) {
  pointerInside_ = true;
  if (event->button() == Qt::LeftButton) OnLButtonDown(event->position().x(), event->position().y(), true);
}

bool CLandwrightView::viewportEvent(QEvent* event) {
  // Leaving the viewport needs a redraw, or the last preview would stay on the map. The event
  // still goes on to the base class.
  if (event->type() == QEvent::Leave && pointerInside_) {
    pointerInside_ = false;
    Redraw();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void CLandwrightView::mouseMoveEvent(QMouseEvent* event) {
  pointerInside_ = true;
  OnMouseMove(event->position().x(), event->position().y(), (event->buttons() & Qt::LeftButton) != 0,
              (event->modifiers() & Qt::ShiftModifier) != 0);
}

void CLandwrightView::mouseReleaseEvent(QMouseEvent* event) {
  const int32_t x = event->position().x(), y = event->position().y();
  if (event->button() == Qt::LeftButton) OnLButtonUp(x, y, (event->modifiers() & Qt::ShiftModifier) != 0);
  if (event->button() == Qt::RightButton) OnRButtonUp(x, y);
}

void CLandwrightView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends a double click in place of the second press, so that press does not reach
  // OnLButtonDown.
  if (event->button() == Qt::LeftButton && App().GetWorkType() == 14) {
    RenameLocationAt(event->position().x(), event->position().y());
  }
}

// Acts on a left press at view pixel (x, y). OnMouseMove calls it again for each move with the
// button held in work types 1 to 11, so every branch there must bear being repeated on the same
// cell.
void CLandwrightView::OnLButtonDown(int32_t x, int32_t y, bool buttonHeld) {
  CLandwrightApp& app = App();
  const int32_t px = gMapHeaderBlock.viewX + x, py = gMapHeaderBlock.viewY + y;
  const int32_t cx = CellOf(px), cy = CellOf(py);
  const int32_t work = app.GetWorkType(), piece = app.GetCurrentPiece();
  if (hand_) {
    dragX_ = x, dragY_ = y;
  } else if (work == 0) {
    ApplyTerrainBrush();
    // Changed ground can leave units where they may not stand; they go before the count is shown.
    RemoveMisplacedUnits();
    ShowUnitCount();
  } else if (work == 1) {
    PressDoodad(cx, cy, piece, DoodadVariant(x));
    ShowUnitCount();
  } else if (work >= 2 && work <= 10) {
    const int32_t id = GetCurrentPieceId(work, app.GetFirstChoice(), app.GetSecondChoice(), piece);
    if (work == 10 && app.GetFirstChoice() == 3) {
      PressBerry(cx, cy, piece, app.GetBerryAmount());
    } else if (work <= 9 && app.GetSecondChoice() == 2) {
      PressStartLocation(work - 2, cx, cy, id);
    } else if (id >= 0 && id < UNIT_TYPE_COUNT && PlacementAllowed(px, py, id)) {
      // Neutral units belong to player 8. When nothing was placed, the return skips both the
      // redraw and the modified mark.
      if (PressUnit(id, work == 10 ? 8 : work - 2, px, py) == 0) return;  // no record or no place: nothing
    }
    ShowUnitCount();
  } else if (work == 11) {
    const int32_t item = GetCurrentPieceId(work, app.GetFirstChoice(), 0, piece);
    // Id 0 is the eraser and a negative id does nothing.
    if (item == 0) {
      EraseItemAt(px, py);
    } else if (item > 0 && !DropItemAt(item, px, py)) {
      plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(ViewText(kPoolFullText)),
                                      {plat::appkit::FromCp949(ViewText(kPoolFullCaption)), false});
    }
    ShowUnitCount();
  } else if (work == 12 || (work == 13 && app.GetFirstChoice() == 0)) {
    app.SetSelectionStart(x, y);
    app.SetSelectionEnd(x, y);
    app.BeginSelection();
  } else if (work == 14) {
    const int32_t hit = LocationAt(px, py);
    if (hit >= 0) currentLocation_ = hit;
    // Dividing and multiplying again snaps down to the cell's corner: with 32-pixel cells, 70
    // becomes 64.
    const int32_t gx = px / kCell * kCell, gy = py / kCell * kCell;
    // Mode 1 moves the current location, 2 creates one and 3 sizes the one just created; in mode 0
    // a drag sizes the current one.
    if (locationMode_ == 1) {
      dragCellX_ = gx, dragCellY_ = gy;
    } else if (locationMode_ == 2) {
      const int32_t slot = CreateLocation(gx, gy, ViewText(kLocationNameText));
      if (slot < 0) {
        plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(ViewText(kLocationsFullText)));
      } else {
        currentLocation_ = slot;
        // The rest of this drag sizes the new location, until the release sets the mode back to 2.
        locationMode_ = 3;
        gLandwrightCalls.rebuildButtons();
      }
    }
  }
  (void)buttonHeld;
  Redraw();
  MarkModified();
}

void CLandwrightView::OnMouseMove(int32_t x, int32_t y, bool buttonHeld, bool shift) {
  (void)shift;
  CLandwrightApp& app = App();
  if (hand_ && buttonHeld) {
    // The map follows the hand, so the view moves the other way: a drag from 100 to 110 takes 10
    // off viewX. The drag point moves along, so each event adds only its own step.
    const int32_t sx = gMapHeaderBlock.viewX + (dragX_ - x), sy = gMapHeaderBlock.viewY + (dragY_ - y);
    dragX_ = x, dragY_ = y;
    mouseX_ = x, mouseY_ = y;
    ScrollTo(sx, sy);
    return;
  }
  mouseX_ = x, mouseY_ = y;
  const int32_t px = gMapHeaderBlock.viewX + x, py = gMapHeaderBlock.viewY + y;
  char position[96];
  std::snprintf(position, sizeof position, "%s (%d, %d)", ViewText(kPositionText), CellOf(px), CellOf(py));
  if (CMainFrame* frame = app.GetMainFrame()) frame->SetPaneText(1, plat::appkit::FromCp949(position));
  const int32_t work = app.GetWorkType(), piece = app.GetCurrentPiece();
  if (hand_) {
    Redraw();
    return;
  }
  if (work == 0) {
    const BrushPointPos bp = BrushMap::PixelToBrushPoint(px, py);
    const HillPointPos hp = HillBrushMap::PixelToHillPoint(px, py);
    const bool hillPiece = piece == 7 || piece == 8;
    const bool moved = hillPiece ? (hp.x != lastHillX_ || hp.y != lastHillY_) : (bp.x != lastBrushX_ || bp.y != lastBrushY_);
    // Painting again only at a new lattice point keeps small moves within one point from raising
    // or lowering the same hill over and over. Pieces 7 and 8 compare hill points, the others
    // brush points.
    if (moved && buttonHeld) {
      ApplyTerrainBrush();
      MarkModified();
    }
    lastBrushX_ = bp.x, lastBrushY_ = bp.y, lastHillX_ = hp.x, lastHillY_ = hp.y;
    RemoveMisplacedUnits();
    ShowUnitCount();
    Redraw();
  } else if (work >= 1 && work <= 11) {
    if (buttonHeld) {
      OnLButtonDown(x, y, true);
    } else {
      Redraw();
    }
  } else if (work == 12 || work == 13) {
    if (app.IsSelecting()) {
      // If the button is already up, its release was missed, and the selection ends without
      // selecting anything.
      if (QApplication::mouseButtons() & Qt::LeftButton) {
        app.SetSelectionEnd(x, y);
      } else {
        app.EndSelection();
      }
      Redraw();
    }
  } else if (work == 14) {
    const int32_t gx = px / kCell * kCell, gy = py / kCell * kCell;
    if (locationMode_ == 1 && buttonHeld) {
      // The location moves by the difference between two snapped corners, so always by whole
      // cells, and moves within one cell add nothing.
      MoveLocation(currentLocation_, gx - dragCellX_, gy - dragCellY_);
      dragCellX_ = gx, dragCellY_ = gy;
      Redraw();
    } else if ((locationMode_ == 0 || locationMode_ == 3) && buttonHeld) {
      // Adding one cell puts the corner at the far side of the pointer's cell, so that cell is
      // included.
      SetLocationCorner2(currentLocation_, gx + kCell, gy + kCell);
      Redraw();
    }
    // A location being sized keeps its mode; the hover result below would otherwise replace it.
    if (locationMode_ == 3) {
      viewport()->setCursor(Qt::ArrowCursor);
      return;
    }
    const LocationHover hover = HoverLocation(px, py);
    // The hover's cursor value indexes this table, so the order here must match that enumeration.
    static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeVerCursor, Qt::SizeHorCursor,   Qt::SizeAllCursor};
    viewport()->setCursor(kShapes[static_cast<int>(hover.cursor)]);
    // While the button is held the mode stays as it was, so a move does not turn into a resize
    // when the pointer crosses an edge.
    if (!buttonHeld) locationMode_ = hover.mode;
  }
}

void CLandwrightView::OnLButtonUp(int32_t x, int32_t y, bool shift) {
  CLandwrightApp& app = App();
  const int32_t work = app.GetWorkType();
  if (work == 14) {
    if (locationMode_ == 3) {
      // OnMouseMove leaves mode 3 alone, so the release has to end it.
      locationMode_ = 2;
      const MapRect r = GetLocationRect(currentLocation_);
      SetLocationCorner1(currentLocation_, r.left, r.top);
      SetLocationCorner2(currentLocation_, r.right, r.bottom);
    }
    return;
  }
  const bool selecting = work == 12 || (work == 13 && app.GetFirstChoice() == 0);
  if (!selecting || !app.IsSelecting()) return;
  if (work == 13 && SelectedUnitCount() >= TEAM_SLOTS) {
    plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(ViewText(kTeamFullText)));
    return;
  }
  app.SetSelectionEnd(x, y);
  app.EndSelection();
  const SelectionPoints s = app.GetSelection();
  const int32_t vx = gMapHeaderBlock.viewX, vy = gMapHeaderBlock.viewY;
  // The corners were kept in view pixels; adding the scroll position makes them the map pixels
  // that units are placed in.
  SelectUnitsIn({s.startX + vx, s.startY + vy, s.endX + vx, s.endY + vy}, shift);
  // Selecting alone changes nothing that is saved; only a changed team marks the map modified.
  if (work == 13 && SetTeamFromSelection(app.GetSecondChoice())) MarkModified();
  Redraw();
}

void CLandwrightView::OnRButtonUp(int32_t x, int32_t y) {
  if (App().GetWorkType() == 14) {
    RenameLocationAt(x, y);
    return;
  }
  const int32_t px = gMapHeaderBlock.viewX + x, py = gMapHeaderBlock.viewY + y;
  const int32_t cx = CellOf(px), cy = CellOf(py);
  // Later searches overwrite earlier ones, so a unit wins over an item and an item over a bush at
  // the same place.
  enum { kNone, kBerry, kObject, kUnit } target = kNone;
  if (CellOnMap(cx, cy) && ObjectKind(gMapObjects[MapCellIndex(cx, cy)]) == OBJECT_KIND_RESOURCE) target = kBerry;
  uint32_t object = 0;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0 && MapObjectOffsetValid(o); o = MapObjectAt(o).next) {
    const MapObject& m = MapObjectAt(o);
    // The box is 32 pixels with one more pixel allowed at the left and top: an object at x 100 is
    // hit from 99 to 131.
    if (m.item >= 1 && m.item <= 4 && m.x <= px + 1 && m.x + 31 >= px && m.y <= py + 1 && m.y + 31 >= py) {
      target = kObject;
      object = o;
      break;
    }
  }
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
    const UnitRecord& r = UnitAt(u);
    // A type outside the table is passed over, because it indexes gUnitTypes next.
    if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const UnitTypeRecord& t = gUnitTypes[r.type];
    const int32_t l = r.x + t.collisionRect[0], tp = r.y + t.collisionRect[1];
    if (l <= px + 1 && l + t.collisionRect[2] >= px && tp <= py + 1 && tp + t.collisionRect[3] >= py) {
      target = kUnit;
      break;
    }
  }
  bool changed = false;
  switch (target) {
    case kBerry: changed = CBerryDialog(cx, cy, this).exec() == QDialog::Accepted; break;
    case kUnit: changed = CCharacterDialog(this).exec() == QDialog::Accepted; break;
    case kObject: changed = CItemDialog(object, this).exec() == QDialog::Accepted; break;
    case kNone: return;
  }
  if (changed) MarkModified();
  Redraw();
}

void CLandwrightView::RenameLocationAt(int32_t x, int32_t y) {
  const int32_t slot = LocationStrictlyAt(gMapHeaderBlock.viewX + x, gMapHeaderBlock.viewY + y);
  if (slot < 0) return;
  // The location becomes the current one even when the dialog is then cancelled.
  currentLocation_ = slot;
  std::string name(gTriggerBlock.locations[slot].name, strnlen(gTriggerBlock.locations[slot].name, 32));
  CNameDialog dialog(this);
  dialog.SetName(name);
  if (dialog.exec() != QDialog::Accepted) return;
  name = dialog.Name();
  RenameLocation(slot, name);
  MarkModified();
  gLandwrightCalls.rebuildButtons();
  Redraw();
}

void CLandwrightView::OnEditDelete() {
  if (App().GetWorkType() == 14) {
    if (DeleteLocation(currentLocation_)) {
      // The deleted slot can no longer be current, so the choice falls back to slot 0.
      currentLocation_ = 0;
      gLandwrightCalls.rebuildButtons();
    }
  } else {
    DeleteSelectedUnits();
  }
  MarkModified();  // a deletion changes the map like any other edit
  Redraw();
  ShowUnitCount();
}
