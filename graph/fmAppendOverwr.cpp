/*
 * Builds the Append/Overwrite question dialog and installs it, together with the general message
 * dialog, as handlers on QtUi. Each button ends the dialog with its own result code.
 * AskAppendOverwriteDialog places the caller's message in the label and returns that code.
 */
#include "graph/fmAppendOverwr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "graph/DialogRunner.h"
#include "graph/fmMessDialog.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmAppendOverwrite::TfrmAppendOverwrite(QWidget* parent) : QDialog(parent) {
  setObjectName("TfrmAppendOverwrite");
  setWindowTitle("File already exist");
  lblMessage = new QLabel("File already exist", this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  btnAppend = new QPushButton("Append", this);
  btnAppend->setObjectName("btnAppend");
  btnOverwrite = new QPushButton("Overwrite", this);
  btnOverwrite->setObjectName("btnOverwrite");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAppend);
  buttons->addWidget(btnOverwrite);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addLayout(buttons);
  setTabOrder(btnAppend, btnOverwrite);
  setTabOrder(btnOverwrite, btnCancel);

  connect(btnAppend, &QPushButton::clicked, this, &TfrmAppendOverwrite::btnAppendClick);
  connect(btnOverwrite, &QPushButton::clicked, this, &TfrmAppendOverwrite::btnOverwriteClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmAppendOverwrite::btnCancelClick);
}

void TfrmAppendOverwrite::btnAppendClick() { done(mrOk); }
// Overwrite answers mrNo, so callers can tell it apart from Append's mrOk and Cancel's mrCancel.
void TfrmAppendOverwrite::btnOverwriteClick() { done(mrNo); }
void TfrmAppendOverwrite::btnCancelClick() { done(mrCancel); }
void TfrmAppendOverwrite::reject() { btnCancelClick(); }

int AskAppendOverwriteDialog(const std::string& message) {
  // Owned by the window that asks, so the question blocks that window only.
  return RunDialog<TfrmAppendOverwrite>(
      QApplication::activeWindow(), [&](TfrmAppendOverwrite& dlg) { dlg.lblMessage->setText(ToQ(message)); });
}

void InstallGraphDialogs(QtUi& ui) {
  // Both handlers look up the active window at each call, not at install time, so each question
  // belongs to whatever window is active when it is asked.
  ui.appendOverwriteHandler = [](const std::string& message) { return AskAppendOverwriteDialog(message); };
  ui.messDialogHandler = [](const std::vector<std::string>& lines, const std::string& okCaption,
                            const std::string& auxCaption, const std::string& cancelCaption) {
    return ShowMessDialog(QApplication::activeWindow(), lines, okCaption, auxCaption, cancelCaption);
  };
}

}  // namespace qn
