/*
 * Builds the count-events dialog and keeps its two results, Threshold and ResultFile, on the
 * object for Count Events to read. The save dialog runs through the replaceable runSaveDialog, and
 * FormCreate sets its starting folder from the active slot's input file. OK parses the threshold
 * and closes the dialog only when the text reads as a number.
 */
#include "graph/fmCntEvts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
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
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmCntEvts* frmCntEvts = nullptr;

TfrmCntEvts::TfrmCntEvts(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCntEvts");
  setWindowTitle("Count Events");
  resize(322, 252);

  lblThreshold = new QLabel("Threshold", this);
  edtThreshold = new QLineEdit("0", this);
  edtThreshold->setObjectName("edtThreshold");
  lblThreshold->setBuddy(edtThreshold);
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  CbxStoreRes = new QCheckBox("Store Results", panel);
  CbxStoreRes->setObjectName("CbxStoreRes");
  btnResFile = Button(panel, "btnResFile", "Results to");
  edtfName = new QLineEdit(panel);
  edtfName->setObjectName("edtfName");
  btnOK = Button(this, "btnOK", "OK");
  btnOK->setDefault(true);
  btnHelp = Button(this, "btnHelp", "Help");
  btnCancel = Button(this, "btnCancel", "Cancel");
  SaveDialog1 = MakeFileDialog(this, true);
  SaveDialog1->setObjectName("SaveDialog1");
  // Returns an empty name when the dialog is cancelled or accepted with no file selected.
  runSaveDialog = [this]() -> std::string {
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return {};
    return FromQ(SaveDialog1->selectedFiles().front());
  };

  auto* top = new QHBoxLayout;
  top->addWidget(lblThreshold);
  top->addWidget(edtThreshold);
  auto* panelLayout = new QGridLayout(panel);
  panelLayout->addWidget(CbxStoreRes, 0, 0, 1, 2);
  panelLayout->addWidget(btnResFile, 1, 0);
  panelLayout->addWidget(edtfName, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnHelp);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(panel);
  layout->addStretch();
  layout->addLayout(buttons);

  connect(CbxStoreRes, &QCheckBox::clicked, this, &TfrmCntEvts::CbxStoreResClick);
  connect(btnResFile, &QPushButton::clicked, this, &TfrmCntEvts::btnResFileClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmCntEvts::btnOKClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmCntEvts::btnHelpClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmCntEvts::btnCancelClick);

  FormCreate();
}

void TfrmCntEvts::FormCreate() {
  const bool slotOk = ValidSlot(ActiveSlot);
  // When the active slot is not valid, the folder is taken from an empty name.
  SaveDialog1->setDirectory(ToQ(FolderOf(slotOk ? SlotRecs[ActiveSlot].NameIn : std::string())));
  // Brings the enabled state of the file widgets in line with the checkbox, which starts
  // unchecked.
  CbxStoreResClick();
}

void TfrmCntEvts::CbxStoreResClick() {
  const bool store = CbxStoreRes->isChecked();
  btnResFile->setEnabled(store);
  edtfName->setEnabled(store);
}

void TfrmCntEvts::btnResFileClick() {
  // An unset runSaveDialog behaves like a cancelled dialog.
  const std::string name = runSaveDialog ? runSaveDialog() : std::string();
  // A cancelled choice keeps the previous ResultFile and field text.
  if (name.empty()) return;
  // Only a name chosen here reaches ResultFile; text typed into edtfName is not read back.
  ResultFile = name;
  edtfName->setText(ToQ(name));
}

void TfrmCntEvts::btnOKClick() {
  const std::string text = FromQ(edtThreshold->text());
  double value = 0.0;
  // When the text is not a real number the dialog stays open and Threshold keeps its earlier
  // value.
  if (!ReadRealField(text, value)) return;
  Threshold = value;
  done(mrOk);
}

void TfrmCntEvts::btnCancelClick() { done(mrCancel); }
// Esc and closing the window also end with mrCancel, and Threshold is left as it was.
void TfrmCntEvts::reject() { btnCancelClick(); }

void TfrmCntEvts::btnHelpClick() { ui().ShowHelpPage("dlgEvCnt.rtf"); }

}  // namespace qn
