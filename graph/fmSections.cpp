/*
 * Two windows over the section buffers. The store dialog has one check box per buffer, ticked from
 * SectionBuffers. Ticking a box stores the F4..F5 section in that buffer at once, and OK passes
 * every box's state to MarkStoredBuffers. The overwrite window is modeless, stays on top and frees
 * itself when closed. It has a radio button per buffer, enabled only for stored ones, and works in
 * two OK presses: the first previews, the second fixes the data and closes. It places itself near
 * the screen's top right, clear of the graph window's controls; both windows register in globals
 * that they clear.
 */
#include "graph/fmSections.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <vector>

#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "platform/NumText.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmStoreSection* frmStoreSection = nullptr;
TfrmSecOverwrite* frmSecOverwrite = nullptr;

namespace {

const char* const kOverwriteHint =
    "Click into the data channel, move the data section by moving the F4-cursor. Click the 'Fix it'-button "
    "to "
    "replace the data. ";

// The & gives each caption an access key on its number; for example, buffer 3 becomes "Buffer &3".
QString BufferCaption(int i) { return ToQ("Buffer &" + IntToStr(i)); }

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  // Buttons are at least 75 wide, wider if the caption needs it, and always 25 high.
  b->resize(std::max(75, b->sizeHint().width()), 25);
  return b;
}

// What the user watches and uses while placing a section: the F4F5 and
// F1F2 buttons, the overview with its time scale, the y scales and the
// read-outs of F4; then, where there is room, the active pane.
std::vector<QRect> NeededControls(const QWidget* graph) {
  std::vector<QString> names = {"spdCtrlF6",  "spdShF3",    "TotalImage",  "TotalimgTimeScale",
                                "EdLCurYval", "EdLCurTime", "edtLCurDate", "lblF4"};
  // One y scale per slot is added, named imageSc0 onward.
  for (int s = 0; s < kSlotCount; ++s) names.push_back(QString("imageSc%1").arg(s));
  std::vector<QRect> rects;
  for (const QString& name : names) {
    const auto* w = graph->findChild<QWidget*>(name);
    // Hidden or missing controls are skipped, and rects are in global coordinates to match the
    // screen area that PlaceClear works in.
    if (w && w->isVisible()) rects.push_back(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
  }
  return rects;
}

}  // namespace

// ---- Store ------------------------------------------------------------------

TfrmStoreSection::TfrmStoreSection(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmStoreSection");
  setWindowTitle("Store section");
  frmStoreSection = this;

  lblStoreSections = new QLabel("Store section (F4..F5) at ...", this);
  lblStoreSections->setObjectName("lblStoreSections");
  lblStoreSections->adjustSize();
  lblStoreSections->move(20, 20);

  // The guard keeps chkSecBuff1Click from storing anything while the boxes are being built and
  // ticked.
  creating_ = true;
  int right = lblStoreSections->geometry().right();
  for (int i = 0; i < kSectionBufferCount; ++i) {
    auto* box = new QCheckBox(BufferCaption(i), this);
    box->setObjectName(QString("chkSecBuff%1").arg(i));
    box->setLayoutDirection(Qt::RightToLeft);  // text at the left of the box
    box->setGeometry(45, 60 + 25 * i, std::max(90, box->sizeHint().width()), box->sizeHint().height());
    box->setChecked(SectionBuffers[i].Stored);
    // Each box passes its own index, so one handler serves them all.
    connect(box, &QCheckBox::clicked, this, [this, i] { chkSecBuff1Click(i); });
    Boxes[i] = box;
    right = std::max(right, box->geometry().right());
  }
  creating_ = false;

  // The buttons sit 10 below the last row; for example, with 10 buffers, 60 + 250 + 10 = 320.
  const int buttonsTop = 60 + 25 * kSectionBufferCount + 10;
  btnOK = Button(this, "btnOK", "OK");
  btnOK->move(20, buttonsTop);
  btnHelp = Button(this, "btnHelp", "Help");
  btnHelp->move(btnOK->geometry().right() + 10, buttonsTop);
  right = std::max(right, btnHelp->geometry().right());
  // The size leaves 20 pixels right of the rightmost control and 15 below the 25-high buttons.
  setFixedSize(right + 20, buttonsTop + 25 + 15);

  connect(btnOK, &QPushButton::clicked, this, &TfrmStoreSection::btnOKClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmStoreSection::btnHelpClick);
}

TfrmStoreSection::~TfrmStoreSection() {
  if (frmStoreSection == this) frmStoreSection = nullptr;
}

void TfrmStoreSection::chkSecBuff1Click(int i) {
  if (creating_) return;
  // Unticking does nothing here; only OK passes the unticked state on, through MarkStoredBuffers.
  if (Boxes[i]->isChecked()) StoreSectionInBuffer(i);
}

void TfrmStoreSection::btnOKClick() {
  std::array<bool, kSectionBufferCount> ticked{};
  for (int i = 0; i < kSectionBufferCount; ++i) ticked[i] = Boxes[i]->isChecked();
  MarkStoredBuffers(ticked);
  done(mrOk);
}

void TfrmStoreSection::btnHelpClick() { ui().ShowHelpPage("dlgStoreSec.rtf"); }

// ---- Overwrite -----------------------------------------------------------------

TfrmSecOverwrite::TfrmSecOverwrite(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmSecOverwrite");
  setWindowTitle("Overwrite");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  frmSecOverwrite = this;

  const int width = 300;
  Label1 = new QLabel(
      "Overwrite the data  of the active channel - begining at the F4-cursor - by the data stored in  ...",
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(10, 8, width - 20, 64);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // stored counts the buffers holding data; only keeps the last such index and is used only when
  // stored is 1.
  int stored = 0, only = -1;
  for (int j = 0; j < kSectionBufferCount; ++j) {
    auto* b = new QRadioButton(BufferCaption(j), this);
    b->setObjectName(QString("rdbSecBuff%1").arg(j));
    b->setLayoutDirection(Qt::RightToLeft);
    b->setGeometry(35, 80 + 20 * j, std::max(80, b->sizeHint().width()), b->sizeHint().height());
    b->setEnabled(SectionBuffers[j].Stored);
    if (SectionBuffers[j].Stored) {
      ++stored;
      only = j;
    }
    Buttons[j] = b;
  }
  const int below = 80 + 20 * kSectionBufferCount + 8;
  chxMerge = new QCheckBox("Merge", this);
  chxMerge->setObjectName("chxMerge");
  chxMerge->setToolTip("Replace by the highest value");
  chxMerge->setChecked(MergeFlag);
  chxMerge->adjustSize();
  chxMerge->move(35, below);

  // With one stored buffer the choice is made automatically below, so the extra "Press Okay" step
  // is shown only when there are several.
  Label2 = new QLabel(stored > 1 ? QString("Press Okay. ") + kOverwriteHint : QString(kOverwriteHint), this);
  Label2->setObjectName("Label2");
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // heightForWidth makes the wrapped hint fit, and the buttons follow its bottom edge.
  Label2->setGeometry(10, below + 28, width - 20, Label2->heightForWidth(width - 20));

  const int buttonsTop = Label2->geometry().bottom() + 12;
  btnOK = Button(this, "btnOK", "OK");
  btnOK->move(20, buttonsTop);
  btnCancel = Button(this, "btnCancel", "Cancel");
  btnCancel->move(btnOK->geometry().right() + 20, buttonsTop);
  setFixedSize(width, buttonsTop + 25 + 12);

  // Placement comes after setFixedSize because the frame being placed depends on that size.
  PlaceBeside(owner);

  connect(btnOK, &QPushButton::clicked, this, &TfrmSecOverwrite::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmSecOverwrite::btnCancelClick);
  connect(chxMerge, &QCheckBox::clicked, this, &TfrmSecOverwrite::chxMergeClick);

  // With exactly one stored buffer, it is chosen and the first OK press is made here, so the
  // window opens already showing the preview and the Fix it button.
  if (stored == 1) {
    Buttons[only]->setChecked(true);
    btnOKClick();
  }
}

TfrmSecOverwrite::~TfrmSecOverwrite() {
  // Freed with the graph window: nothing left to redraw.
  for (SectionBufRec& b : SectionBuffers) b.Selected = false;
  OverwriteBufIndex = -1;
  if (frmSecOverwrite == this) frmSecOverwrite = nullptr;
}

void TfrmSecOverwrite::PlaceBeside(const QWidget* owner) {
  // First choice: at the right edge of the screen, at the top.
  const QRect area = ScreenArea(this);
  QRect frame = FrameRect(this);
  // The frame's top right goes 10 pixels in from the area's right edge, at its top; FitInto then
  // pulls it back inside if it sticks out.
  frame.moveTopRight(QPoint(area.right() - 10, area.top()));
  frame = FitInto(frame, area);
  if (owner) {
    std::vector<QRect> avoid = NeededControls(owner->window());
    std::optional<QRect> clear;
    // The first try also keeps the active pane clear. Failing that, only the needed controls are
    // kept clear, and if no spot is found at all, the top-right frame stays.
    if (ValidSlot(ActiveSlot)) {
      if (const auto* pane = owner->window()->findChild<QWidget*>(QString("image%1").arg(ActiveSlot));
          pane && pane->isVisible()) {
        std::vector<QRect> more = avoid;
        more.push_back(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
        clear = PlaceClear(frame, more, area);
      }
    }
    if (!clear) clear = PlaceClear(frame, avoid, area);
    if (clear) frame = *clear;
  }
  SetFrameRect(this, frame);
}

void TfrmSecOverwrite::chxMergeClick() { MergeFlag = chxMerge->isChecked(); }

void TfrmSecOverwrite::btnOKClick() {
  int k = -1;
  for (int j = 0; j < kSectionBufferCount; ++j)
    if (Buttons[j]->isChecked()) k = j;
  if (!SelectOverwriteBuffer(k)) return;
  // Accepted presses are counted: the first draws the preview and relabels the button, the second
  // fixes the section with the Merge setting and closes.
  ++previewCount_;
  if (previewCount_ < 2) {
    DrawOverwritePreview();
    btnOK->setText("Fix it");
    // The button widens for the new caption but never shrinks.
    btnOK->resize(std::max(btnOK->width(), btnOK->sizeHint().width()), btnOK->height());
    btnOK->repaint();
    return;
  }
  FixSection(k, MergeFlag);
  close();
}

void TfrmSecOverwrite::btnCancelClick() { close(); }
void TfrmSecOverwrite::reject() { close(); }

void TfrmSecOverwrite::closeEvent(QCloseEvent* event) {
  // Gone for the menu at once, though freed only later.
  if (frmSecOverwrite == this) frmSecOverwrite = nullptr;
  // This runs on every close path: Cancel, Escape, the close box and after Fix it.
  ClearOverwriteSelection();
  // Not the dialog's own close, which would reject and so close again.
  event->accept();
}

}  // namespace qn
