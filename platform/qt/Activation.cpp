#include "platform/qt/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qn {
namespace {

const char* const kProgramWindow = "qnProgramWindow";
const char* const kPending = "qnActivationPending";

QPointer<QWidget> lastProgramWindow;

// Runs before the window's own handler sees the activation.
class Tracker final : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow() || !w->property(kProgramWindow).toBool()) return false;
    w->setProperty(kPending, w != lastProgramWindow.data());
    lastProgramWindow = w;
    return false;
  }
};

}  // namespace

void MarkProgramWindow(QWidget* window) { window->setProperty(kProgramWindow, true); }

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

}  // namespace qn
