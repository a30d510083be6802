#include "tools/qvz/app/qvz_view.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>

#include <algorithm>

#include "platform/appkit/qt_text.h"
#include "tools/qvz/core/file_list.h"

using plat::appkit::FromCp949;

namespace {

// The listing font, chosen by its pitch: the face that scripts/install-deps.sh
// installs for it, else the system's fixed font, else the first fixed-pitch
// family found. The system's fixed font alone is not enough: with some font
// sets it resolves to a proportional face.
QFont ListingFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QString chosen = font.family();
  QStringList families = QFontDatabase::families();
  families.removeAll(QStringLiteral("DejaVu Sans Mono"));
  families.prepend(QStringLiteral("DejaVu Sans Mono"));
  families.removeAll(chosen);
  families.insert(1, chosen);
  for (const QString& family : families) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    font.setFamily(family);
    if (QFontInfo(font).fixedPitch()) return font;
  }
  return font;
}

}  // namespace

CQvzView::CQvzView(QWidget* parent) : QTreeWidget(parent) {
  // Listings align their columns in a fixed-pitch font; the header keeps
  // the ordinary one.
  const QFont headerFont = header()->font();
  setFont(ListingFont());
  header()->setFont(headerFont);
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("File list.."), QStringLiteral("Work View")});
  setColumnWidth(0, 500);
  setColumnWidth(1, 300);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this] { emit HeaderClicked(); });
}

void CQvzView::Sync(const FileList& rows) {
  const int count = static_cast<int>(rows.size());
  while (topLevelItemCount() > count) delete takeTopLevelItem(topLevelItemCount() - 1);
  while (topLevelItemCount() < count) addTopLevelItem(new QTreeWidgetItem);
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* item = topLevelItem(i);
    const FileRow& row = rows[static_cast<size_t>(i)];
    const QString text = FromCp949(row.text);
    const QString status = FromCp949(row.status);
    if (item->text(0) != text) item->setText(0, text);
    if (item->text(1) != status) item->setText(1, status);
  }
}

void CQvzView::ShowRow(const FileList& rows, size_t row) {
  if (static_cast<int>(rows.size()) != topLevelItemCount()) Sync(rows);
  QTreeWidgetItem* item = topLevelItem(static_cast<int>(row));
  if (!item) return;
  item->setText(0, FromCp949(rows[row].text));
  item->setText(1, FromCp949(rows[row].status));
  scrollToItem(item);
  // A pack run holds the window until it ends; each row is painted as it goes.
  viewport()->repaint();
}

std::vector<size_t> CQvzView::SelectedRows() const {
  std::vector<size_t> rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) rows.push_back(static_cast<size_t>(i));
  }
  return rows;
}

void CQvzView::SelectRows(const std::vector<size_t>& rows) {
  clearSelection();
  for (size_t row : rows) {
    if (QTreeWidgetItem* item = topLevelItem(static_cast<int>(row))) item->setSelected(true);
  }
  if (!rows.empty()) {
    if (QTreeWidgetItem* item = topLevelItem(static_cast<int>(rows.front()))) scrollToItem(item);
  }
}
