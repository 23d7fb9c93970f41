/*
 * A modal confirmation with a read-only memo and up to three buttons whose captions ShowMessDialog
 * sets before running it. Each button ends the dialog with its own result: OK gives mrOk, Aux
 * gives mrNo, and Cancel, Esc and the close box give mrCancel. PlaceControls lays the memo over
 * the client area above a fixed button row and centres that row. It runs again on every show and
 * resize.
 */
#include "graph/fmMessDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "graph/DialogRunner.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmMessDialog* frmMessDialog = nullptr;

namespace {
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonRow = 40;  // room below the memo
}  // namespace

TfrmMessDialog::TfrmMessDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmMessDialog");
  setWindowTitle("Confirmation");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // The memo never takes focus, so keys go to the buttons.
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->clear();
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnAux = new QPushButton("Aux", this);
  btnAux->setObjectName("btnAux");
  // Shown only when ShowMessDialog gets an Aux caption.
  btnAux->hide();
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOK, &QPushButton::clicked, this, &TfrmMessDialog::btnOKClick);
  connect(btnAux, &QPushButton::clicked, this, &TfrmMessDialog::btnAuxClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmMessDialog::btnCancelClick);
  resize(420, 200);
  PlaceControls();
}

void TfrmMessDialog::btnOKClick() { done(mrOk); }
void TfrmMessDialog::btnCancelClick() { done(mrCancel); }
void TfrmMessDialog::btnAuxClick() { done(mrNo); }
void TfrmMessDialog::reject() { btnCancelClick(); }

void TfrmMessDialog::PlaceControls() {
  // The memo spans the client width from the left edge, the buttons below it.
  const int w = width();
  const int h = height();
  Memo1->setGeometry(0, 0, w, std::max(0, h - kButtonRow));
  const int y = h - kButtonRow + (kButtonRow - kButtonHeight) / 2;
  const int gap = 10;
  // The row always counts three buttons, so a hidden Aux leaves its gap between OK and Cancel.
  // Worked example: at width 420 the row is 260 wide, x starts at 80, and the buttons stand at 80,
  // 170 and 260, 7 pixels below the memo.
  const int row = 3 * kButtonWidth + 2 * gap;
  int x = std::max(gap, (w - row) / 2);
  for (QPushButton* b : {btnOK, btnAux, btnCancel}) {
    b->setGeometry(x, y, kButtonWidth, kButtonHeight);
    x += kButtonWidth + gap;
  }
}

void TfrmMessDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOn(this, ScreenArea(this));
  PlaceControls();
}

void TfrmMessDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceControls();
  // The memo's text area is repainted after its geometry changes.
  Memo1->viewport()->update();
}

int ShowMessDialog(QWidget* owner, const std::vector<std::string>& lines, const std::string& okCaption,
                   const std::string& auxCaption, const std::string& cancelCaption) {
  return RunDialog(owner, frmMessDialog, [&](TfrmMessDialog& dlg) {
    dlg.btnOK->setText(ToQ(okCaption));
    // An empty Aux caption leaves Aux hidden, so the answer can only be mrOk or mrCancel.
    if (!auxCaption.empty()) {
      dlg.btnAux->setText(ToQ(auxCaption));
      dlg.btnAux->show();
    }
    dlg.btnCancel->setText(ToQ(cancelCaption));
    // Each line becomes its own paragraph in the memo.
    for (const std::string& line : lines) dlg.Memo1->appendPlainText(ToQ(line));
  });
}

}  // namespace qn
