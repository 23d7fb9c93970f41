#include "coder/gui/Tarnivo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "coder/core/CodedFile.h"
#include "coder/core/FileWalk.h"
#include "coder/gui/fmInfoCode.h"

namespace qn::coder {
namespace {

template <typename W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("TForm1");
  setWindowTitle("Code&Cipher");
  setFont(QFont("MS Sans Serif", 8));
  resize(375, 213);

  edtPathNameExt = Make<QLineEdit>(this, "edtPathNameExt", 12, 16, 345, 21);
  edtPathNameExt->setText("edtPathNameExt");
  btnSelFles = Make<QPushButton>(this, "btnSelFles", 12, 46, 81, 25);
  btnSelFles->setText("Select Files");
  MaskEdit1 = Make<QLineEdit>(this, "MaskEdit1", 12, 88, 121, 21);
  MaskEdit1->setEchoMode(QLineEdit::Password);
  MaskEdit1->setStyleSheet("lineedit-password-character: 42;");  // "*"
  StaticText1 = Make<QLabel>(this, "StaticText1", 140, 90, 70, 17);
  StaticText1->setText("Password");
  btnCode = Make<QPushButton>(this, "btnCode", 12, 128, 81, 25);
  btnCode->setText("Code");
  btnCode->setDefault(true);
  btnCancel = Make<QPushButton>(this, "btnCancel", 104, 128, 81, 25);
  btnCancel->setText("Cancel");
  btnCipher = Make<QPushButton>(this, "btnCipher", 196, 128, 81, 25);
  btnCipher->setText("Cipher");
  chxSubdir = Make<QCheckBox>(this, "chxSubdir", 288, 132, 82, 17);
  chxSubdir->setText("incl. Subdir");
  btnInfo = Make<QPushButton>(this, "btnInfo", 12, 172, 81, 25);
  btnInfo->setText("Info");
  lblDone = Make<QLabel>(this, "lblDone", 196, 172, 120, 24);
  QFont doneFont = lblDone->font();
  doneFont.setBold(true);
  doneFont.setPixelSize(16);
  lblDone->setFont(doneFont);
  lblDone->setText("Done");

  setTabOrder(edtPathNameExt, btnSelFles);
  setTabOrder(btnSelFles, MaskEdit1);
  setTabOrder(MaskEdit1, btnCode);
  setTabOrder(btnCode, btnCancel);
  setTabOrder(btnCancel, btnCipher);
  setTabOrder(btnCipher, chxSubdir);
  setTabOrder(chxSubdir, btnInfo);

  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setSizeGripEnabled(true);

  connect(btnSelFles, &QPushButton::clicked, this, &TForm1::btnSelFlesClick);
  connect(btnCode, &QPushButton::clicked, this, &TForm1::btnCodeClick);
  connect(btnCancel, &QPushButton::clicked, this, &TForm1::btnCancelClick);
  connect(btnCipher, &QPushButton::clicked, this, &TForm1::btnCipherClick);
  connect(btnInfo, &QPushButton::clicked, this, &TForm1::btnInfoClick);
  MaskEdit1->installEventFilter(this);

  FormCreate();
}

void TForm1::FormCreate() { lblDone->setText(""); }

void TForm1::ShowBox(const QString& text, QMessageBox::Icon icon) {
  // The coder sets no title of its own: boxes carry the executable's name.
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, this);
  box.exec();
}

void TForm1::Beep() { QApplication::beep(); }

QStringList TForm1::RunOpenDialog() {
  if (OpenDialog1->exec() != QDialog::Accepted) return {};
  return OpenDialog1->selectedFiles();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    btnCancel->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MaskEdit1 && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
        reason == Qt::OtherFocusReason)
      MaskEdit1Exit();
  }
  return QDialog::eventFilter(watched, event);
}

void TForm1::btnSelFlesClick() {
  OpenDialog1->selectFile(QString());
  const QStringList files = RunOpenDialog();
  if (!files.isEmpty()) edtPathNameExt->setText(QFileInfo(files.first()).absoluteFilePath());
}

void TForm1::MaskEdit1Exit() { Password = MaskEdit1->text().toStdString(); }

bool TForm1::PrepareWindowRun(bool hideDone, std::string& mask) {
  lblDone->setText("");
  if (hideDone) lblDone->hide();
  repaint();
  if (!PrepareRun(MaskEdit1->text().toStdString())) {
    ShowBox("Invalid password", QMessageBox::NoIcon);
    return false;
  }
  mask = QFile::encodeName(edtPathNameExt->text()).toStdString();
  return true;
}

template <typename Run>
bool TForm1::Guarded(Run run) {
  try {
    run();
    return true;
  } catch (const InOutError& e) {
    ShowBox(QFile::decodeName(QByteArray::fromStdString(e.FileName())) + "\n" +
                QString::fromStdString(e.Reason()),
            QMessageBox::Critical);
  } catch (const std::exception& e) {
    ShowBox(QString::fromStdString(e.what()), QMessageBox::Critical);
  }
  return false;
}

void TForm1::RunFinished() {
  lblDone->setText("Done");
  lblDone->show();
  repaint();
  Beep();
}

void TForm1::btnCodeClick() {
  std::string mask;
  if (!PrepareWindowRun(true, mask)) return;
  if (Guarded([&] { CodeRun(mask); })) RunFinished();
}

void TForm1::btnCipherClick() {
  std::string mask;
  if (!PrepareWindowRun(false, mask)) return;
  const bool subdir = chxSubdir->isChecked();
  if (Guarded([&] { CipherRun(mask, subdir); })) RunFinished();
}

void TForm1::btnCancelClick() { close(); }

void TForm1::btnInfoClick() {
  if (!frmInfoCode_) return;
  frmInfoCode_->show();
  frmInfoCode_->raise();
  frmInfoCode_->activateWindow();
}

}  // namespace qn::coder
