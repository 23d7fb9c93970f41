/*
 * Builds the clock-drift dialog, with three edits for hours, minutes and seconds, two radio
 * buttons for the direction, and OK and Cancel. OK passes the three texts to ReadClockDrift and,
 * only when it accepts them, copies the parsed parts into Hours, Minutes and Seconds and closes
 * with mrOk. If ReadClockDrift refuses them, the dialog stays open. Cancel, Esc and the close box
 * all end with mrCancel and leave the three fields as they were.
 */
#include "graph/fmStretchTime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "graph/NamedWidgets.h"
#include "graph/core/ProcessCommands.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

// Points at the open dialog or is null; the destructor clears it.
TfrmStretchTime* frmStretchTime = nullptr;

TfrmStretchTime::TfrmStretchTime(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmStretchTime");
  setWindowTitle("Clock drift correction");

  auto* label4 = Named(new QLabel("Correct RTC drift by", this), "Label4");
  edtHours = Named(new QLineEdit("0", this), "edtHours");
  edtMin = Named(new QLineEdit("0", this), "edtMin");
  edtSec = Named(new QLineEdit("0", this), "edtSec");
  radCompress = Named(new QRadioButton("Clock ahead", this), "radCompress");
  // The two radio buttons share a parent, so Qt keeps exactly one of them checked, and "Clock
  // ahead" starts as the choice.
  radCompress->setChecked(true);
  radStretch = Named(new QRadioButton("Clock back", this), "radStretch");
  btnOK = Named(new QPushButton("OK", this), "btnOK");
  btnOK->setDefault(true);
  // Cancel never becomes the default button on focus, so Enter in an edit presses OK.
  btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
  btnCancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(label4, 0, 0, 1, 3);
  grid->addWidget(edtHours, 1, 0);
  grid->addWidget(edtMin, 1, 1);
  grid->addWidget(edtSec, 1, 2);
  grid->addWidget(new QLabel("hours", this), 2, 0);
  grid->addWidget(new QLabel("minutes", this), 2, 1);
  grid->addWidget(new QLabel("seconds", this), 2, 2);
  grid->addWidget(radCompress, 3, 0);
  grid->addWidget(radStretch, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &TfrmStretchTime::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmStretchTime::btnCancelClick);
}

TfrmStretchTime::~TfrmStretchTime() {
  // Clears the global only when it still names this dialog, so destroying another instance doesn't
  // null the pointer to the one that is open.
  if (frmStretchTime == this) frmStretchTime = nullptr;
}

void TfrmStretchTime::btnOKClick() {
  ClockDrift d;
  // On a refused text this returns without closing, and d is read only after a successful parse.
  if (!ReadClockDrift(FromQ(edtHours->text()), FromQ(edtMin->text()), FromQ(edtSec->text()), d)) return;
  Hours = d.Hours;
  Minutes = d.Minutes;
  Seconds = d.Seconds;
  done(mrOk);
}

void TfrmStretchTime::btnCancelClick() { done(mrCancel); }
void TfrmStretchTime::reject() { btnCancelClick(); }

}  // namespace qn
