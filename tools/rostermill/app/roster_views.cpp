/*
 * Builds the editor's simple pages and the about box from plain Qt widgets, each wholly in its
 * constructor, and defines the level-up entry. The building page shows one notice, and the
 * miscellaneous page lays out named edits and buttons without connecting them to anything. Qt's
 * parent ownership frees the widgets with their page.
 */
#include "tools/rostermill/app/roster_views.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The definition behind the header's extern; it starts unset and RostermillInstall() fills it.
NarrowEntry<bool(QWidget*, UnitTypeRecord&)> gRosterLevelUpDialog;

CRightView::CRightView(QWidget* parent) : QWidget(parent) {}

CBuildingView::CBuildingView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("캐릭터 구조체를 사용합니다."), this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
}

CMiscView::CMiscView(QWidget* parent) : QScrollArea(parent) {
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  // Adds one titled box with a label and an edit per row. Object names count up from firstId: with
  // 1010, "HP" gets id1010 and "VP" gets id1014.
  auto group = [&](const QString& title, const QStringList& labels, int firstId) {
    auto* box = new QGroupBox(title, form);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < labels.size(); ++i) {
      grid->addWidget(new QLabel(labels[i], box), i, 0);
      auto* edit = new QLineEdit(box);
      edit->setObjectName(QStringLiteral("id%1").arg(firstId + i));
      grid->addWidget(edit, i, 1);
    }
    layout->addWidget(box);
  };
  group(QStringLiteral("기타 정보"), {"HP", "OP", "DP", "MP", "VP"}, 1010);
  group(QStringLiteral("생성"), {QStringLiteral("시간"), QStringLiteral("식량"), QStringLiteral("물")}, 1016);
  auto* buttons = new QHBoxLayout;
  for (const char* caption : {"|<", "<", ">", ">|", "Play", "스프라이트 파일...", "소리 파일...", "충돌사각형설정"}) {
    buttons->addWidget(new QPushButton(QString::fromUtf8(caption), form));
  }
  layout->addLayout(buttons);
  layout->addStretch();
  // The form already has its layout here, which QScrollArea needs before setWidget; the call also
  // hands the form to the scroll area.
  setWidget(form);
  setWidgetResizable(true);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About rostermill"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("rostermill Version 1.1"), this));
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}
