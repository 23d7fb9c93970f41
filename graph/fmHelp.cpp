#include "graph/fmHelp.h"

#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <filesystem>

#include "engine/QNglobal.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/RtfReader.h"

namespace qn {

TfrmHelp* frmHelp = nullptr;

namespace {

constexpr int kScrollStep = 42;

void ScrollStep(QScrollBar* bar) {
  bar->setSingleStep(kScrollStep);
  QPalette p = bar->palette();
  p.setColor(QPalette::Button, p.color(QPalette::Highlight));
  bar->setPalette(p);
}

}  // namespace

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("frmHelp");
  // Coming back from help to a window counts as its activation; boxes are never modal to the viewer.
  MarkHelpViewer(this);
  // Closing the last program window ends the program, whether help is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setTabChangesFocus(true);
  ScrollStep(RichEdit1->verticalScrollBar());
  layout->addWidget(RichEdit1);

  ImageBox = new QScrollArea(this);
  ImageBox->setObjectName("ImageBox");
  ImageBox->setFrameShape(QFrame::NoFrame);
  ImageBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ImageBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ImageBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollStep(ImageBox->verticalScrollBar());
  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ImageBox->setWidget(Image1);
  ImageBox->hide();
  layout->addWidget(ImageBox);

  for (QWidget* w : {static_cast<QWidget*>(RichEdit1), RichEdit1->viewport(), static_cast<QWidget*>(ImageBox),
                     ImageBox->viewport(), static_cast<QWidget*>(Image1)})
    w->installEventFilter(this);
}

void TfrmHelp::Place(double leftFraction, const std::string& fileName) {
  int sw = 0;
  int sh = 0;
  ui().ScreenSize(sw, sh);
  const int width = Round(0.45 * sw);
  setGeometry(Round(leftFraction * sw), Round(0.1 * sh), width, Round(0.85 * sh));
  setWindowTitle(ToQ(std::filesystem::path(fileName).filename().string()));
}

void TfrmHelp::ShowNow() {
  show();
  raise();
  activateWindow();
}

void TfrmHelp::ShowTextFile(const std::string& fileName) {
  Place(0.5, fileName);
  ImageBox->hide();
  RichEdit1->show();
  QFile file(ToQ(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    ui().IoError(fileName, FromQ(file.errorString()));
    return;
  }
  const QByteArray data = file.readAll();
  ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), *RichEdit1->document());
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->verticalScrollBar()->setValue(0);
  ShowNow();
}

void TfrmHelp::ShowBitmapFile(const std::string& fileName) {
  Place(0.1, fileName);
  RichEdit1->hide();
  ImageBox->show();
  QImage picture;
  if (!picture.load(ToQ(fileName))) {
    ui().IoError(fileName,
                 QFile::exists(ToQ(fileName)) ? "Not a readable picture" : "No such file or directory");
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(picture));
  Image1->resize(picture.size());
  // The picture fills the client width; the scroll bar comes beside it.
  resize(picture.width() + ImageBox->verticalScrollBar()->sizeHint().width(), height());
  ImageBox->verticalScrollBar()->setValue(0);
  ShowNow();
  update();
}

void TfrmHelp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmHelp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmHelp::closeEvent(QCloseEvent* event) {
  RichEdit1->clear();
  QWidget::closeEvent(event);
}

void InstallHelpViewer(QtUi& ui) {
  if (!frmHelp) frmHelp = new TfrmHelp;
  ui.helpPageHandler = [](const std::string& page) {
    if (frmHelp) frmHelp->ShowTextFile(HelpDir + page);
  };
}

void ReleaseHelpViewer() {
  delete frmHelp;
  frmHelp = nullptr;
}

}  // namespace qn
