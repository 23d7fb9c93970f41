#include "platform/qt/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qn {
namespace {

const char* const kProgramWindow = "qnProgramWindow";
const char* const kPending = "qnActivationPending";
const char* const kHelpViewer = "qnHelpViewer";

QPointer<QWidget> lastProgramWindow;
// The last active window other than the help viewer.
QPointer<QWidget> lastOwner;

// Runs before the window's own handler sees the activation.
class Tracker final : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow()) return false;
    // Reading help is no change of window: coming back from it is no activation.
    if (IsHelpViewer(w)) return false;
    lastOwner = w;
    if (!w->property(kProgramWindow).toBool()) return false;
    w->setProperty(kPending, w != lastProgramWindow.data());
    lastProgramWindow = w;
    return false;
  }
};

}  // namespace

void MarkProgramWindow(QWidget* window) { window->setProperty(kProgramWindow, true); }

void MarkHelpViewer(QWidget* window) { window->setProperty(kHelpViewer, true); }

bool IsHelpViewer(const QWidget* window) { return window && window->property(kHelpViewer).toBool(); }

void InstallActivationTracker() {
  static Tracker* tracker = nullptr;
  if (tracker || !qApp) return;
  tracker = new Tracker;
  tracker->setParent(qApp);
  qApp->installEventFilter(tracker);
}

bool CountsAsActivation(QWidget* window) {
  const bool pending = window->property(kPending).toBool();
  window->setProperty(kPending, false);
  return pending;
}

QWidget* BoxOwner() {
  QWidget* active = QApplication::activeWindow();
  if (active && !IsHelpViewer(active)) return active;
  QWidget* before = lastOwner.data();
  return before && before->isVisible() ? before : nullptr;
}

}  // namespace qn
