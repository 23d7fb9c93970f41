/*
 * Builds the temperature-parameter dialog and moves values between it, the shared TempParms, and
 * the analysis slot's result-file name. FormCreate turns TempParms into text through
 * TempParmsToFields and fills the widgets, and Fields reads the widgets back as raw text and
 * indices. OK parses the numbers with ReadTempParmNumbers against the slot's sampling rate and
 * stores the remaining choices. For two kinds of analysis it also asks whether an existing result
 * file is appended or overwritten. The slot's file name is read or written only when ValidSlot
 * accepts AnalysisSlot. Proposal lets ProposeTempParms change TempParms and then refills the form.
 */
#include "graph/fmTempParm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "graph/NamedWidgets.h"
#include "platform/FileNames.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

// Points at the open dialog or is null.
TfrmTempParm* frmTempParm = nullptr;

namespace {

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

TfrmTempParm::TfrmTempParm(QWidget* owner) : QDialog(owner) {
  setObjectName("frmTempParm");
  setWindowTitle("Temperature Parameter");
  resize(352, 477);

  edtDropGradient = Edit(this, "edtDropGradient");
  edtAsySlope = Edit(this, "edtAsySlope");
  edtAsyPoints = Edit(this, "edtAsyPoints");
  edtTolerance = Edit(this, "edtTolerance");
  // The tolerance edit and its label start hidden and disabled, and cbxDetEndChange only ever
  // disables it.
  edtTolerance->setEnabled(false);
  edtTolerance->setVisible(false);
  edtSEDrop = Edit(this, "edtSEDrop");
  edtLevel = Edit(this, "edtLevel");
  edtWinSize = Edit(this, "edtWinSize");
  cbxEventHandle = new QComboBox(this);
  cbxEventHandle->setObjectName("cbxEventHandle");
  // The item order is the value stored as TempParms.EventHandle, and indices 0 and 3 trigger the
  // result-file question in btnOKClick.
  cbxEventHandle->addItems({"Calc. integral", "Replace event", "Delete event", "Write text "});
  cbxDetEnd = new QComboBox(this);
  cbxDetEnd->setObjectName("cbxDetEnd");
  // The index is passed to EnablingForDetEnd and stored as TempParms.DetEndMethod.
  cbxDetEnd->addItems({"Level", "Asymptote", "Level and Asympt.", "Level or asympt."});
  chxShowBaseline = new QCheckBox("Visualize results", this);
  chxShowBaseline->setObjectName("chxShowBaseline");
  cbxDrawAsymptote = new QCheckBox("Draw Asymptote", this);
  cbxDrawAsymptote->setObjectName("cbxDrawAsymptote");
  edtResFile = Edit(this, "edtResFile");
  edtCurrSquareError = Edit(this, "edtCurrSquareError");
  // This read-only, hidden field is cleared whenever Proposal succeeds.
  edtCurrSquareError->setEnabled(false);
  edtCurrSquareError->setFrame(false);
  edtCurrSquareError->setToolTip("Curr. square error of work. section");
  edtCurrSquareError->setVisible(false);

  btnProposal = Button(this, "btnProposal", "Proposal");
  btnProposal->setToolTip("Set work. cursors around event ");
  btnOK = Button(this, "btnOK", "OK");
  btnOK->setDefault(true);
  btnHelp = Button(this, "btnHelp", "Help");
  btnCancel = Button(this, "btnCancel", "Cancel");

  auto* grid = new QGridLayout;
  int row = 0;
  // Each call puts a caption and its widget on the next grid row and makes the widget the
  // caption's buddy, so rows appear in call order. It returns the label so the caller can hide it.
  auto add = [&](const char* caption, QWidget* w) {
    auto* l = new QLabel(caption, this);
    l->setBuddy(w);
    grid->addWidget(l, row, 0);
    grid->addWidget(w, row, 1);
    ++row;
    return l;
  };
  add("Drop Gradient [°C/sec]", edtDropGradient);
  add("Asy Slope [^C/sec ]", edtAsySlope);
  add("Asy Length [min]", edtAsyPoints);
  lblTolerance = add("Tolerance ", edtTolerance);
  lblTolerance->setVisible(false);
  add("Single event drop [°C/sec]", edtSEDrop);
  add("Level [%]", edtLevel);
  add("Window size [min]", edtWinSize);
  add("Kind of analysis", cbxEventHandle);
  add("Method to find end of event", cbxDetEnd);
  // The check boxes take column 1 alone, without a caption.
  grid->addWidget(chxShowBaseline, row++, 1);
  grid->addWidget(cbxDrawAsymptote, row++, 1);
  add("Result file", edtResFile);
  grid->addWidget(edtCurrSquareError, row++, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnProposal);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnHelp);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);

  // Only the user's choice adjusts the enabling, not the filling.
  connect(cbxDetEnd, qOverload<int>(&QComboBox::activated), this, [this](int) { cbxDetEndChange(); });
  connect(btnOK, &QPushButton::clicked, this, &TfrmTempParm::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmTempParm::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmTempParm::btnHelpClick);
  connect(btnProposal, &QPushButton::clicked, this, &TfrmTempParm::btnProposalClick);

  FormCreate();
}

void TfrmTempParm::FormCreate() {
  // When the slot is invalid, the result-file edit starts empty.
  const bool slotOk = ValidSlot(AnalysisSlot);
  const TempParmFields f =
      TempParmsToFields(TempParms, slotOk ? NameOutFile[AnalysisSlot] : std::string(), DecimalSeparator);
  edtDropGradient->setText(ToQ(f.DropGradient));
  edtAsySlope->setText(ToQ(f.AsySlope));
  edtAsyPoints->setText(ToQ(f.AsyPoints));
  edtSEDrop->setText(ToQ(f.SEDrop));
  edtLevel->setText(ToQ(f.Level));
  edtWinSize->setText(ToQ(f.WinSize));
  cbxEventHandle->setCurrentIndex(f.EventHandle);
  cbxDetEnd->setCurrentIndex(f.DetEnd);
  chxShowBaseline->setChecked(f.ShowBaseline);
  cbxDrawAsymptote->setChecked(f.DrawAsymptote);
  edtResFile->setText(ToQ(f.ResFile));
  // Filling the form also resets AppendResults to true, including the refill after Proposal.
  TempParms.AppendResults = true;
}

void TfrmTempParm::cbxDetEndChange() {
  // EnablingForDetEnd gives one flag per dependent widget for the chosen end-detection method.
  const TempParmEnabling e = EnablingForDetEnd(cbxDetEnd->currentIndex());
  cbxDrawAsymptote->setEnabled(e.DrawAsymptote);
  edtAsySlope->setEnabled(e.AsySlope);
  edtAsyPoints->setEnabled(e.AsyPoints);
  edtLevel->setEnabled(e.Level);
  if (!e.Tolerance) edtTolerance->setEnabled(false);
}

// Returns the widgets' raw texts and indices without parsing them; btnOKClick does the conversion.
TempParmFields TfrmTempParm::Fields() const {
  TempParmFields f;
  f.DropGradient = FromQ(edtDropGradient->text());
  f.AsySlope = FromQ(edtAsySlope->text());
  f.AsyPoints = FromQ(edtAsyPoints->text());
  f.SEDrop = FromQ(edtSEDrop->text());
  f.Level = FromQ(edtLevel->text());
  f.WinSize = FromQ(edtWinSize->text());
  f.ResFile = FromQ(edtResFile->text());
  f.EventHandle = cbxEventHandle->currentIndex();
  f.DetEnd = cbxDetEnd->currentIndex();
  f.ShowBaseline = chxShowBaseline->isChecked();
  f.DrawAsymptote = cbxDrawAsymptote->isChecked();
  return f;
}

void TfrmTempParm::btnOKClick() {
  const TempParmFields f = Fields();
  const bool slotOk = ValidSlot(AnalysisSlot);
  // With no valid slot, the sampling rate passed on is 0.
  const int32_t sampRate = slotOk ? SlotRecs[AnalysisSlot].SampRate : 0;
  // On a parse failure this returns and the dialog stays open.
  if (!ReadTempParmNumbers(f, TempParms, DecimalSeparator, sampRate)) return;
  // The default is append, which holds whenever no question is asked.
  TempParms.AppendResults = true;
  TempParms.EventHandle = f.EventHandle;
  TempParms.DetEndMethod = f.DetEnd;
  if (slotOk) NameOutFile[AnalysisSlot] = f.ResFile;
  TempParms.ShowResults = f.ShowBaseline;
  TempParms.DrawAsymptote = f.DrawAsymptote;
  // AsyPoints is recomputed from TempParms.AsyMin and the sampling rate, replacing the value
  // stored above.
  TempParms.AsyPoints = AsyPointsFor(TempParms.AsyMin, sampRate);

  // The question comes only for analysis kinds 0 and 3 and a result file that already exists.
  if ((f.EventHandle == 0 || f.EventHandle == 3) && FileExists(f.ResFile)) {
    const int answer = ui().AskAppendOverwrite("Result file already exists.");
    // mrOk means append and mrNo means overwrite. Any other answer leaves the dialog open,
    // although TempParms already holds the values stored above.
    if (answer == mrOk) {
      TempParms.AppendResults = true;
    } else if (answer == mrNo) {
      TempParms.AppendResults = false;
    } else {
      return;  // the dialog stays open
    }
  }
  done(mrOk);
}

void TfrmTempParm::btnCancelClick() { done(mrCancel); }
void TfrmTempParm::reject() { btnCancelClick(); }

// Opens the dialog's help page through the platform UI.
void TfrmTempParm::btnHelpClick() { ui().ShowHelpPage("dlgTempPar.rtf"); }

void TfrmTempParm::btnProposalClick() {
  // If ProposeTempParms returns false, the form is left untouched.
  if (!ProposeTempParms(TempParms)) return;
  edtCurrSquareError->clear();
  // Refills every field from the proposed TempParms.
  FormCreate();
}

}  // namespace qn
