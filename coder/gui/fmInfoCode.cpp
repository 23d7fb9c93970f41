/*
 * Builds the information window: a memo that fills the whole window without margins and holds a
 * few fixed lines about the two directions and the shared password.
 */
#include "coder/gui/fmInfoCode.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qn::coder {

TfrmInfoCode::TfrmInfoCode(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("TfrmInfoCode");
  setWindowTitle("Info");
  resize(400, 343);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  FormCreate();
}

void TfrmInfoCode::FormCreate() {
  // The layout is parented to this widget, so the memo follows the window's size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
  Memo1->appendPlainText("Tarnivo3 enciphers files in place (Code) and deciphers them again (Cipher).");
  Memo1->appendPlainText("");
  Memo1->appendPlainText("Both directions use one and the same password.");
  Memo1->appendPlainText("There is no public key: without the password a coded file cannot be deciphered.");
}

}  // namespace qn::coder
