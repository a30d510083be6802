/*
 * Connects the core's pack document to the window. The core calls back through PackUi, and each
 * callback goes on to the view, the prompts or the title, with text turned from CP949 to QString
 * on the way out and file names turned back on the way in. Row callbacks do nothing until a view
 * is set.
 */
#include "tools/qvz/app/qvz_doc.h"

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "tools/qvz/app/qvz_view.h"

using plat::appkit::FromCp949;

CQvzDoc::CQvzDoc(QObject* parent) : plat::appkit::Document(parent), core_(*this) {}

bool CQvzDoc::OpenDocumentFile(const QString& path) {
  const std::optional<std::string> name = plat::appkit::NameToCp949(path);
  return name && core_.OpenByExtension(*name);
}

void CQvzDoc::RowsReset() {
  if (view_) view_->Sync(core_.Rows());
}

void CQvzDoc::RowChanged(size_t row) {
  if (view_) view_->ShowRow(core_.Rows(), row);
}

void CQvzDoc::ShowMessage(std::string_view text) {
  // An unattended run prints every failure with its place when it ends.
  if (unattended_) return;
  plat::appkit::Prompts().Message(window_, FromCp949(text));
}

std::optional<std::string> CQvzDoc::AskPackTarget(PackTarget kind) {
  // Nobody is there to answer a dialog in an unattended run, so it counts as cancelled.
  if (unattended_) return std::nullopt;
  const QString file = kind == PackTarget::kArchive
                           ? plat::appkit::Prompts().SaveFileName(
                                 window_, QStringLiteral("Qvc Files (*.qvc *.QVC);;All Files (*)"), "Qvc")
                           : plat::appkit::Prompts().SaveFileName(
                                 window_, QStringLiteral("Qvz Files (*.qvz *.QVZ);;All Files (*)"), "Qvz");
  if (file.isEmpty()) return std::nullopt;
  std::optional<std::string> name = plat::appkit::NameToCp949(file);
  // A name that CP949 cannot hold is reported, then returned as no target, just like Cancel.
  if (!name) ShowMessage("Open Error !");
  return name;
}

void CQvzDoc::AppendModeChanged() { emit AppendModeSwitched(core_.AppendMode()); }

void CQvzDoc::PathChanged() { SetFilePath(FromCp949(core_.Path())); }
