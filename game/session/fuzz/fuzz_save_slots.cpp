// Arbitrary bytes as a save slot file: the scan gives every file one of the
// three states, and a title that ends inside its 32 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/session/save_slot_scan.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/services/game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetGameFolder(testsupport::FuzzFolder());
    std::filesystem::create_directories(testsupport::FuzzFolder() / "Save");
    return true;
  }();
  (void)ready;
  testsupport::FuzzWriteFile(testsupport::FuzzFolder() / "Save" / "_Vk7_00.sav", testsupport::FuzzBytes(data, size));
  const SaveSlot slot = SaveSlotScan()[0];
  if (slot.state > SAVE_SLOT_FOREIGN) std::abort();
  if (std::memchr(slot.title, '\0', sizeof slot.title) == nullptr) std::abort();
  if (slot.state != SAVE_SLOT_VALID && slot.title[0] != '\0') std::abort();
  return 0;
}
