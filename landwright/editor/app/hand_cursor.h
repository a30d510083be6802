// The view's cursor while it drags the map: an open hand, drawn by code.
#pragma once

#include <QCursor>

QCursor HandCursor();
