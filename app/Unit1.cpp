#include "app/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {

TForm1* Form1 = nullptr;

namespace {

constexpr int kMainWidth = 591;
constexpr int kMainHeight = 522;
constexpr TColor kActivationGreen = 0x008000;

template <typename W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setGeometry(left, top, width, height);
  return w;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
  Form1 = this;
  setObjectName("TForm1");
  MarkProgramWindow(this);
  FormCreate();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildForm() {
  setWindowTitle("Quarnel - Main Dialog");
  resize(kMainWidth, kMainHeight);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  PageControl1 = Make<QTabWidget>(this, "PageControl1", 0, 0, 583, 400);
  ButtonStart = Make<QPushButton>(this, "ButtonStart", 72, 448, 75, 25);
  ButtonStart->setText("Start");
  ButtonStart->setDefault(true);
  ButtonHelp = Make<QPushButton>(this, "ButtonHelp", 264, 448, 75, 25);
  ButtonHelp->setText("&Help");
  ButtonClose = Make<QPushButton>(this, "ButtonClose", 480, 448, 75, 25);
  ButtonClose->setText("&Close");
  setTabOrder(PageControl1, ButtonStart);
  setTabOrder(ButtonStart, ButtonHelp);
  setTabOrder(ButtonHelp, ButtonClose);
  connect(ButtonStart, &QPushButton::clicked, this, &TForm1::ButtonStartClick);
  connect(ButtonHelp, &QPushButton::clicked, this, &TForm1::ButtonHelpClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TForm1::ButtonCloseClick);
  BuildGeneralPage();
}

void TForm1::BuildGeneralPage() {
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "General ");
  btnCfgFile = Make<QPushButton>(TabSheet1, "btnCfgFile", 24, 16, 105, 22);
  btnCfgFile->setText("&Read config. file");
  btnCfgFile->setToolTip("Load Settings");
  btnSaveConfig = Make<QPushButton>(TabSheet1, "btnSaveConfig", 168, 16, 97, 25);
  btnSaveConfig->setText("&Save in config file");
  btnSaveConfig->setToolTip("Store current settings ");
  EditCfgfName = Make<QLineEdit>(TabSheet1, "EditCfgfName", 24, 48, 401, 21);
  gboStartCoord = Make<QGroupBox>(TabSheet1, "gboStartCoord", 24, 88, 465, 89);
  gboStartCoord->setTitle("Start Co-ordinates");
  gboStartCoord->setToolTip("Where did the animal start");
  gboStartCoord->hide();
  gboEndCoord = Make<QGroupBox>(TabSheet1, "gboEndCoord", 24, 200, 465, 89);
  gboEndCoord->setTitle("End Co-ordinates");
  gboEndCoord->setToolTip("End of Route ");
  gboEndCoord->hide();
  edtCmt1 = Make<QLineEdit>(TabSheet1, "edtCmt1", 24, 312, 465, 21);
  edtCmt1->setToolTip("Your comments, notes to this session/data ");
  edtCmt2 = Make<QLineEdit>(TabSheet1, "edtCmt2", 24, 336, 465, 21);
  edtCmt2->setToolTip("Your comment to this session/data");
  Label1 = Make<QLabel>(TabSheet1, "Label1", 496, 320, 60, 13);
  Label1->setText("Comment");
  Label2 = Make<QLabel>(TabSheet1, "Label2", 496, 344, 60, 13);
  Label2->setText("Comment");
}

void TForm1::FormCreate() {
  try {
    BuildForm();
    // Kind 3 keeps both co-ordinate boxes hidden.
    setWindowTitle("Quarnel Stom. Temp. Analysis, Main Dialog");
    AllocSamplePages();
    SavedCursor = ui().CurrentCursor();
    launched_ = true;
  } catch (...) {
    launched_ = false;
    ui().ShowMessage("Program launch fails for unknown reason.");
  }
}

void TForm1::FormActivate() { GraphColours[6] = kActivationGreen; }

void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  try {
    Cmt1 = FromQ(edtCmt1->text()).substr(0, 255);
    Cmt2 = FromQ(edtCmt2->text()).substr(0, 255);
  } catch (...) {
    // The store is released and the program ends whatever failed above.
  }
  FreeSamplePages();
  ui().SetCursor(SavedCursor);
}

void TForm1::ButtonStartClick() {}

void TForm1::ButtonHelpClick() { ui().ShowHelpPage("mainTemp.rtf"); }

void TForm1::ButtonCloseClick() { close(); }

bool TForm1::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate && CountsAsActivation(this)) FormActivate();
  return handled;
}

void TForm1::closeEvent(QCloseEvent* e) {
  FormClose();
  e->accept();
}

// Esc presses the Cancel button, which closes the dialog and ends the program.
void TForm1::reject() { close(); }

}  // namespace qn
