/*
 * Lets the user set the height weight of each pane. The constructor places OK and Cancel buttons
 * and two scale labels, and binds Enter, keypad Enter and Escape to the button handlers through
 * shortcuts. The caller supplies the scroll bars and labels in WeightControls before running it.
 * OK copies each present slot's scroll bar into its WndSze and ends with mrOk. Cancel, Escape and
 * the close box end with mrCancel and change nothing. Each showing centres the dialog on its
 * screen.
 */
#include "graph/FmWinHeight.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

#include "engine/QNglobal.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"

namespace qn {

TFormChgeWinHeight::TFormChgeWinHeight(QWidget* owner) : QDialog(owner) {
  setObjectName("TFormChgeWinHeight");
  setWindowTitle("Change Window Height");
  resize(260, 168);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setGeometry(40, 108, 75, 25);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(140, 108, 75, 25);
  StaticText1 = new QLabel("0", this);
  StaticText1->setObjectName("StaticText1");
  StaticText1->adjustSize();
  StaticText2 = new QLabel("max", this);
  StaticText2->setObjectName("StaticText2");
  StaticText2->adjustSize();
  connect(btnOK, &QPushButton::clicked, this, &TFormChgeWinHeight::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFormChgeWinHeight::btnCancelClick);
  // The form sees Enter and Esc before whichever control has the focus.
  for (auto key : {Qt::Key_Return, Qt::Key_Enter})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
            &TFormChgeWinHeight::btnOKClick);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &TFormChgeWinHeight::btnCancelClick);
}

void TFormChgeWinHeight::btnOKClick() {
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    // A slot whose control is not a scroll bar, or was never supplied, keeps the weight it had.
    if (auto* bar = qobject_cast<QScrollBar*>(WeightControls[s]))
      SlotRecs[s].WndSze = static_cast<uint8_t>(std::clamp(bar->value(), 0, 10));
  }
  done(mrOk);
}

void TFormChgeWinHeight::btnCancelClick() { done(mrCancel); }
// The close box and QDialog's own Escape handling go through the same handler as the button, so
// every way out gives the same result.
void TFormChgeWinHeight::reject() { btnCancelClick(); }

void TFormChgeWinHeight::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOn(this, ScreenArea(this));
}

}  // namespace qn
