#include "tools/qvz/core/pack_list_run.h"

#include "tools/qvz/core/pack_document.h"

namespace {

class UnattendedUi : public PackUi {
 public:
  // Every message the packer shows reports a failure, and the document has
  // already recorded it.
  void ShowMessage(std::string_view) override {}
  std::optional<std::string> AskPackTarget(PackTarget) override { return std::nullopt; }
};

}  // namespace

PackListRun RunPackList(std::string_view path) {
  UnattendedUi ui;
  PackDocument document(ui);
  PackListRun run;
  if (PathExtension(path) != ".qvl") {
    run.failures.push_back(std::string(path) + ": not a pack list");
    return run;
  }
  run.opened = document.OpenByExtension(path);
  if (!run.opened) {
    run.failures.push_back(std::string(path) + ": Open Error !");
    return run;
  }
  document.RunPackScript();
  run.stayOpen = document.Script().StayOpen();
  run.failures = document.Failures();
  return run;
}
