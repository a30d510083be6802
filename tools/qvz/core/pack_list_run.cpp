/*
 * Runs a pack list from opening to its last line with nobody to answer questions, and copies the
 * counts and reports into a result that outlives the document.
 */
#include "tools/qvz/core/pack_list_run.h"

namespace {

class UnattendedUi : public PackUi {
 public:
  // Every message the packer shows reports a failure, and the document has
  // already recorded it.
  void ShowMessage(std::string_view) override {}
  // No answer counts as Cancel: ChooseTarget turns it into an empty target.
  std::optional<std::string> AskPackTarget(PackTarget) override { return std::nullopt; }
};

}  // namespace

PackListRun PackListRunOf(const PackDocument& document, bool opened) {
  PackListRun run;
  run.opened = opened;
  run.stayOpen = document.Script().StayOpen();
  run.lines = document.Script().LineNumber();
  run.packedFiles = document.PackedFiles();
  run.writes = document.Script().Writes();
  run.reports = document.Reports();
  run.failures = document.Failures();
  return run;
}

PackListRun RunPackList(std::string_view path) {
  UnattendedUi ui;
  PackDocument document(ui);
  PackListRun run;
  // Without this check an archive or a bundle would be listed and returned as an opened run.
  if (PathExtension(path) != ".qvl") {
    run.failures.push_back(std::string(path) + ": not a pack list (.qvl)");
    run.reports.push_back({run.failures.back(), true});
    return run;
  }
  if (!document.OpenByExtension(path)) {
    run.failures.push_back(std::string(path) + ": Open Error !");
    run.reports.push_back({run.failures.back(), true});
    return run;
  }
  // The result is not needed: false here means an empty list, which still counts as opened, with 0
  // lines.
  document.RunPackScript();
  return PackListRunOf(document, true);
}
