/*
 * Reads all unit records under a base folder and lists the resulting lines. The constructor and
 * the Reload button both go through ReadAll, so each pass uses the folder text as it stands then.
 */
#include "tools/rostermill/app/load_all_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/appkit/qt_text.h"
#include "tools/rostermill/core/load_all_units.h"
#include "tools/rostermill/core/roster_name_tables.h"

CLoadAllCharDlg::CLoadAllCharDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Load All Character"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Base Directory"), this), 0, 0);
  folder_ = new QLineEdit(plat::appkit::FromCp949(gRosterNames.unitFileList.GetItem(170)), this);
  folder_->setObjectName(QStringLiteral("id1506"));
  layout->addWidget(folder_, 0, 1);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("id1062"));
  list_->setMinimumSize(420, 300);
  layout->addWidget(list_, 1, 0, 1, 3);
  auto* reload = new QPushButton(QStringLiteral("Reload"), this);
  reload->setObjectName(QStringLiteral("id1507"));
  connect(reload, &QPushButton::clicked, this, [this] { ReadAll(); });
  layout->addWidget(reload, 0, 2);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 2, 2);
  // Must stay last: ReadAll uses both folder_ and list_.
  ReadAll();
}

// The folder goes to the core as CP949, while the lines come back as UTF-8, hence the different
// conversions. Each run replaces the previous list.
void CLoadAllCharDlg::ReadAll() {
  const LoadAllResult result = LoadAllUnitRecords(plat::appkit::ToCp949(folder_->text()));
  list_->clear();
  for (const std::string& line : result.lines) {
    list_->addItem(QString::fromStdString(line));
    // Moving the current row along leaves the last line selected and scrolled into view.
    list_->setCurrentRow(list_->count() - 1);
  }
}
