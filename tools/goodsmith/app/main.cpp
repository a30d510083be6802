// goodsmith, the item slot table tool: one dialog that edits the 32 item
// slots and saves and loads them as a ".ITM" file. It has no command-line
// form: it needs a display.
#include "platform/appkit/dialog_program.h"
#include "tools/goodsmith/app/goodsmith_app.h"

namespace {

constexpr char kUsage[] =
    "usage: goodsmith\n"
    "  Opens the item slot table dialog: choose a slot in the list, edit its\n"
    "  name, prices, unit lists, effects and shortcut, save or load the table\n"
    "  as a .ITM file. Needs a display; on a machine without one, start it as\n"
    "  \"xvfb-run goodsmith\".\n";

}  // namespace

int main(int argc, char** argv) {
  return plat::appkit::DialogProgramMain(argc, argv, "goodsmith", kUsage, [] { CGoodsmithApp().InitInstance(); });
}
