/*
 * Stacks two lines of text over an OK button and ends the dialog with the accepted result when OK
 * is pressed. The widgets are children of the dialog, so Qt destroys them together with it.
 */
#include "landwright/editor/app/about_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("100"));
  setWindowTitle(QStringLiteral("Tarnholm Map Editor"));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QStringLiteral("Tarnholm Map Editor Ver 1.01"), this);
  auto* second = new QLabel(QStringLiteral("Maps, scenarios and triggers for Fenhold"), this);
  layout->addWidget(name);
  layout->addWidget(second);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
