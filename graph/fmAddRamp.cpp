/*
 * Builds the Add Ramp dialog, which collects the ramp kind, the ramp text and the zero anchor and
 * hands them to RunAddRamp. The dialog closes only when that call succeeds. The global frmAddRamp
 * points at the latest instance while it lives.
 */
#include "graph/fmAddRamp.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "graph/NamedWidgets.h"
#include "graph/core/ProcessCommands.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmAddRamp* frmAddRamp = nullptr;

TfrmAddRamp::TfrmAddRamp(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmAddRamp");
  setWindowTitle("frmAddRamp");
  frmAddRamp = this;

  rdbRampOffs = Named(new QRadioButton("&Ramp offset", this), "rdbRampOffs");
  rdbRampOffs->setChecked(true);
  edtRamp = Named(new QLineEdit("0", this), "edtRamp");
  rdbEqualize = Named(new QRadioButton("&Equalize F4 F5", this), "rdbEqualize");
  auto* group = Named(new QGroupBox("Ramp = 0 at ", this), "GroupBox1");
  rdbF4 = Named(new QRadioButton("F4 Cursor", group), "rdbF4");
  rdbF4->setChecked(true);
  edbF5 = Named(new QRadioButton("F5 Cursor", group), "edbF5");
  btnOK = Named(new QPushButton("&OK", this), "btnOK");
  // OK is the default button. Help and Cancel are not auto-default, so Return stays on OK even
  // when one of them has focus.
  btnOK->setDefault(true);
  btnHelp = Named(new QPushButton("&Help", this), "btnHelp");
  btnHelp->setAutoDefault(false);
  btnCancel = Named(new QPushButton("&Cancel", this), "btnCancel");
  btnCancel->setAutoDefault(false);

  // The two kinds and the two anchors are separate choices.
  auto* kind = new QButtonGroup(this);
  kind->addButton(rdbRampOffs);
  kind->addButton(rdbEqualize);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(rdbF4);
  groupLayout->addWidget(edbF5);

  auto* grid = new QGridLayout;
  grid->addWidget(rdbRampOffs, 0, 0);
  grid->addWidget(edtRamp, 0, 1);
  grid->addWidget(rdbEqualize, 1, 0);
  // The anchor box spans both rows in the third column.
  grid->addWidget(group, 0, 2, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnHelp);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &TfrmAddRamp::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmAddRamp::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmAddRamp::btnHelpClick);
}

TfrmAddRamp::~TfrmAddRamp() {
  // The pointer is cleared only when it still points here, so destroying an older dialog leaves a
  // newer one's pointer intact.
  if (frmAddRamp == this) frmAddRamp = nullptr;
}

void TfrmAddRamp::btnOKClick() {
  AddRampFields f;
  // Equalize is recorded as RampOffset false. The ramp text goes unparsed to RunAddRamp with the
  // decimal separator, and a false result keeps the dialog open for correction.
  f.RampOffset = rdbRampOffs->isChecked();
  f.Ramp = FromQ(edtRamp->text());
  f.ZeroAtF4 = rdbF4->isChecked();
  if (!RunAddRamp(f, DecimalSeparator)) return;
  done(mrOk);
}

void TfrmAddRamp::btnCancelClick() { done(mrCancel); }
// Esc and the close box end with mrCancel, like the Cancel button.
void TfrmAddRamp::reject() { btnCancelClick(); }
void TfrmAddRamp::btnHelpClick() { ui().ShowHelpPage("dlgAddRamp.rtf"); }

}  // namespace qn
