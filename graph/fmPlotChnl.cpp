/*
 * A modal dialog that plots one slot's values against another's as a point cloud, with draggable
 * handle squares for an ellipse aid and read-outs of both values under the mouse. FormCreate takes
 * the ranges from PlotRangesNow, draws the cloud, places the handles and the ellipse, and moves
 * the handle widgets to the points kept in handles_. Pressing a handle goes to PressHandle, and a
 * release over a handle or the image lets ReleaseHandle move it. paintEvent redraws the axes onto
 * form_ at the window's pixel ratio each time; the cloud lives on the image's canvas, which
 * FollowPixelRatio redraws when the ratio changes. ShowNames sizes the labels, read-outs and
 * buttons from the two slot captions and widens the window to fit.
 */
#include "graph/fmPlotChnl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "engine/QNglobal.h"
#include "graph/ChanImageWidget.h"
#include "graph/FitText.h"
#include "graph/core/QNGrWnd.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmPlotChnl1againstChnl2* frmPlotChnl1againstChnl2 = nullptr;

namespace {

constexpr int kFormWidth = 546;
constexpr int kFormHeight = 510;

// Red goes in the low byte, green in the next and blue in the third.
TColor ToTColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
         static_cast<TColor>(c.blue()) << 16;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(r);
  // Not auto-default, so a focused button does not take Return. keyPressEvent sends Return to OK
  // from anywhere.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

PlotHandleShape::PlotHandleShape(QWidget* parent, const char* name, uint8_t c) : QFrame(parent), code(c) {
  setObjectName(name);
  resize(kHandleSize, kHandleSize);
  setAutoFillBackground(true);
  setStyleSheet("background: white; border: 1px solid black;");
}

void PlotHandleShape::mousePressEvent(QMouseEvent* event) {
  // Reports only which handle was pressed; the owner keeps the drag state.
  if (pressed) pressed(code);
  event->accept();
}

void PlotHandleShape::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Reports where the button was released, as the event gives the point.
  if (released) released(p.x(), p.y());
  event->accept();
}

TfrmPlotChnl1againstChnl2::TfrmPlotChnl1againstChnl2(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmPlotChnl1againstChnl2");
  setWindowTitle("Plot channel against channel");
  setFixedSize(kFormWidth, kFormHeight);
  formColour_ = ToTColor(palette().color(QPalette::Window));
  form_.Resize(width(), height(), formColour_);
  form_.font.color = clBlack;

  // The image takes 80% of the window each way: 437 by 408 logical pixels.
  const int imageWidth = Round(0.8 * kFormWidth), imageHeight = Round(0.8 * kFormHeight);
  imgPlotChnlChnl = new ChanImageWidget(this, "imgPlotChnlChnl", QRect(0, 0, imageWidth, imageHeight));
  imgPlotChnlChnl->setCursor(Qt::CrossCursor);
  imgPlotChnlChnl->setMouseTracking(true);
  connect(imgPlotChnlChnl, &ChanImageWidget::mouseMoved, this, [this](QMouseEvent* e) {
    imgPlotChnlChnlMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  });
  connect(imgPlotChnlChnl, &ChanImageWidget::mouseReleased, this, [this](QMouseEvent* e) {
    shpCrclTopMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
  });

  // Below the x axis labels: the two names with their read-outs and the
  // buttons, placed once the names are known.
  lblChannel1 = new QLabel(this);
  lblChannel1->setObjectName("lblChannel1");
  edtValChn1 = new QLineEdit(this);
  edtValChn1->setObjectName("edtValChn1");
  lblChannel2 = new QLabel(this);
  lblChannel2->setObjectName("lblChannel2");
  edtValChn2 = new QLineEdit(this);
  edtValChn2->setObjectName("edtValChn2");
  btnResetCircle = MakeButton(this, "btnResetCircle", "Reset circle", QRect());
  btnOK = MakeButton(this, "btnOK", "OK", QRect());
  btnOK->setDefault(true);
  btnHelp = MakeButton(this, "btnHelp", "Help", QRect());
  connect(btnOK, &QPushButton::clicked, this, &TfrmPlotChnl1againstChnl2::btnOKClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmPlotChnl1againstChnl2::btnHelpClick);
  connect(btnResetCircle, &QPushButton::clicked, this, &TfrmPlotChnl1againstChnl2::btnResetCircleClick);

  shpCrclLeft = new PlotHandleShape(this, "shpCrclLeft", hdLeft);
  shpCrclRight = new PlotHandleShape(this, "shpCrclRight", hdRight);
  shpCrclTop = new PlotHandleShape(this, "shpCrclTop", hdTop);
  shpCrclBott = new PlotHandleShape(this, "shpCrclBott", hdBottom);
  shpAussen = new PlotHandleShape(this, "shpAussen", hdOuterRing);
  shpAussen->setStyleSheet("background: yellow; border: 1px solid black;");
  shpInnen = new PlotHandleShape(this, "shpInnen", hdInnerRing);
  shpInnen->hide();
  for (PlotHandleShape* s : {shpCrclLeft, shpCrclRight, shpCrclTop, shpCrclBott, shpAussen, shpInnen}) {
    s->pressed = [this](uint8_t code) { shpCrclBottMouseDown(code); };
    s->released = [this](int x, int y) { shpCrclTopMouseUp(x, y); };
    // Raised above the image so the handles get the mouse where they overlap it.
    s->raise();
  }
  // The captions follow Chnl1Slot and Chnl2Slot, while the plot is drawn from PlotChnl1Slot and
  // PlotChnl2Slot.
  Chnl1Slot = PlotChnl1Slot;
  Chnl2Slot = PlotChnl2Slot;
  ShowNames();
  FollowPixelRatio();
  FormCreate();
}

TfrmPlotChnl1againstChnl2::~TfrmPlotChnl1againstChnl2() {
  if (frmPlotChnl1againstChnl2 == this) frmPlotChnl1againstChnl2 = nullptr;
}

void TfrmPlotChnl1againstChnl2::SetSlots(int32_t chnl1Slot, int32_t chnl2Slot) {
  Chnl1Slot = chnl1Slot;
  Chnl2Slot = chnl2Slot;
  ShowNames();
  update();
}

void TfrmPlotChnl1againstChnl2::ShowNames() {
  const std::string& name1 = SlotRecs[Chnl1Slot].Caption;
  const std::string& name2 = SlotRecs[Chnl2Slot].Caption;
  // Nothing is laid out again while both captions are the ones already shown. This keeps the call
  // from paintEvent cheap.
  if (namesShown_ && name1 == names_[0] && name2 == names_[1]) return;
  namesShown_ = true;
  names_[0] = name1;
  names_[1] = name2;
  // The names column is as wide as the wider name, so that names which
  // differ only at their end read apart; the read-outs and buttons follow
  // it and the window widens with it, as far as its screen allows.
  const int row1 = imgPlotChnlChnl->height() + 32, row2 = row1 + 32;
  const int valueWidth = std::max(150, EditWidthFor(edtValChn1, kWidestGeneralNumber));
  // others is the fixed width right of the names column. With valueWidth 150 it comes to 408.
  const int others = 4 + valueWidth + 8 + 110 + 20 + 100 + 16;
  // room is what the screen leaves for names after the frame, an 8-pixel margin and the other
  // controls. It is never below 120.
  const int room = std::max(
      120, ScreenArea(this).width() - FrameMargins(this).left() - FrameMargins(this).right() - 8 - others);
  int nameWidth = 120;
  for (QLabel* l : {lblChannel1, lblChannel2}) {
    const std::string& name = l == lblChannel1 ? name1 : name2;
    l->setText(ToQ(name));
    nameWidth = std::max(nameWidth, l->sizeHint().width());
  }
  nameWidth = std::min(nameWidth, room);
  for (QLabel* l : {lblChannel1, lblChannel2}) {
    // A name wider than any screen keeps its start and its end.
    const QString full = ToQ(l == lblChannel1 ? name1 : name2);
    const bool cut = l->sizeHint().width() > nameWidth;
    // Names wider than room lose their middle and get the full name as a tooltip. Names that fit
    // have no tooltip.
    if (cut) l->setText(l->fontMetrics().elidedText(full, Qt::ElideMiddle, nameWidth - 4));
    l->setToolTip(cut ? full : QString());
  }
  lblChannel1->setGeometry(8, row1, nameWidth, 21);
  lblChannel2->setGeometry(8, row2, nameWidth, 21);
  const int valueLeft = 8 + nameWidth + 4;
  edtValChn1->setGeometry(valueLeft, row1, valueWidth, 21);
  edtValChn2->setGeometry(valueLeft, row2, valueWidth, 21);
  // Buttons start at 300 and 430 at least. With 120-wide names and 150-wide read-outs the value
  // edits start at 132, and both buttons sit at exactly those minimums. The window then stays at
  // 546 wide.
  const int resetLeft = std::max(300, valueLeft + valueWidth + 8);
  btnResetCircle->setGeometry(resetLeft, row1, 110, 25);
  const int okLeft = std::max(430, resetLeft + 110 + 20);
  btnOK->setGeometry(okLeft, row1, 100, 25);
  btnHelp->setGeometry(okLeft, row2, 100, 25);
  setFixedSize(std::max(kFormWidth, okLeft + 100 + 16), kFormHeight);
}

void TfrmPlotChnl1againstChnl2::FollowPixelRatio() {
  const double ratio = devicePixelRatioF();
  Canvas& image = imgPlotChnlChnl->image.canvas;
  // Nothing is redrawn while both canvases already have the window's ratio.
  if (ratio == image.pixelRatio && ratio == form_.pixelRatio) return;
  // form_ only learns the ratio here. paintEvent resizes it to match.
  form_.pixelRatio = ratio;
  const auto device = [ratio](int logical) { return Round(logical * ratio); };
  // SetPixels gives the image new pixels, so the cloud and ellipse must be drawn again when a plot
  // was shown.
  imgPlotChnlChnl->SetPixels(device(imgPlotChnlChnl->width()), device(imgPlotChnlChnl->height()), ratio);
  update();
  if (!drawn_) return;
  // The same plot in the new pixels; a range of nothing has had its message.
  if (ranges_.XHi - ranges_.XLo != 0 && ranges_.YHi - ranges_.YLo != 0)
    DrawPlotCloud(image, PlotChnl1Slot, PlotChnl2Slot, ranges_);
  DrawEllipseAid(image);
  imgPlotChnlChnl->image.Repaint();
}

void TfrmPlotChnl1againstChnl2::FormCreate() {
  Canvas& image = imgPlotChnlChnl->image.canvas;
  ranges_ = PlotRangesNow(PlotChnl1Slot, PlotChnl2Slot);
  // The cloud comes first so the ellipse aid is drawn over it. The ring handles are placed only
  // after the ellipse.
  DrawPlotCloud(image, PlotChnl1Slot, PlotChnl2Slot, ranges_);
  PlaceHandles(handles_);
  DrawEllipseAid(image);
  PlaceRingHandles(handles_);
  ShowHandles();
  drawn_ = true;
  imgPlotChnlChnl->image.Repaint();
  update();
}

void TfrmPlotChnl1againstChnl2::ShowHandles() {
  // Handle points are in the image's coordinates. Because the image sits at the window's origin,
  // they serve as the widgets' positions.
  const auto at = [](PlotHandleShape* s, Point p) { s->move(p.x, p.y); };
  at(shpCrclLeft, handles_.Left);
  at(shpCrclRight, handles_.Right);
  at(shpCrclTop, handles_.Top);
  at(shpCrclBott, handles_.Bottom);
  at(shpAussen, handles_.Outer);
  at(shpInnen, handles_.Inner);
}

void TfrmPlotChnl1againstChnl2::btnOKClick() { done(mrOk); }
void TfrmPlotChnl1againstChnl2::btnCancelClick() { done(mrCancel); }
void TfrmPlotChnl1againstChnl2::reject() { btnCancelClick(); }
void TfrmPlotChnl1againstChnl2::btnHelpClick() { ui().ShowHelpPage("frmPlotChnlChnl.rtf"); }

void TfrmPlotChnl1againstChnl2::btnResetCircleClick() {
  ResetCircle(handles_, imgPlotChnlChnl->image.canvas);
  ShowHandles();
  imgPlotChnlChnl->image.Repaint();
}

void TfrmPlotChnl1againstChnl2::shpCrclBottMouseDown(uint8_t code) { PressHandle(code); }

void TfrmPlotChnl1againstChnl2::shpCrclTopMouseUp(int x, int y) {
  // ReleaseHandle returning false means nothing moved, so the widgets and image stay as they are.
  if (!ReleaseHandle(handles_, imgPlotChnlChnl->image.canvas, x, y)) return;
  ShowHandles();
  imgPlotChnlChnl->image.Repaint();
}

void TfrmPlotChnl1againstChnl2::imgPlotChnlChnlMouseMove(int x, int y) {
  std::string v1, v2;
  // When PlotReadOut answers false, the edits keep the last values shown.
  if (!PlotReadOut(ranges_, x, y, imgPlotChnlChnl->width(), imgPlotChnlChnl->height(), v1, v2,
                   DecimalSeparator))
    return;
  edtValChn1->setText(ToQ(v1));
  edtValChn2->setText(ToQ(v2));
}

void TfrmPlotChnl1againstChnl2::paintEvent(QPaintEvent*) {
  ShowNames();
  // The axes are part of every paint, so no repaint of the window loses
  // them; they are drawn in the screen's pixels beside the image's.
  const double ratio = form_.pixelRatio;
  // Resized with the form colour on each paint, so old tick labels never remain.
  form_.Resize(Round(width() * ratio), Round(height() * ratio), formColour_);
  form_.pen = Pen{};
  const Canvas& image = imgPlotChnlChnl->image.canvas;
  // The image canvas is in device pixels and its widget sits at the origin. Its width and height
  // are therefore where its right and bottom edges lie on form_.
  const int w = image.Width(), h = image.Height();
  DrawYTicksOnForm(w, 0, form_, ranges_.YHi, ranges_.YLo, formColour_, clBlack, h);
  form_.pen = Pen{};
  DrawXTicksOnForm(h, w, 0, form_, ranges_.XHi, ranges_.XLo, clBlack, formColour_);
  QPainter p(this);
  QImage shown = CanvasImage(static_cast<const Canvas&>(form_));
  // form_ is in device pixels; the ratio makes drawImage fit it to the logical window.
  shown.setDevicePixelRatio(ratio);
  p.drawImage(0, 0, shown);
}

bool TfrmPlotChnl1againstChnl2::event(QEvent* e) {
  // Both events only call FollowPixelRatio, whose early return makes a repeated call cheap.
  if (e->type() == QEvent::ScreenChangeInternal) FollowPixelRatio();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (e->type() == QEvent::DevicePixelRatioChange) FollowPixelRatio();
#endif
  return QDialog::event(e);
}

void TfrmPlotChnl1againstChnl2::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // It may open on another screen than the one it was made for.
  FollowPixelRatio();
}

void TfrmPlotChnl1againstChnl2::keyPressEvent(QKeyEvent* event) {
  // Return and Enter press OK and Esc presses Cancel, whichever control has the focus.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    btnCancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qn
