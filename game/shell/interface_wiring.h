// The game screen's interface modules joined together: the layout and
// minimap, the command panel, the mouse and selection with the panel's click
// tables, the input dispatch and the command issuers. Each of them reaches
// the others through a small table of its own, because linking them to one
// another directly would make the modules depend on each other in a circle;
// the shell, which links all of them, fills those tables here with the real
// calls and shared words. Tests fill the same tables with fakes.
#pragma once

// Window thread, at start-up, after every module's own install.
void InterfaceWiringInstall();
