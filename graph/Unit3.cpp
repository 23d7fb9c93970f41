// Setting up the graph window: images, controls, placement, first focus.

#include "graph/Unit3.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "engine/QNFLoad.h"
#include "engine/QNtemp.h"
#include "graph/ChanImageWidget.h"
#include "graph/FitText.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/CursorLines.h"
#include "graph/core/Layout.h"
#include "graph/core/MouseState.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {

// Set by the constructor and cleared by the destructor only while it still points at that window.
// GraphWindowOpen reads it, and CloseGraphWindowNoQuery deletes through it.
TForm3* Form3 = nullptr;

namespace {

// Design-time sizes; the placement rules give only positions and widths.
constexpr int kEditHeight = 17;
// The shape buttons sit side by side, each one pixel wider than this height: button k starts at x
// = 8 + 23k, so the sixth starts at 123.
constexpr int kSpeedButtonSize = 22;
// Space between the right edge of the mouse read-outs and the check boxes beside them.
constexpr int kReadOutGap = 6;

// ImageRect's right and bottom edges are exclusive: Left 10 and Right 110 give a width of 100.
QRect Bounds(const ImageRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// The logical rectangle sizes the widget and the device rectangle sizes its canvas. At ratio 2, a
// pane 100 logical pixels wide gets 200 canvas pixels. Slots with no image pass null and are
// skipped.
void FitImage(ChanImageWidget* w, const ImageRect& logical, const ImageRect& device) {
  if (!w) return;
  w->setGeometry(Bounds(logical));
  w->SetPixels(device.Right - device.Left, device.Bottom - device.Top, PixelRatio);
}

template <typename W>
W* Make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

// Read-outs take no focus, so Tab moves only among the slots' focus targets.
QLineEdit* ReadOut(QWidget* parent, const char* name, const char* hint) {
  auto* e = Make<QLineEdit>(parent, name);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setToolTip(hint);
  return e;
}

// Sized to the caption here, so placement code can use the width (labelLeftOf puts the label's
// right edge just left of its edit).
QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* l = Make<QLabel>(parent, name);
  l->setText(caption);
  l->adjustSize();
  return l;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* c = Make<QCheckBox>(parent, name);
  c->setText(caption);
  c->setToolTip(hint);
  c->adjustSize();
  return c;
}

}  // namespace

// ------------------------------------------------------------------ focus

FocusTarget::FocusTarget(QWidget* parent) : QWidget(parent) {
  // A zero-size widget that still takes keyboard focus, so a channel slot can be a tab stop
  // without being seen.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  resize(0, 0);
}

void FocusTarget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Only a move made by the user or by code switches slots. Window activation, popups and the menu
  // bar fall to default and leave the active slot as it is.
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::OtherFocusReason:
    case Qt::ShortcutFocusReason: emit entered(); break;
    default: break;
  }
}

// --------------------------------------------------------------- routines

// The routines that need the window's controls.
class TForm3::Routines final : public GraphRoutines {
 public:
  explicit Routines(TForm3* form) : form_(form) {}
  void ShowHintButton(bool visible) override { form_->btnHint->setVisible(visible); }
  void CrosslinesFollowActiveSlot() override {
    // Re-runs the check box's handler so the crosslines follow the slot that is now active;
    // nothing happens while the box is off.
    if (form_->cbxCrosslines->isChecked()) form_->chxCrossLinesClick();
  }

 private:
  TForm3* form_;
};

// ----------------------------------------------------------------- window

TForm3::TForm3(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  setObjectName("TForm3");
  // Closing deletes the window, so the destructor runs and clears Form3 and the hooks.
  setAttribute(Qt::WA_DeleteOnClose);
  MarkProgramWindow(this);
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  client_ = new QWidget(this);
  client_->setObjectName("ClientArea");
  setCentralWidget(client_);
  // Form3 is set before the controls are built and FormCreate runs, so code reached from there
  // that uses Form3 finds this window.
  Form3 = this;
  routines_ = new Routines(this);
  SetRoutines(routines_);
  BuildControls();
  BuildMenu();
  // The hooks write into the read-out edits, so they are installed only after BuildControls has
  // made them.
  InstallResultHooks();
  FormCreate();
  InstallKeyPreview();
}

// The engine hands its read-outs and the event integral to the window's edits.
void TForm3::InstallResultHooks() {
  SetCursorReadoutHook([this](const CursorReadouts& r) {
    auto put = [](QLineEdit* edit, const std::optional<std::string>& text) {
      // An edit is written only when both it and its text exist; an empty optional leaves what the
      // edit shows unchanged.
      if (edit && text) edit->setText(ToQ(*text));
    };
    put(EdLCurYval, r.EdLCurYval);
    put(EdRCurYval, r.EdRCurYval);
    put(EdLCurTime, r.EdLCurTime);
    put(EdRCurTime, r.EdRCurTime);
    put(edtLCurDate, r.edtLCurDate);
    put(edtRCurDate, r.edtRCurDate);
    put(edtDiffF5F4, r.edtDiffF5F4);
  });
  SetTempResultHook([this](double integral) {
    if (edtRes1) edtRes1->setText(ToQ(FloatToStrFixed(integral, 0, 4, DecimalSeparator)));
  });
}

TForm3::~TForm3() {
  // The print dialog refers to the printer, which goes with the members.
  delete PrintDialog1;
  PrintDialog1 = nullptr;
  // Unhooked first, so the engine cannot write into edits that are about to go.
  SetCursorReadoutHook(nullptr);
  SetTempResultHook(nullptr);
  // The images go before the routines that know the controls.
  for (ChanImageWidget*& w : imageWidgets_) {
    delete w;
    w = nullptr;
  }
  delete totalImageWidget_;
  delete totalTimeScaleWidget_;
  // Routines are unregistered only while they are still the current ones.
  if (&qn::Routines() == routines_) SetRoutines(nullptr);
  delete routines_;
  if (Form3 == this) {
    Form3 = nullptr;
    // Back to the logical layout for the next window.
    ApplyPixelRatio(1.0);
  }
}

void TForm3::BuildControls() {
  QWidget* p = client_;
  EdLCurYval = ReadOut(p, "EdLCurYval", "Left (F4) cursor value");
  EdLCurTime = ReadOut(p, "EdLCurTime", "Left (F4) cursor time");
  edtLCurDate = ReadOut(p, "edtLCurDate", "Left (F4) cursor date");
  EdRCurYval = ReadOut(p, "EdRCurYval", "Right (F5) cursor value");
  EdRCurTime = ReadOut(p, "EdRCurTime", "Right (F5) cursor time");
  edtRCurDate = ReadOut(p, "edtRCurDate", "Right (F5) cursor date");
  edtDiffF5F4 = ReadOut(p, "edtDiffF5F4", "Time F5 - F4");
  edtMausY = ReadOut(p, "edtMausY", "Mouse pos. value");
  edtMausTime = ReadOut(p, "edtMausTime", "Mouse pos time");
  edtMausDate = ReadOut(p, "edtMausDate", "Mouse pos date");
  lblF4 = Label(p, "lblF4", "F4");
  lblF5 = Label(p, "lblF5", "F5");
  lblM = Label(p, "lblM", "M");
  lblF5F4 = Label(p, "lblF5F4", "F5 - F4");
  chxDiff = CheckBox(p, "chxDiff", "Diff.", "Display differences to prec. mouse click");
  chxAlterData = CheckBox(p, "chxAlterData", "Alter", "Careful ! Change data by mouse click!");
  cbxCrosslines = CheckBox(p, "cbxCrosslines", "Crosslines", "Mouse as crosslines");
  connect(cbxCrosslines, &QCheckBox::clicked, this, [this] { chxCrossLinesClick(); });

  gboResults = Make<QGroupBox>(p, "gboResults");
  gboResults->setTitle("Results");
  edtRes1 = ReadOut(gboResults, "edtRes1", "");
  lblRes1 = Label(gboResults, "lblRes1", "Integral");
  lblUnitRes1 = Label(gboResults, "lblUnitRes1", "[min*deg]");
  static const char* const kShapeNames[6] = {"SpeedBtnV", "SpeedBtnU",        "SpeedBtnY",
                                             "SpeedBtnW", "SpeedBtnParabola", "SpeedBtnNull"};
  static const char* const kShapeHints[6] = {" V-shape",     "U-shape",        "Y-shape",
                                             "W dive shape", "Parabola-shape", "No category"};
  // Exclusive, so checking one shape unchecks the others. Each button's id in the group is its
  // index k.
  shapeGroup_ = new QButtonGroup(this);
  shapeGroup_->setExclusive(true);
  for (int k = 0; k < 6; ++k) {
    auto* b = Make<QToolButton>(gboResults, kShapeNames[k]);
    b->setToolTip(kShapeHints[k]);
    b->setCheckable(true);
    b->setGeometry(8 + k * (kSpeedButtonSize + 1), 16, kSpeedButtonSize + 1, kSpeedButtonSize);
    b->setProperty("tag", k);
    // All six start hidden; Make shows none of them.
    b->hide();
    shapeGroup_->addButton(b, k);
    ShapeButtons[k] = b;
  }
  SpeedBtnV = ShapeButtons[0];
  SpeedBtnV->setChecked(true);

  btnHint = Make<QPushButton>(p, "btnHint");
  btnHint->setText("Hint");
  btnHint->adjustSize();
  btnHint->hide();
  btnHalt = Make<QPushButton>(p, "btnHalt");
  btnHalt->setText("Halt");
  btnHalt->setToolTip("Stop process");
  btnHalt->adjustSize();
  connect(btnHint, &QPushButton::clicked, this, &TForm3::btnHintClick);
  connect(btnHalt, &QPushButton::clicked, this, &TForm3::btnHaltClick);
  // All six share one handler; each carries its index in the "tag" property.
  for (QToolButton* b : ShapeButtons) connect(b, &QToolButton::clicked, this, &TForm3::SpeedBtnVClick);

  spdCtrlF6 = Make<QToolButton>(p, "spdCtrlF6");
  spdCtrlF6->setToolTip("Fetch F4, F5");
  spdCtrlF6->setText("F4F5");
  spdShF3 = Make<QToolButton>(p, "spdShF3");
  spdShF3->setToolTip("Jump F1 F2");
  spdShF3->setText("F1F2");
  for (QToolButton* b : {spdCtrlF6, spdShF3}) {
    b->setFocusPolicy(Qt::NoFocus);
    // Sized to their text, and all the same height as a shape button.
    b->resize(b->sizeHint().width(), kSpeedButtonSize);
  }

  ProgressBar1 = Make<QProgressBar>(p, "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  lblProgress = Label(p, "lblProgress", "");

  edtFoc = new FocusTarget(p);
  edtFoc->setObjectName("edtFoc");
  // Click focus overrides the StrongFocus set by FocusTarget, so Tab never stops here.
  edtFoc->setFocusPolicy(Qt::ClickFocus);
}

void TForm3::FormCreate() {
  // Shows the wait cursor for the rest of the function, early return included.
  HourGlass hourGlass;
  ProgressBar1->hide();

  SetStartViewTimes();
  ChannelCount = CountChannelFiles(SlotPresent);
  // A non-zero answer means the panes could not be laid out. Returning here leaves created_ false,
  // so OpenGraphWindow deletes the window again.
  if (LayoutPanes(PaneUnitHeight, ChannelCount)) {
    ui().ShowMessage("Error. Delete file $KZ...$.&&& and try again");
    return;
  }
  TakeLogicalRects();
  // The logical rectangles are taken first, because applying the ratio derives the device
  // rectangles from them.
  ApplyPixelRatio(devicePixelRatioF());
  // The first present slot with a non-zero weight becomes active; if there is none, ActiveSlot
  // keeps its value.
  for (int s = 0; s < kSlotCount; ++s) {
    if (SlotPresent[s] && SlotRecs[s].WndSze > 0) {
      ActiveSlot = s;
      break;
    }
  }

  totalImageWidget_ = MakeImage("TotalImage", LogicalRects.total, TotalImageRect);
  TotalImage = &totalImageWidget_->image;
  // The total window is drawn right away, before any other image exists.
  DrawTotalWindow();
  totalTimeScaleWidget_ = MakeImage("TotalimgTimeScale", LogicalRects.totalTimeScale, TotalTimeScaleRect);
  TotalimgTimeScale = &totalTimeScaleWidget_->image;
  imageWidgets_[kTimeAxisImage] = MakeImage("imgTime", LogicalRects.time, TimeImageRect);
  ChanImages[kTimeAxisImage] = &imageWidgets_[kTimeAxisImage]->image;

  PlaceControls();
  RedrawFlags = rdWindowCreated;
  MenuStart();
  setWindowTitle(AnalysisType == 3 ? "Quarnel Stom. Temp. Analysis, Graph Window" : "Quarnel, Graph Window");
  // Pane and scale images come last, after the placement and redraw flags they depend on.
  CreateChannelImages();
  created_ = true;
}

ChanImageWidget* TForm3::MakeImage(const std::string& name, const ImageRect& logical,
                                   const ImageRect& device) {
  auto* w = new ChanImageWidget(client_, name, Bounds(logical));
  FitImage(w, logical, device);
  BindImageMouse(w);
  w->show();
  return w;
}

void TForm3::FollowPixelRatio() {
  const double ratio = devicePixelRatioF();
  // Before creation there are no widgets to fit, and an unchanged ratio needs nothing.
  if (!created_ || ratio == PixelRatio) return;
  ApplyPixelRatio(ratio);
  for (int s = 0; s < kSlotCount; ++s) {
    FitImage(imageWidgets_[kPaneImage + s], LogicalRects.panes[s], PaneRects[s]);
    FitImage(imageWidgets_[kScaleImage + s], LogicalRects.scales[s], ScaleRects[s]);
  }
  FitImage(totalImageWidget_, LogicalRects.total, TotalImageRect);
  FitImage(totalTimeScaleWidget_, LogicalRects.totalTimeScale, TotalTimeScaleRect);
  FitImage(imageWidgets_[kTimeAxisImage], LogicalRects.time, TimeImageRect);
  DrawTotalWindow();
  // Before the first showing, the showing draws the rest (its marks once).
  if (shownOnce_) RedrawAll();
}

void TForm3::PlaceControls() {
  const int L = ScreenWidthPart(0.08);
  auto placeEdit = [L](QLineEdit* e, int left, int top) { e->setGeometry(left, top, L, kEditHeight); };
  // The label's right edge ends 2 pixels left of its edit, top aligned.
  auto labelLeftOf = [](QLabel* l, QWidget* e) { l->move(e->x() - l->width() - 2, e->y()); };

  placeEdit(EdLCurYval, ScreenWidthPart(0.04), ScreenHeightPart(0.83));
  // Rows are 17 pixels apart, the edit height, so the three read-outs stack without a gap.
  placeEdit(EdLCurTime, ScreenWidthPart(0.04), EdLCurYval->y() + 17);
  placeEdit(edtLCurDate, EdLCurYval->x(), EdLCurYval->y() + 34);
  labelLeftOf(lblF4, EdLCurYval);
  placeEdit(EdRCurYval, ScreenWidthPart(0.72), ScreenHeightPart(0.83));
  placeEdit(EdRCurTime, ScreenWidthPart(0.72), EdRCurYval->y() + 17);
  placeEdit(edtRCurDate, EdRCurYval->x(), EdRCurYval->y() + 34);
  labelLeftOf(lblF5, EdRCurYval);
  lblProgress->move(ScreenWidthPart(0.8), ScreenHeightPart(0.83));
  placeEdit(edtMausY, ScreenWidthPart(0.16), ScreenHeightPart(0.83));
  placeEdit(edtMausTime, edtMausY->x(), edtMausY->y() + 17);
  placeEdit(edtMausDate, edtMausY->x(), edtMausY->y() + 34);
  for (QLineEdit* e : {edtMausY, edtMausTime, edtMausDate}) e->clear();
  labelLeftOf(lblM, edtMausY);
  btnHint->move(ScreenWidthPart(0.84), ScreenHeightPart(0.83));
  btnHalt->move(btnHint->x(), btnHint->y() + btnHint->height() + 1);
  btnHalt->hide();
  // The boxes keep clear of the mouse read-outs, not a pixel beside them.
  chxDiff->move(edtMausY->x() + edtMausY->width() + kReadOutGap, edtMausY->y() + 5);
  chxAlterData->move(chxDiff->x(), chxDiff->y() + chxDiff->height() + 5);
  cbxCrosslines->move(chxDiff->x(), chxAlterData->y() + chxAlterData->height() + 5);
  // Placed 22 pixels right of the Diff. box, level with the mouse value read-out.
  placeEdit(edtDiffF5F4, chxDiff->x() + chxDiff->width() + 22, edtMausY->y());
  edtDiffF5F4->clear();
  // Centred under the edit: an edit 150 wide and a label 40 wide give an offset of 55.
  lblF5F4->move(edtDiffF5F4->x() + (edtDiffF5F4->width() - lblF5F4->width()) / 2,
                edtDiffF5F4->y() + edtDiffF5F4->height() + 1);
  // Just right of the total image, with their bottoms level with the total time scale's bottom.
  spdCtrlF6->move(LogicalRects.total.Right + 3, LogicalRects.totalTimeScale.Bottom - spdCtrlF6->height());
  spdShF3->move(spdCtrlF6->x() + spdCtrlF6->width(), spdCtrlF6->y());
  MouseState.DownX = 0;
  MouseState.DownY = 0;
  gboResults->setGeometry(ScreenWidthPart(0.43), ScreenHeightPart(0.82), ScreenWidthPart(0.25),
                          ScreenHeightPart(0.08));
  placeEdit(edtRes1, ScreenWidthPart(0.1), SpeedBtnV->height() + 13);
  edtRes1->clear();
  lblRes1->move(edtRes1->x() - L, edtRes1->y());
  lblUnitRes1->move(edtRes1->x() + edtRes1->width() + 5, edtRes1->y());
  // On a low screen the edit's fixed offset reaches below a twelfth of the
  // screen: the box grows to hold it whole.
  GrowToHold(gboResults, 4);
  ProgressBar1->setGeometry(ScreenWidthPart(0.8), ScreenHeightPart(0.83) + 20, ScreenWidthPart(0.09),
                            kEditHeight);
}

void TForm3::ReleaseChannelImages() {
  for (int s = 0; s < kSlotCount; ++s) {
    // Both of a slot's widgets go, and their ChanImages entries are nulled with them.
    for (int k : {kPaneImage + s, kScaleImage + s}) {
      delete imageWidgets_[k];
      imageWidgets_[k] = nullptr;
      ChanImages[k] = nullptr;
    }
    delete FocusEdits[s];
    FocusEdits[s] = nullptr;
  }
}

void TForm3::CreateChannelImages() {
  // Images and focus targets of an earlier layout go first, so no freed
  // image and no extra focus target stays reachable.
  ReleaseChannelImages();
  FocusTarget* previous = nullptr;
  for (int i = 0; i < kSlotCount; ++i) {
    // Absent or zero-weight slots get no pane, scale or focus target, so their entries stay null.
    if (!SlotPresent[i] || SlotRecs[i].WndSze == 0) continue;
    ChanImageWidget* pane = MakeImage("image" + std::to_string(i), LogicalRects.panes[i], PaneRects[i]);
    pane->setCursor(Qt::CrossCursor);
    imageWidgets_[kPaneImage + i] = pane;
    ChanImages[kPaneImage + i] = &pane->image;

    auto* focus = new FocusTarget(client_);
    focus->setObjectName(QStringLiteral("FocusEdit%1").arg(i));
    focus->setProperty("tag", 0);
    connect(focus, &FocusTarget::entered, this, &TForm3::NextChannelSlot);
    focus->show();
    // Links the focus targets in slot order, so Tab steps from one shown slot to the next.
    if (previous) QWidget::setTabOrder(previous, focus);
    previous = focus;
    FocusEdits[i] = focus;

    ChanImageWidget* scale = MakeImage("imageSc" + std::to_string(i), LogicalRects.scales[i], ScaleRects[i]);
    imageWidgets_[kScaleImage + i] = scale;
    ChanImages[kScaleImage + i] = &scale->image;
  }
}

void TForm3::RedrawAll() { qn::RedrawAll(); }

void TForm3::NextChannelSlot() { qn::NextChannelSlot(); }

bool TForm3::event(QEvent* e) {
  if (e->type() == QEvent::ScreenChangeInternal) FollowPixelRatio();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (e->type() == QEvent::DevicePixelRatioChange) FollowPixelRatio();
#endif
  if (e->type() == QEvent::WindowActivate) {
    // The first activation enters the lowest shown slot's focus target, as a
    // window's first tab stop gets the focus.
    if (!activatedOnce_) {
      activatedOnce_ = true;
      // Only when nothing has focus yet, so a focus set elsewhere is kept.
      if (!focusWidget()) {
        for (FocusTarget* f : FocusEdits) {
          if (!f) continue;
          f->setFocus(Qt::OtherFocusReason);
          break;
        }
      }
    }
    // The first activation also counts, after the focus has been placed.
    if (CountsAsActivation(this)) FormActivate();
  }
  return QMainWindow::event(e);
}

void TForm3::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Spontaneous shows come from the window system (for example, restoring from minimised); only
  // the first show requested by code does this.
  if (!e->spontaneous() && !shownOnce_) {
    // The window may open on another screen than the one it was made for.
    FollowPixelRatio();
    shownOnce_ = true;
    RedrawAll();
  }
}

// ------------------------------------------------------------ module hooks

QWidget* OpenGraphWindow(QWidget* owner) {
  auto* w = new TForm3(owner);
  // Created() is false when the layout failed in FormCreate.
  if (!w->Created()) {
    delete w;
    return nullptr;
  }
  w->showMaximized();
  return w;
}

bool GraphWindowOpen() { return Form3 != nullptr; }

// With no window open this deletes null and does nothing; otherwise the destructor clears Form3.
void CloseGraphWindowNoQuery() { delete Form3; }

}  // namespace qn
