// The display's primary surface as the picture behind the desktop's windows:
// the window system copies it when it repaints, and every change of the
// primary asks for one repaint.
#pragma once

// Window thread: makes the primary the desktop's picture.
void PrimaryPresenterInstall();
// Window thread: the desktop shows black again and the primary asks for nothing.
void PrimaryPresenterRemove();
