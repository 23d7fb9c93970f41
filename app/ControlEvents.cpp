#include "app/ControlEvents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace qn {
namespace {

bool IsControlMove(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
         reason == Qt::OtherFocusReason;
}

class ExitWatcher final : public QObject {
 public:
  ExitWatcher(QWidget* control, std::function<void()> onExit) : QObject(control), onExit_(std::move(onExit)) {
    control->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    if (!IsControlMove(static_cast<QFocusEvent*>(event)->reason())) return false;
    auto* control = static_cast<QWidget*>(watched);
    // The focus widget is already the new one while the old one hears of it.
    QWidget* next = QApplication::focusWidget();
    if (!next || next == control || next->window() != control->window()) return false;
    // Spin boxes and editable combos commit what was typed in their own
    // focus-out handling; the handler must see the committed value.
    watched->event(event);
    onExit_();
    return true;
  }

 private:
  std::function<void()> onExit_;
};

class EnterWatcher final : public QObject {
 public:
  EnterWatcher(QWidget* control, std::function<void()> handler)
      : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    handler_();
    return true;
  }

 private:
  std::function<void()> handler_;
};

class DoubleClickWatcher final : public QObject {
 public:
  DoubleClickWatcher(QWidget* control, std::function<void()> handler)
      : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    handler_();
    return true;
  }

 private:
  std::function<void()> handler_;
};

class MouseDownWatcher final : public QObject {
 public:
  MouseDownWatcher(QWidget* control, std::function<void(Qt::MouseButton)> handler)
      : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return false;
    handler_(static_cast<QMouseEvent*>(event)->button());
    return false;
  }

 private:
  std::function<void(Qt::MouseButton)> handler_;
};

}  // namespace

void OnExit(QWidget* control, std::function<void()> onExit) { new ExitWatcher(control, std::move(onExit)); }

void OnEnterKey(QWidget* control, std::function<void()> handler) {
  new EnterWatcher(control, std::move(handler));
}

void OnDoubleClick(QWidget* control, std::function<void()> handler) {
  new DoubleClickWatcher(control, std::move(handler));
}

void OnMouseDown(QWidget* control, std::function<void(Qt::MouseButton)> handler) {
  new MouseDownWatcher(control, std::move(handler));
}

}  // namespace qn
