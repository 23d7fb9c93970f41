/*
 * Lays out the subsidiary-line dialog by hand, with nine rows of a tick box and a level edit at
 * fixed pixel positions and OK and Cancel below them. Fill copies a SubsidLineFields into the
 * rows. OK collects the rows back into one and passes it to StoreSubsidLines, along with the slot
 * index given at construction and the regional decimal separator. The dialog closes with mrOk only
 * when that call returns true. Return and Enter take the same OK path, and Esc and the close box
 * take Cancel.
 */
#include "graph/fmSubsidLine.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "graph/FitText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {

TFrmSubsidLine::TFrmSubsidLine(QWidget* owner, int32_t slot) : QDialog(owner), slot_(slot) {
  setObjectName("FrmSubsidLine");
  setWindowTitle("FrmSubsidLine");
  MarkProgramWindow(this);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setAutoDefault(false);
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  // FormCreate runs after both buttons exist, because it sizes and places them.
  FormCreate();
  connect(btnOK, &QPushButton::clicked, this, &TFrmSubsidLine::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFrmSubsidLine::btnCancelClick);
}

void TFrmSubsidLine::FormCreate() {
  int boxWidth = 0;
  // Rows are indexed 1..9 so that each index matches its caption and its & accelerator digit;
  // index 0 of both arrays stays null.
  for (int k = 1; k <= 9; ++k) {
    auto* box = new QCheckBox(QStringLiteral("Line &%1 at y= ").arg(k), this);
    box->setObjectName(QStringLiteral("chxLine%1").arg(k));
    box->adjustSize();
    // The widest caption decides where the edit column starts.
    boxWidth = std::max(boxWidth, box->width());
    chxLines[k] = box;
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edtLine%1").arg(k));
    edtLines[k] = edit;
  }
  // The edits keep their column unless a caption needs more room.
  const int editLeft = std::max(100, 20 + boxWidth + 4);
  // The edits are at least 90 pixels wide, or wider if the widest general number needs more room.
  const int editWidth = std::max(90, EditWidthFor(edtLines[1], kWidestGeneralNumber));
  for (int k = 1; k <= 9; ++k) {
    // The rows are 22 pixels apart: row 1 sits at top 42 and row 9 at top 218.
    const int top = 20 + 22 * k;
    chxLines[k]->move(20, top);
    edtLines[k]->setGeometry(editLeft, top, editWidth, std::max(21, edtLines[k]->sizeHint().height()));
  }
  // This places the buttons 12 pixels below a tenth row, at 20 + 220 + 12 = 252.
  const int buttonsTop = 20 + 22 * 10 + 12;
  btnCancel->adjustSize();
  // OK takes Cancel's size so the two buttons match.
  btnOK->resize(btnCancel->size());
  btnOK->move(20, buttonsTop);
  // Cancel's right edge lines up with the edits' right edge.
  btnCancel->move(editLeft + editWidth - btnCancel->width(), buttonsTop);
  // The window keeps a 20-pixel right margin. For example, a widest caption of 70 gives editLeft =
  // max(100, 94) = 100, and with editWidth 90 the window is 210 pixels wide.
  setFixedSize(editLeft + editWidth + 20, buttonsTop + btnCancel->height() + 16);
}

void TFrmSubsidLine::Fill(const SubsidLineFields& fields) {
  for (int k = 1; k <= 9; ++k) {
    chxLines[k]->setChecked(fields.on[k]);
    edtLines[k]->setText(ToQ(fields.level[k]));
  }
}

void TFrmSubsidLine::btnOKClick() {
  SubsidLineFields f;
  for (int k = 1; k <= 9; ++k) {
    f.on[k] = chxLines[k]->isChecked();
    f.level[k] = FromQ(edtLines[k]->text());
  }
  // When StoreSubsidLines refuses the fields, the dialog stays open with the user's entries.
  if (StoreSubsidLines(f, slot_, DecimalSeparator)) done(mrOk);
}

void TFrmSubsidLine::btnCancelClick() { done(mrCancel); }
void TFrmSubsidLine::reject() { btnCancelClick(); }

void TFrmSubsidLine::keyPressEvent(QKeyEvent* e) {
  // Return and Enter that reach the dialog run btnOKClick directly rather than QDialog's
  // default-button handling, so they pass through the same check as OK.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace qn
