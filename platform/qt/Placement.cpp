#include "platform/qt/Placement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace qn {

QRect FitInto(const QRect& frame, const QRect& area) {
  QRect r = frame;
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

std::optional<QRect> PlaceClear(const QRect& want, const std::vector<QRect>& avoid, const QRect& area) {
  // The nearest clear place touches an edge of the area or of something
  // avoided, or keeps a coordinate of the wanted place.
  std::vector<int> xs{want.left(), area.left(), area.right() - want.width() + 1};
  std::vector<int> ys{want.top(), area.top(), area.bottom() - want.height() + 1};
  for (const QRect& a : avoid) {
    xs.insert(xs.end(), {a.left() - want.width(), a.right() + 1});
    ys.insert(ys.end(), {a.top() - want.height(), a.bottom() + 1});
  }
  std::optional<QRect> best;
  long long bestDistance = 0;
  for (int x : xs) {
    for (int y : ys) {
      const QRect r(QPoint(x, y), want.size());
      if (!area.contains(r)) continue;
      if (std::any_of(avoid.begin(), avoid.end(), [&](const QRect& a) { return a.intersects(r); })) continue;
      const long long dx = x - want.left(), dy = y - want.top();
      const long long distance = dx * dx + dy * dy;
      if (!best || distance < bestDistance) {
        best = r;
        bestDistance = distance;
      }
    }
  }
  return best;
}

SideBySide BesideFrames(const QRect& window, const QRect& other, const QRect& area, int least) {
  const QSize size = window.size().boundedTo(area.size());
  const QRect want = FitInto(QRect(QPoint(other.right() + 1, other.top()), size), area);
  if (const std::optional<QRect> clear = PlaceClear(want, {other}, area)) return {*clear, other};
  const int left = other.left() - area.left();
  const int right = area.right() - other.right();
  // The other window moves as little as makes room for the whole window on
  // one side, else to the edge it is nearer, leaving the most room there.
  const int toLeft = size.width() - right;  // to move the other leftwards
  const int toRight = size.width() - left;
  const bool leftFits = toLeft <= left, rightFits = toRight <= right;
  bool onRight;
  QRect beside = other;
  if (leftFits && (!rightFits || toLeft <= toRight)) {
    beside.translate(-toLeft, 0);
    onRight = true;
  } else if (rightFits) {
    beside.translate(toRight, 0);
    onRight = false;
  } else {
    onRight = other.center().x() <= area.center().x();
    beside.translate(onRight ? area.left() - other.left() : area.right() - other.right(), 0);
    beside = FitInto(beside, area);
  }
  const int room = onRight ? area.right() - beside.right() : beside.left() - area.left();
  QRect strip(QPoint(0, beside.top()), QSize(std::min(size.width(), std::max(room, least)), size.height()));
  if (onRight)
    strip.moveLeft(beside.right() + 1);
  else
    strip.moveRight(beside.left() - 1);
  return {FitInto(strip, area), beside};
}

namespace {

bool Framed(const QWidget* w) {
  return w->isWindow() && !(w->windowFlags() & Qt::FramelessWindowHint) &&
         (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool);
}

QMargins Known(const QWidget* w) {
  const QWindow* handle = w->windowHandle();
  return handle && w->isVisible() ? handle->frameMargins() : QMargins();
}

}  // namespace

QMargins FrameMargins(const QWidget* window) {
  const QMargins own = Known(window);
  if (!own.isNull()) return own;
  // The window manager frames the program's windows alike.
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window || !Framed(w)) continue;
    const QMargins m = Known(w);
    if (m.top() > 0) return m;
  }
  // Not yet shown, and nothing shown to go by: a title bar of the title
  // font with room around it, and a thin border.
  const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height() + 12;
  return {4, title, 4, 4};
}

QRect FrameRect(const QWidget* window) { return window->geometry().marginsAdded(FrameMargins(window)); }

void SetFrameRect(QWidget* window, const QRect& frame) {
  // Set by the client area: a position with the frame, given before the
  // window manager has framed the window, would land the client there and
  // push the title bar above it.
  window->setGeometry(frame.marginsRemoved(FrameMargins(window)));
}

QRect ScreenArea(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

// The frame at most as large as area (as small as the window allows).
QRect Shrunk(const QWidget* window, QRect frame, const QRect& area) {
  const QSize least = window->minimumSize().grownBy(FrameMargins(window));
  frame.setWidth(std::max(least.width(), std::min(frame.width(), area.width())));
  frame.setHeight(std::max(least.height(), std::min(frame.height(), area.height())));
  return frame;
}

void Apply(QWidget* window, const QRect& frame) {
  if (frame != FrameRect(window)) SetFrameRect(window, frame);
}

}  // namespace

void KeepOnScreen(QWidget* window) {
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect area = ScreenArea(window);
  Apply(window, FitInto(Shrunk(window, FrameRect(window), area), area));
}

void CentreOn(QWidget* window, const QRect& over) {
  const QRect area = ScreenArea(window);
  QRect frame = Shrunk(window, FrameRect(window), area);
  frame.moveCenter(over.center());
  Apply(window, FitInto(frame, area));
}

void PlaceBeside(QWidget* window, QWidget* other, int least) {
  const QRect area = ScreenArea(other);
  const QRect otherFrame = FrameRect(other);
  const SideBySide place = BesideFrames(Shrunk(window, FrameRect(window), area), otherFrame, area,
                                        std::max(least, window->minimumWidth()));
  if (place.other != otherFrame) SetFrameRect(other, place.other);
  SetFrameRect(window, place.window);
}

void CentreOverOwner(QWidget* window) {
  const QWidget* over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  CentreOn(window, over && over->isVisible() ? FrameRect(over) : ScreenArea(window));
}

namespace {

class Keeper final : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Shown, not yet mapped: the window manager gets the place that fits.
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(object);
    if (!Framed(w)) return false;
    if (qobject_cast<QDialog*>(w) && !w->testAttribute(Qt::WA_Moved)) {
      // Where a dialog would put itself.
      CentreOverOwner(w);
    } else if (w->testAttribute(Qt::WA_Moved)) {
      KeepOnScreen(w);
    } else {
      // The window manager places it; it can only if the window fits.
      const QRect area = ScreenArea(w);
      const QRect frame = FrameRect(w);
      const QRect shrunk = Shrunk(w, frame, area);
      if (shrunk.size() != frame.size()) w->resize(shrunk.marginsRemoved(FrameMargins(w)).size());
    }
    return false;
  }
};

}  // namespace

void InstallWindowPlacement() {
  static Keeper* keeper = nullptr;
  if (keeper || !qApp) return;
  keeper = new Keeper;
  keeper->setParent(qApp);
  qApp->installEventFilter(keeper);
}

}  // namespace qn
