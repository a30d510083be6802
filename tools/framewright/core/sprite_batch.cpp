// The batch run of a sprite script: every remaining line goes through the
// same operations as the interactive Save All, with its settings copied into
// the main frame, the grids and the sprite first. Progress and errors are
// lines of the script viewer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "tools/framewright/core/framewright_document.h"

namespace {

std::string Quoted(std::string_view a, std::string_view b, std::string_view c) {
  return std::string(a) + std::string(b) + std::string(c);
}

// One script flag drives both the rel and the ver half. A line without the command brings flag 0,
// which switches off what an earlier line had set.
void CopyAnchor(SpriteAnchorSetting& to, const ScriptAnchor& from) {
  to.rel = to.ver = from.flag;
  for (int i = 0; i < 4; ++i) to.values[i] = from.values[i];
}

// The line as it can be shown: a NUL byte would end the text where it stands.
std::string Shown(std::string_view line) {
  std::string shown;
  for (char ch : line) {
    if (ch == '\0') {
      shown += "\\0";
    } else {
      shown += ch;
    }
  }
  return shown;
}

// Why a sprite box, its corners in either order, takes nothing of a
// `width` x `height` picture, or empty when it overlaps it (what lies
// outside is cut off).
std::string BoxOutside(const int16_t (&box)[4], int32_t width, int32_t height) {
  // Only a box with no pixel in common is refused. In a 320 x 200 picture a box from x 320 to 400
  // is outside, while one from 319 to 400 still shares a column.
  const int32_t left = std::min(box[0], box[2]), right = std::max(box[0], box[2]);
  const int32_t top = std::min(box[1], box[3]), bottom = std::max(box[1], box[3]);
  if (left < width && top < height && right >= 0 && bottom >= 0) return {};
  return "the /sprpos box " + std::to_string(box[0]) + "," + std::to_string(box[1]) + " - " + std::to_string(box[2]) +
         "," + std::to_string(box[3]) + " lies outside the " + std::to_string(width) + " x " +
         std::to_string(height) + " picture";
}

}  // namespace

// Works after ReadLine has moved on, because the script keeps its own copy of the text and number
// of the line just read. The viewer gets the line alone; ScriptProblem gets the reason as well.
void FramewrightDocument::ErrorLine(std::string_view reason) {
  const std::string line = Quoted("Error line -> '", Shown(core_.script.LineText()), "'");
  core_.Ui().ScriptViewerLine(line);
  core_.Ui().ScriptProblem(core_.script.Path(), core_.script.FileLine(), line + " (" + std::string(reason) + ")");
}

// Called for the four grid kinds only, as the result of GridOfKind is used without a check. The
// cell size is stored before SelectKind, whose refusal the caller reports as a size that cannot
// divide the picture. The range is then entered as a press on its first cell and a drag to its
// last.
bool FramewrightDocument::ConfigureGridLine(int32_t kind, const LineSettings& line) {
  FramewrightCore& c = core_;
  c.frame.cellWidth = line.cellWidth;
  c.frame.cellHeight = line.cellHeight;
  if (!c.SelectKind(kind)) return false;
  GridPick& grid = *c.GridOfKind(kind);
  grid.Press(line.cellRange[0], line.cellRange[1]);
  grid.Drag(line.cellRange[2], line.cellRange[3]);
  grid.ApplyRange(grid.StartColumn(), grid.StartRow(), grid.CurrentColumn(), grid.CurrentRow());
  grid.append = line.append;
  return true;
}

// Runs each pending line through parsing, naming, opening, configuring and saving. A step that
// fails sets `refused` and turns `kind` into kOutputNone, which makes the later steps skip
// themselves, so one bad line is reported and the run goes on with the next.
BatchResult FramewrightDocument::SpriteBatchRun() {
  FramewrightCore& c = core_;
  FramewrightUi& ui = c.Ui();
  BatchResult result;
  c.batchRunning = true;
  ui.ScriptViewerOpen();
  ui.ScriptViewerLine(Quoted("----------------------- ", c.script.Path(), " ---------------------"));
  while (c.script.Pending()) {
    const bool parsed = c.script.ReadLine();
    ++result.lines;
    const LineSettings& line = c.script.Line();
    int32_t kind = line.outputKind;
    // Counted before the checks, so a line that names a kind and is then refused is included.
    if (kind != kOutputNone) ++result.outputLines;
    bool refused = false;
    std::string reason;
    if (!parsed) {
      refused = true;
      reason = c.script.LineError();
      kind = kOutputNone;
    }
    // Both counts belong to one line; they are cleared even when nothing is saved, or the sums at
    // the end of the loop would add the previous line's files again.
    saveCount_ = 0;
    failedCount_ = 0;
    if (kind != kOutputNone) {
      if (line.af) {
        if (!c.frame.generator.Setup(line.afFormat, line.afOrder, line.afStart, line.afEnd)) {
          refused = true;
          reason = "the /af names do not make a name generator";
          kind = kOutputNone;
        }
      } else {
        // A generator left on by an earlier /af line must not name this line's files.
        c.frame.generator.SwitchOff();
        c.SetOutputName(line.writeName);
      }
    }
    if (kind != kOutputNone) {
      c.SelectBits(line.outputDepth);
      // A script line may not open another script: that would replace the
      // one being run.
      if (NameExtension(line.readName) == ".spt" || !OnOpenDocument(line.readName)) {
        refused = true;
        reason = "'" + line.readName + "': " + OpenFailureReason(line.readName);
        kind = kOutputNone;
      }
    }
    // A first frame of -1 leaves the frame range as it stands.
    if (kind != kOutputNone && line.firstFrame != -1) {
      c.frame.currentFrame = line.firstFrame;
      c.frame.lastFrame = line.lastFrame;
    }
    // A reference, read after the open above, so the checks below see the size of this line's
    // picture.
    const CurrentPicture& p = c.picture;
    switch (kind) {
      case kOutputSpr:
      case kOutputSpa:
      case kOutputSpz: {
        // Checked before SelectKind and the sprite settings, so a refused box leaves them
        // untouched.
        if (std::string outside = BoxOutside(line.spriteBox, p.width, p.height); !outside.empty()) {
          refused = true;
          reason = std::move(outside);
          kind = kOutputNone;
          break;
        }
        c.SelectKind(kind);
        SpriteSettings& s = c.frame.sprite;
        s.sprAuto = line.sprAuto;
        c.sprite.SetBox(line.spriteBox[0], line.spriteBox[1], line.spriteBox[2], line.spriteBox[3]);
        CopyAnchor(s.rvMode, line.sprRvMode);
        CopyAnchor(s.rvScrMode, line.sprRvScrMode);
        CopyAnchor(s.rvSetMode, line.sprRvSetMode);
        CopyAnchor(s.rvAddMode, line.sprRvAddMode);
        break;
      }
      case kOutputTrt:
      case kOutputTrq:
      case kOutputMcs:
      case kOutputFnt:
        if (!ConfigureGridLine(kind, line)) {
          refused = true;
          reason = "cell size " + std::to_string(line.cellWidth) + " x " + std::to_string(line.cellHeight) +
                   " cannot divide the picture";
          kind = kOutputNone;
        } else if (kind == kOutputMcs) {
          c.cursorGrid.SetHotSpotAll(line.hotX, line.hotY);
        } else if (kind == kOutputFnt) {
          c.fontGrid.noWidth = line.unuseFntRel;
        }
        break;
      case kOutputPnt:
      case kOutputPal: c.SelectKind(kind); break;
      case kOutputScr:
      case kOutputBmp: {
        c.SelectKind(kind);
        const ScriptRect& r = kind == kOutputScr ? line.screenRect : line.bitmapRect;
        FrameRect& to = kind == kOutputScr ? c.frame.screenRect : c.frame.bitmapRect;
        // Without a rectangle the whole picture is taken: 320 x 200 gives 0, 0 to 319, 199, as the
        // edges are inclusive.
        to = r.flag ? FrameRect{1, r.x1, r.y1, r.x2, r.y2} : FrameRect{1, 0, 0, p.width - 1, p.height - 1};
        break;
      }
      default: break;
    }
    if (refused) {
      ++result.errorLines;
      ErrorLine(reason);
    }
    // Tests `kind` rather than `refused`, because a line without an output kind is no error but
    // has nothing to save either.
    if (kind != kOutputNone) {
      SaveAll();
      ui.ScriptViewerLine("'" + line.readName + "' -> '" + c.frame.outputName + "'  " +
                          std::string(OutputKindShortName(kind)) + " " + std::to_string(saveCount_) + " Files.");
    }
    // Outside the checks above, so a refused line that holds /pause still pauses. The request is
    // cleared first, as ReadLine does not reset it and the next line would pause again.
    if (c.script.PauseRequested()) {
      c.script.ClearPause();
      ui.ScriptViewerLine("Pause...");
      ui.PauseBox("Pause - Close this window for continue");
    }
    result.total += saveCount_;
    result.failedSaves += failedCount_;
  }
  ui.ScriptViewerLine("Total " + std::to_string(result.total) + " Files.");
  c.batchRunning = false;
  return result;
}
