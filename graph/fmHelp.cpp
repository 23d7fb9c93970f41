/*
 * Shows help in one stay-on-top window that holds either a read-only rich-text page or a
 * scrollable picture, with the other view hidden. ShowTextFile and ShowBitmapFile each size and
 * caption the window through Place, swap which view is visible and load the file. On success they
 * call ShowNow, which moves the viewer clear of open dialogs through KeepClear before raising it.
 * An application-wide event filter closes the viewer on Esc in any of its children and reruns
 * KeepClear after a modal dialog appears. The global frmHelp lives from InstallHelpViewer to
 * ReleaseHelpViewer, and the Ui's page handler reaches the viewer only through that pointer.
 */
#include "graph/fmHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/QNglobal.h"
#include "platform/Numeric.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/RtfReader.h"

namespace qn {

TfrmHelp* frmHelp = nullptr;

namespace {

// Pixels moved per arrow click on the viewer's vertical scroll bars.
constexpr int kScrollStep = 42;

// Also paints the bar's button role in the highlight colour, on the bars of both views.
void ScrollStep(QScrollBar* bar) {
  bar->setSingleStep(kScrollStep);
  QPalette p = bar->palette();
  p.setColor(QPalette::Button, p.color(QPalette::Highlight));
  bar->setPalette(p);
}

// The narrowest the viewer gets to stay beside a dialog.
constexpr int kLeastWidth = 320;

// The dialogs a page explains: every open modal one, and the dialog the
// user came from.
std::vector<QWidget*> DialogsUp(const QWidget* viewer) {
  const QWidget* from = BoxOwner();
  std::vector<QWidget*> up;
  // The viewer itself and hidden windows are skipped. Non-modal dialogs count only when they are
  // the window BoxOwner reports.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != viewer && w->isVisible() && qobject_cast<QDialog*>(w) && (w->isModal() || w == from))
      up.push_back(w);
  return up;
}

}  // namespace

// With no parent and Qt::Window the viewer is a top-level window. The stay-on-top hint keeps it
// above the program's other windows.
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
  // The bar stays even on short pages, so the text width does not change from page to page.
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setTabChangesFocus(true);
  ScrollStep(RichEdit1->verticalScrollBar());
  layout->addWidget(RichEdit1);

  ImageBox = new QScrollArea(this);
  ImageBox->setObjectName("ImageBox");
  ImageBox->setFrameShape(QFrame::NoFrame);
  ImageBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Horizontal scrolling is off because ShowBitmapFile widens the window to the picture instead.
  ImageBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ImageBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollStep(ImageBox->verticalScrollBar());
  // Has no parent here; setWidget hands it to the scroll area.
  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ImageBox->setWidget(Image1);
  // Stays hidden until a picture is shown.
  ImageBox->hide();
  layout->addWidget(ImageBox);

  // Esc anywhere in the viewer closes it; a dialog opening while the
  // viewer is up gets the viewer out of its way.
  qApp->installEventFilter(this);
}

void TfrmHelp::Place(double leftFraction, const std::string& fileName) {
  int sw = 0;
  int sh = 0;
  ui().ScreenSize(sw, sh);
  // Worked example: on a 1920 by 1080 screen with leftFraction 0.5, the frame is 864 wide, starts
  // at x 960 and y 108, and is 918 high. The caption is the bare file name, without its folders.
  const int width = Round(0.45 * sw);
  setGeometry(Round(leftFraction * sw), Round(0.1 * sh), width, Round(0.85 * sh));
  setWindowTitle(ToQ(std::filesystem::path(fileName).filename().string()));
}

void TfrmHelp::KeepClear() {
  const std::vector<QWidget*> dialogs = DialogsUp(this);
  if (dialogs.empty()) return;
  const QRect area = ScreenArea(this);
  // The viewer's current frame, pulled back onto the screen, is where it would like to stay.
  const QRect want = FitInto(FrameRect(this), area);
  std::vector<QRect> frames;
  QRect all;
  for (const QWidget* d : dialogs) {
    frames.push_back(FrameRect(d));
    all |= frames.back();
  }
  // When PlaceClear finds a spot beside every dialog, that spot is taken whole and nothing else
  // moves.
  if (const std::optional<QRect> clear = PlaceClear(want, frames, area)) {
    SetFrameRect(this, *clear);
    return;
  }
  // least is the narrowest strip worth using. On a 1920-wide area it is max(320, 480) = 480,
  // unless the viewer wants less. left and right are the free widths on either side of the
  // dialogs' common frame.
  const int least = std::min(want.width(), std::max(kLeastWidth, area.width() / 4));
  int left = all.left() - area.left();
  int right = area.right() - all.right();
  // When neither side has least, the dialogs move to the screen edge away from the viewer. A
  // viewer centred at or right of the screen's middle sends them left.
  if (std::max(left, right) < least) {
    // The dialogs go to the edge away from the viewer's half.
    const bool toLeft = want.center().x() >= area.center().x();
    const int dx = toLeft ? area.left() - all.left() : area.right() - all.right();
    for (QWidget* d : dialogs) SetFrameRect(d, FrameRect(d).translated(dx, 0));
    all.translate(dx, 0);
    left = all.left() - area.left();
    right = area.right() - all.right();
  }
  QRect strip = want;
  // Where the dialogs leave too little even so, they stay above the viewer.
  if (right >= left) {
    strip.setWidth(std::min(want.width(), std::max(right, least)));
    strip.moveLeft(std::max(all.right() + 1, std::min(want.left(), area.right() - strip.width() + 1)));
  } else {
    strip.setWidth(std::min(want.width(), std::max(left, least)));
    strip.moveLeft(std::min(all.left() - strip.width(), std::max(want.left(), area.left())));
  }
  SetFrameRect(this, FitInto(strip, area));
}

void TfrmHelp::ShowNow() {
  // The viewer moves before it appears, so it never shows on top of a dialog first.
  KeepClear();
  show();
  raise();
  activateWindow();
}

void TfrmHelp::ShowTextFile(const std::string& fileName) {
  Place(0.5, fileName);
  ImageBox->hide();
  RichEdit1->show();
  QFile file(ToQ(fileName));
  // On failure the viewer has already taken its place and caption, but it is not shown.
  if (!file.open(QIODevice::ReadOnly)) {
    ui().IoError(fileName, FromQ(file.errorString()));
    return;
  }
  const QByteArray data = file.readAll();
  ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), *RichEdit1->document());
  // Each page opens at its start, not at the last page's scroll position.
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->verticalScrollBar()->setValue(0);
  ShowNow();
}

void TfrmHelp::ShowBitmapFile(const std::string& fileName) {
  // Pictures open near the left edge, text pages at the middle of the screen.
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
  // Handles Esc when the viewer itself has the focus. The event filter handles Esc in its child
  // widgets.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmHelp::eventFilter(QObject* watched, QEvent* event) {
  // Only while the viewer is up. The filter returns false, so the dialog is shown as usual.
  if (event->type() == QEvent::Show && watched != this && isVisible()) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    // Once the dialog has its place.
    if (dialog && dialog->isWindow() && dialog->isModal())
      QTimer::singleShot(0, this, [this] { KeepClear(); });
    return false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    close();
    // The key is consumed, so the focused child does not also act on Esc.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmHelp::closeEvent(QCloseEvent* event) {
  // The shown page is dropped on close. The next ShowTextFile loads its file afresh.
  RichEdit1->clear();
  QWidget::closeEvent(event);
}

void InstallHelpViewer(QtUi& ui) {
  // Only one viewer is made, however often this is called.
  if (!frmHelp) frmHelp = new TfrmHelp;
  ui.helpPageHandler = [](const std::string& page) {
    // After ReleaseHelpViewer the pointer is null, so later page requests do nothing.
    if (frmHelp) frmHelp->ShowTextFile(HelpDir + page);
  };
}

void ReleaseHelpViewer() {
  // frmHelp is nulled after deletion so the page handler and later installs see that no viewer
  // exists.
  delete frmHelp;
  frmHelp = nullptr;
}

}  // namespace qn
