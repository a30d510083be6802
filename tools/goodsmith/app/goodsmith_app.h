// goodsmith's application object: it shows the dialog modally, and the
// program ends when the dialog closes.
#pragma once

class CGoodsmithApp {
 public:
  // Runs the dialog; false: there is no message loop to run after it.
  bool InitInstance();
};
