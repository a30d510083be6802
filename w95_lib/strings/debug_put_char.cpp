/*
 * Hands the character to GdiPrintChar through the shared GDI text state.
 */
#include "w95_lib/strings/debug_put_char.h"

#include "w95_lib/gdi/gdi_text.h"

void DebugPutChar(char c) {
  gGdiTextState.gdiChar = c;
  GdiPrintChar();
}
