// Start: turns the channel descriptions of the pages into a loaded, aligned
// recording and hands it to the graph window.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/Unit1.h"
#include "engine/QNExtrema.h"
#include "engine/QNFLoad.h"
#include "engine/QNInitial.h"
#include "engine/QNTimes.h"
#include "engine/QNglobal.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// The text loader's count, drawn on the dialog while it loads.
class LoadCountLabel final : public ProgressSink {
 public:
  explicit LoadCountLabel(QLabel* label) : label_(label) {}
  void SetRange(int, int) override {}
  void SetPosition(int position) override { SetText(std::to_string(position)); }
  void SetText(const std::string& text) override {
    label_->setText(ToQ(text));
    label_->repaint();
  }

 private:
  QLabel* label_;
};

// Stands in for the graph window until that window is built.
QWidget* OpenEmptyGraphWindow(TForm1& owner) {
  auto* w = new QWidget(&owner, Qt::Window);
  w->setObjectName("TForm3");
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setWindowTitle("Quarnel Stom. Temp. Analysis, Graph Window");
  MarkProgramWindow(w);
  w->show();
  return w;
}

}  // namespace

void TForm1::ButtonStartClick() {
  if (GraphWindowOpen()) {
    ui().ShowMessage("Close QN graph-window before loading next channels");
    return;
  }
  // The count of an earlier text load does not belong to this one.
  lblLoadCount->clear();
  // Leave the focused control now, as a click on Start would: its exit
  // handler must not run when loading brings another page to the front, after
  // the headers have set the slots.
  if (QWidget* f = QApplication::focusWidget(); f && PageControl1->isAncestorOf(f))
    ButtonStart->setFocus(Qt::OtherFocusReason);
  ChannelModified = {false, false, false};
  FreeExtremumList();
  if (!DialogToSettings()) return;
  ResetBeforeStart();

  CountAndEarliestStart(ChannelCount, SlotPresent);
  if (ChannelCount <= 0) {
    ui().MessageDlg(" Invalid filename(s)", DlgType::Error, mbOK);
    return;
  }
  bool loadError = false;
  PrepareChannels(loadError);
  if (loadError) return;

  // The milliseconds of the earliest start are left out: the recording starts
  // on a whole second.
  RecordingStart = DateTimeToMsec(StartDate[0], StartDate[1], StartDate[2], StartDate[3], StartDate[4],
                                  StartDate[5], TimeUnit) +
                   OnsetOffset;
  for (int s = 0; s < kSlotCount; ++s) SetScalingFromRange(s);
  MakeStatFileNames(loadError);
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    MakeResultFileNames(SlotRecs[s].NameIn, loadError);
    break;
  }

  // Three slots never reach the shared-file loader, so every slot loads on its own.
  LoadCountLabel count(lblLoadCount);
  int failures = 0;
  for (int s = 0; s < kSlotCount && failures == 0; ++s) {
    if (SlotPresent[s]) {
      PageControl1->setCurrentIndex(s + 1);
      PageControl1->repaint();
    }
    const bool failed = SlotRecs[s].ToCreate != kToCreateText
                            ? LoadBinChannel(SlotRecs[s].NameIn, s, SlotRecs[s])
                            : LoadTextChannel(s, SlotRecs[s], &count);
    if (failed) ++failures;
  }
  if (failures > 0) {
    ShakeWindow();
    ui().ShowMessage(" Error. Missing data files.");
    return;
  }
  TotalDuration = MaxChannelDuration(SlotRecs);

  QWidget* g = openGraphWindow ? openGraphWindow(*this) : OpenEmptyGraphWindow(*this);
  if (!g) return;
  graphWindow_ = g;
  g->installEventFilter(this);
  connect(g, &QObject::destroyed, this, [this, g] {
    // A window closed before a new one opened may go only after that.
    if (graphWindow_.data() == g) graphWindow_ = nullptr;
    UpdateGraphWindowLock();
  });
  UpdateGraphWindowLock();
}

void TForm1::ShakeWindow() {
  const int left = x();
  const int top = y();
  int a = 1;
  for (int k = 0; k < 10; ++k) {
    a = -(a + 2);
    move(left + a, top - a);
    repaint();
  }
}

}  // namespace qn
