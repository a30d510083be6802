// tierwright, the level table tool: one dialog that edits the gains of the
// 170 unit and building types at levels 1 to 10 and saves and loads them as
// a ".KDR" file. It has no command-line form: it needs a display.
#include "platform/appkit/dialog_program.h"
#include "tools/tierwright/app/tierwright_app.h"

namespace {

constexpr char kUsage[] =
    "usage: tierwright\n"
    "  Opens the level table dialog: choose a unit type in the list, edit its\n"
    "  six rows of ten levels, save or load the table as a .KDR file. Needs a\n"
    "  display; on a machine without one, start it as \"xvfb-run tierwright\".\n";

}  // namespace

int main(int argc, char** argv) {
  return plat::appkit::DialogProgramMain(argc, argv, "tierwright", kUsage,
                                         [] { CTierwrightApp().InitInstance(); });
}
