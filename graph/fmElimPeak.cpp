/*
 * Builds the peak-elimination dialog, which offers three modes by radio button: remove the highest
 * and lowest values, remove peaks above an amplitude and below a length, or replace values that
 * match a comparison. rboClick enables only the fields of the checked mode, and chxInterpolClick
 * switches between a fixed replacement and interpolation. On OK, Fields packs the mode and the raw
 * texts into an ElimPeaksFields, and RunElimPeaks parses and applies them; the dialog closes only
 * on success. The constructor registers the object in frmElimPeaks and the destructor clears it.
 */
#include "graph/fmElimPeak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "graph/NamedWidgets.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmElimPeaks* frmElimPeaks = nullptr;

TfrmElimPeaks::TfrmElimPeaks(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmElimPeaks");
  setWindowTitle("Eliminate Peaks");
  // Registering here makes the newest dialog the one frmElimPeaks points to.
  frmElimPeaks = this;

  rboHighLow = Named(new QRadioButton("&Highest and Lowest", this), "rboHighLow");
  rboUserDefined = Named(new QRadioButton("&Delete all peaks of an amplitude > ", this), "rboUserDefined");
  // User-defined is the mode checked on a fresh dialog.
  rboUserDefined->setChecked(true);
  edtAmpl = Named(new QLineEdit("5", this), "edtAmpl");
  Label2 = Named(new QLabel("and of duration <", this), "Label2");
  edtLength = Named(new QLineEdit("1", this), "edtLength");
  lblLenght = Named(new QLabel("[points]", this), "lblLenght");
  rboReplSmallValues = Named(new QRadioButton("&Replace all values", this), "rboReplSmallValues");
  cbxRelator = Named(new QComboBox(this), "cbxRelator");
  cbxRelator->addItems({"<", ">", "="});
  // Index 0 is "<". Fields passes the index, so 0, 1 and 2 stand for <, > and =.
  cbxRelator->setCurrentIndex(0);
  edtSmallVal = Named(new QLineEdit("5", this), "edtSmallVal");
  lblBy = Named(new QLabel("by", this), "lblBy");
  edtReplBy = Named(new QLineEdit("0", this), "edtReplBy");
  chxInterpol = Named(new QCheckBox("by interpolated values", this), "chxInterpol");
  btnOK = Button(this, "btnOK", "OK");
  btnCancel = Button(this, "btnCancel", "Cancel");
  btnHelp = Button(this, "btnHelp", "Help");

  auto* grid = new QGridLayout;
  grid->addWidget(rboHighLow, 0, 0, 1, 5);
  grid->addWidget(rboUserDefined, 1, 0);
  grid->addWidget(edtAmpl, 1, 1);
  grid->addWidget(Label2, 1, 2);
  grid->addWidget(edtLength, 1, 3);
  grid->addWidget(lblLenght, 1, 4);
  grid->addWidget(rboReplSmallValues, 2, 0);
  grid->addWidget(cbxRelator, 2, 1);
  grid->addWidget(edtSmallVal, 2, 2);
  grid->addWidget(lblBy, 2, 3);
  grid->addWidget(edtReplBy, 2, 4);
  grid->addWidget(chxInterpol, 3, 2, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // All three buttons are children of the dialog, so they exclude each other as one group and one
  // handler serves them all.
  for (QRadioButton* r : {rboHighLow, rboUserDefined, rboReplSmallValues})
    connect(r, &QRadioButton::clicked, this, &TfrmElimPeaks::rboClick);
  connect(chxInterpol, &QCheckBox::clicked, this, &TfrmElimPeaks::chxInterpolClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmElimPeaks::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmElimPeaks::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmElimPeaks::btnHelpClick);
  // Sets the enabled state for the default mode before the first show.
  rboClick();
}

TfrmElimPeaks::~TfrmElimPeaks() {
  // Clears the global only if it still names this dialog, so a newer registered dialog is not
  // dropped.
  if (frmElimPeaks == this) frmElimPeaks = nullptr;
}

void TfrmElimPeaks::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Reapplies the enabled state on each show, since the dialog may be shown again after earlier
  // edits.
  rboClick();
}

void TfrmElimPeaks::rboClick() {
  // Everything is disabled first and then only the checked mode's fields are enabled. For example,
  // in replace mode edtSmallVal, edtReplBy, cbxRelator and chxInterpol come back, while edtAmpl
  // and edtLength stay off.
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtLength, edtSmallVal, edtAmpl, edtReplBy, cbxRelator, chxInterpol})
    w->setEnabled(false);
  if (rboUserDefined->isChecked()) {
    edtLength->setEnabled(true);
    edtAmpl->setEnabled(true);
  }
  if (rboReplSmallValues->isChecked()) {
    for (QWidget* w : std::initializer_list<QWidget*>{edtSmallVal, edtReplBy, cbxRelator, chxInterpol})
      w->setEnabled(true);
  }
}

void TfrmElimPeaks::chxInterpolClick() {
  const bool on = chxInterpol->isChecked();
  // A checked box means interpolated values replace the matches, so the fixed value and its label
  // are greyed out.
  edtReplBy->setEnabled(!on);
  lblBy->setEnabled(!on);
}

ElimPeaksFields TfrmElimPeaks::Fields() const {
  ElimPeaksFields f;
  // When neither of the first two buttons is checked, the kind falls to ReplaceValues.
  f.kind = rboHighLow->isChecked()       ? ElimPeaksKind::HighLow
           : rboUserDefined->isChecked() ? ElimPeaksKind::UserDefined
                                         : ElimPeaksKind::ReplaceValues;
  // The texts go in unparsed, and RunElimPeaks reads them with the program's decimal separator.
  f.Ampl = FromQ(edtAmpl->text());
  f.Length = FromQ(edtLength->text());
  f.SmallVal = FromQ(edtSmallVal->text());
  f.ReplBy = FromQ(edtReplBy->text());
  f.Relator = cbxRelator->currentIndex();
  f.Interpol = chxInterpol->isChecked();
  return f;
}

void TfrmElimPeaks::btnOKClick() {
  // The dialog stays open when RunElimPeaks returns false.
  if (!RunElimPeaks(Fields(), DecimalSeparator)) return;
  done(mrOk);
}

void TfrmElimPeaks::btnCancelClick() { done(mrCancel); }
void TfrmElimPeaks::reject() { btnCancelClick(); }
void TfrmElimPeaks::btnHelpClick() { ui().ShowHelpPage("dlgElimPeak.rtf"); }

void TfrmElimPeaks::keyPressEvent(QKeyEvent* event) {
  // Enter runs OK from any focused field.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject, i.e. Cancel
}

}  // namespace qn
