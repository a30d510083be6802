// The packer's document in the window program: the core's PackDocument with
// the window's side of it (rows shown in the view, message boxes, the Save
// dialog for pack targets, the title).
#pragma once

#include <QString>

#include "platform/appkit/document.h"
#include "tools/qvz/core/pack_document.h"

class CQvzView;
class QWidget;

class CQvzDoc : public plat::appkit::Document, public PackUi {
  Q_OBJECT

 public:
  explicit CQvzDoc(QObject* parent = nullptr);

  PackDocument& Core() { return core_; }
  void SetView(CQvzView* view) { view_ = view; }
  void SetWindow(QWidget* window) { window_ = window; }
  // While a pack list named on the command line runs unattended, no message
  // box holds it: its failures are printed when it ends.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  bool Unattended() const { return unattended_; }

  // Opens a file the way the Open command does; false when it cannot be
  // opened (a name CP949 cannot hold cannot be opened either).
  bool OpenDocumentFile(const QString& path);

  // PackUi.
  void RowsReset() override;
  void RowChanged(size_t row) override;
  void ShowMessage(std::string_view text) override;
  std::optional<std::string> AskPackTarget(PackTarget kind) override;
  void AppendModeChanged() override;
  void PathChanged() override;

 signals:
  void AppendModeSwitched(bool append);

 private:
  PackDocument core_;
  CQvzView* view_ = nullptr;
  QWidget* window_ = nullptr;
  bool unattended_ = false;
};
