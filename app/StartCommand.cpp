// The Start button: the dialog's side of Start (its pages, its load count,
// the graph window it keeps).

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/Unit1.h"
#include "engine/QNStart.h"
#include "platform/Ui.h"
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

  LoadCountLabel count(lblLoadCount);
  StartDialog dialog;
  dialog.storeSettings = [this] { return DialogToSettings(); };
  dialog.showSlot = [this](int32_t slot) {
    PageControl1->setCurrentIndex(slot + 1);
    PageControl1->repaint();
  };
  dialog.loadCount = &count;
  dialog.shake = [this] { ShakeWindow(); };
  dialog.openGraphWindow = [this] { AdoptGraphWindow(openGraphWindow ? openGraphWindow(*this) : nullptr); };
  StartRecording(dialog);
}

void TForm1::AdoptGraphWindow(QWidget* g) {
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
