// Once a frame: what the pointer is over, the tooltip it offers and the
// cursor, which with no targeting mode is also the order a right click gives.
#pragma once

void HoverUpdate();
void MapMouseInput();
