// The graph window's keys. Menu shortcuts take their keys first (the
// shortcut map sees a key before any widget); every other key goes to
// FormKeyDown before the control that has the focus.

#include <QApplication>
#include <QKeyEvent>

#include "graph/Unit3.h"
#include "graph/core/GraphKeys.h"

namespace qn {
namespace {

// The platform's virtual-key number of a key; -1 for one the table never names.
int32_t VirtualKey(int key) {
  switch (key) {
    case Qt::Key_PageUp: return gkPageUp;
    case Qt::Key_PageDown: return gkPageDown;
    case Qt::Key_End: return gkEnd;
    case Qt::Key_Home: return gkHome;
    case Qt::Key_Left: return gkLeft;
    case Qt::Key_Up: return gkUp;
    case Qt::Key_Right: return gkRight;
    case Qt::Key_Down: return gkDown;
    default: break;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // upper-case letter codes
  constexpr int32_t kF1 = 0x70;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kF1 + (key - Qt::Key_F1);
  return -1;
}

KeyShift ShiftOf(Qt::KeyboardModifiers m) {
  return KeyShift{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                  m.testFlag(Qt::AltModifier)};
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock: return true;
    default: return false;
  }
}

}  // namespace

void TForm3::InstallKeyPreview() { qApp->installEventFilter(this); }

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
    return QMainWindow::eventFilter(watched, event);
  auto* w = static_cast<QWidget*>(watched);
  // Only the window's own controls; the menu bar keeps its keys for its
  // navigation. A key the focus control ignores travels on to its parents:
  // it is taken once, where it arrived.
  const bool ownControl = w == this || w == client_ || client_->isAncestorOf(w);
  QWidget* focus = QApplication::focusWidget();
  const bool arrived = w == focus || (w == this && (!focus || focus->window() != this));
  auto* key = static_cast<QKeyEvent*>(event);
  // Tab and Backtab move between the slots' focus targets, as dialog keys.
  if (!ownControl || !arrived || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
    return QMainWindow::eventFilter(watched, event);
  FormKeyDown(key->key(), key->modifiers());
  // The key ends at the focus target, which takes no text; a modifier goes
  // on, so the menu bar still sees Alt.
  return !IsModifierKey(key->key());
}

void TForm3::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  const KeyResult result = GraphKeyDown(VirtualKey(key), ShiftOf(shift), [this] {
    if (edtFoc) edtFoc->setFocus(Qt::OtherFocusReason);
  });
  // Served after this handler, as a key the user types.
  if (result.postF3)
    QMetaObject::invokeMethod(
        this, [this] { ServeKey(Qt::Key_F3); }, Qt::QueuedConnection);
}

void TForm3::ServeKey(int key) {
  const Qt::KeyboardModifiers held =
      QGuiApplication::queryKeyboardModifiers() &
      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != this) target = this;
  // A key press sent by the program meets the menu shortcuts first, then
  // arrives like a typed one.
  QKeyEvent press(QEvent::KeyPress, key, held);
  QCoreApplication::sendEvent(target, &press);

  QKeyEvent release(QEvent::KeyRelease, key, held);
  QCoreApplication::sendEvent(target, &release);
}

}  // namespace qn
