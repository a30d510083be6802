#include "w95_lib/text/text_tables.h"

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/text/text_member.h"

LineText gMessageLines;
TextList gUnitTypeNames;
TextList gWeaponNames;
TextList gMagicNames;
TextList gUpgradeNames;
TextList gUpgradeDescriptions;
TextList gItemNames;
TextList gItemDescriptions;

namespace {

// The numbered tables in member order, from member 2 on.
constexpr uint32_t kFirstListMember = 2;
TextList* const kLists[] = {&gUnitTypeNames, &gWeaponNames, &gMagicNames,      &gUpgradeNames,
                            &gUpgradeDescriptions, &gItemNames, &gItemDescriptions};

}  // namespace

bool LoadTextTables(std::string_view archivePath, uint32_t messageMember) {
  if (!gMessageLines.LoadFromArchive(archivePath, messageMember)) return false;
  uint32_t member = kFirstListMember;
  for (TextList* list : kLists) {
    const std::unique_ptr<uint8_t[]> text = LoadTextMember(gArchiveReader, archivePath, member++);
    // The list keeps its own copy; the member's memory goes when this step ends.
    if (!text || !list->LoadText(MemberText(text))) {
      list->Clear();
      return false;
    }
  }
  return true;
}

void FreeMessageLines() { gMessageLines.Free(); }

void TextTablesReset() {
  gMessageLines.Free();
  for (TextList* list : kLists) list->Clear();
}
